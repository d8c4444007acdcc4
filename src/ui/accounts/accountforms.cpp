#include "ui/accounts/accountforms.h"

#include "logic/core/datamodule.h"
#include "ui/blocks/combos.h"
#include "ui/blocks/typingfilter.h"
#include "ui/widgets/displayformat.h"
#include "ui/widgets/moneyedit.h"
#include "ui/widgets/widgets.h"

#include <QComboBox>
#include <QLineEdit>

void refillHandlerCombo(QComboBox* combo, const QString& firstItem)
{
    Database& db = F_DataModule->db();
    const QString where = QStringLiteral("where u_name<>?");
    const SqlParams params = {QString(QLatin1String(""))};
    if (firstItem.isEmpty())
        fillCxComboBoxKeyedWhere(db, combo, QStringLiteral("jxc_user"), QStringLiteral("u_name"),
                                 QStringLiteral("u_sn"), QStringLiteral("id"), where, params, QString());
    else
        fillCxComboBoxKeyedWhereFirst(db, combo, QStringLiteral("jxc_user"), QStringLiteral("u_name"),
                                      QStringLiteral("u_sn"), QStringLiteral("id"), where, params, firstItem);
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
}

void refillCashAccountCombo(QComboBox* combo)
{
    fillCxComboBoxKeyed(F_DataModule->db(), combo, QStringLiteral("jxc_yhzh"), QStringLiteral("yh_name"),
                        QStringLiteral("yh_sn"), QStringLiteral("id"), QString());
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
}

QComboBox* formCombo(const QString& objectName, QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(objectName);
    c->setMinimumWidth(150);
    return c;
}

MoneyEdit* formAmountBox(QWidget* parent)
{
    auto* e = new MoneyEdit(2, 10, fmt::Amount, parent);
    e->setObjectName(QStringLiteral("tje"));
    return e;
}

QLineEdit* formNoteBox(int characters, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QStringLiteral("tnote"));
    setCharacterLimit(e, characters);
    installTypingFilter(e);
    return e;
}
