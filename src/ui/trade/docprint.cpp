#include "ui/trade/docprint.h"

#include "logic/core/appstate.h"
#include "logic/core/datamodule.h"
#include "logic/base/money.h"
#include "ui/widgets/displayformat.h"

#include <QFile>

QString shippedReportLayout(const QString& reportName)
{
    QFile f(QStringLiteral(":/report/") + reportName + QStringLiteral(".html"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

TFReport DocumentPrint::report() const
{
    TFReport rep(F_DataModule->path(QStringLiteral("report")), reportName,
                 builtIn.isEmpty() ? shippedReportLayout(reportName) : builtIn);
    rep.setVariables(variables);
    QList<QVariantMap> rows = F_DataModule->db().selectRows(statement, params);
    QList<Money> totals(sums.size());
    int n = 0;
    for (QVariantMap& row : rows) {
        row.insert(QStringLiteral("xh"), ++n);
        for (int i = 0; i < sums.size(); ++i)
            totals[i] += Money::fromVariant(row.value(sums.at(i).field));
        for (const NumberField& f : numberFields)
            row.insert(f.field, formatNumber(Money::fromVariant(row.value(f.field)), f.format));
    }
    for (int i = 0; i < sums.size(); ++i)
        rep.setVariable(sums.at(i).variable, formatNumber(totals.at(i), sums.at(i).format));
    rep.setVariable(QStringLiteral("rowCount"), int(rows.size()));
    rep.setRows(rows);
    return rep;
}

DocumentPrint tradeDocumentPrint(Database& db, const QString& reportName, const LineTable& lines,
                                 const QString& rowsStatement, const QString& number, PartnerKind partnerKind,
                                 const QString& partnerSn)
{
    const QString price = QLatin1String(lines.price);
    const QString quantity = QLatin1String(lines.quantity);
    const QString amount = QLatin1String(lines.amount);
    const QString twoDecimals = QStringLiteral(",0.00");
    DocumentPrint p;
    p.reportName = reportName;
    p.statement = rowsStatement;
    p.params = {number};
    p.numberFields = {{price, twoDecimals}, {quantity, QString()}, {amount, twoDecimals}};
    p.sums = {{quantity, QStringLiteral("sumSl"), QString()}, {amount, QStringLiteral("sumZje"), twoDecimals}};

    const PartnerColumns& c = partnerColumns(partnerKind);
    const QVariantMap partner =
        db.selectRows(QStringLiteral("select * from %1 where %2=?").arg(c.table, c.code), {partnerSn}).value(0);
    const QString side = c.prefix.chopped(1);
    QVariantMap& v = p.variables;
    v.insert(QStringLiteral("comName"), CompanyName);
    v.insert(QStringLiteral("comTele"), CompanyTele);
    v.insert(QStringLiteral("comAddress"), CompanyAddress);
    v.insert(side + QStringLiteral("Name"), partner.value(c.name).toString());
    v.insert(side + QStringLiteral("Lxr"), partner.value(c.col("lxr")).toString());
    v.insert(side + QStringLiteral("Tele"), partner.value(c.col("tele")).toString());
    v.insert(side + QStringLiteral("Address"), partner.value(c.col("address")).toString());
    v.insert(QStringLiteral("aName"),
             db.queryScalar(QStringLiteral("select a_name from %1 where %2=? order by id limit 1")
                                .arg(QLatin1String(lines.table), QLatin1String(lines.number)),
                            {number}));
    return p;
}
