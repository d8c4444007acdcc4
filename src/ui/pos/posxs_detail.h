#pragma once

// What the till's files (posxs.cpp, posxs_panels.cpp, posxs_keys.cpp) share: the names of
// the till, its queries and the side windows it opens, and two small helpers. Not for use
// outside these files.

#include "logic/core/datamodule.h"

#include <QLabel>
#include <QString>

namespace posxs_detail {

inline const QString ClassName = QStringLiteral("TF_Posxs");
inline const QString LinesQuery = QStringLiteral("Q_Posxs");
inline const QString GoodsQuery = QStringLiteral("Q_PosGoods");

// Side windows the till opens by name (see posxs.h).
inline const QString PayWindow = QStringLiteral("TF_Posxs_Fk");
inline const QString MemberWindow = QStringLiteral("TF_Posxs_SeleHy");
inline const QString UnhangWindow = QStringLiteral("TF_Posxs_Jg");
inline const QString LockWindow = QStringLiteral("TF_PosXs_Lock");
inline const QString HandoverWindow = QStringLiteral("TF_Posxs_Hb");
inline const QString SupervisorWindow = QStringLiteral("TF_Posxs_Login");

inline SharedQuery& linesQuery()
{
    return F_DataModule->query(LinesQuery);
}

inline SharedQuery& goodsQuery()
{
    return F_DataModule->query(GoodsQuery);
}

inline Database& db()
{
    return F_DataModule->db();
}

inline QLabel* label(const QString& text, const QString& name, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

} // namespace posxs_detail
