/*
 * Turns a DocumentPrint into a TFReport. The layout is the given built-in text or, when that is
 * empty, the compiled-in resource, and the detail rows come from the bound statement. Each row is
 * numbered, given its product fields, added into the sums and only then formatted. Sums therefore
 * read unformatted values, and the formatted totals and the row count become report variables.
 */
#include "ui/trade/docprint.h"

#include "logic/core/appstate.h"
#include "logic/core/datamodule.h"
#include "logic/base/money.h"
#include "ui/widgets/displayformat.h"

#include <QFile>

QString shippedReportLayout(const QString& reportName)
{
    QFile f(QStringLiteral(":/report/") + reportName + QStringLiteral(".html"));
    // A missing resource yields an empty layout.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

TFReport DocumentPrint::report() const
{
    TFReport rep(F_DataModule->path(QStringLiteral("report")), reportName,
                 builtIn.isEmpty() ? shippedReportLayout(reportName) : builtIn);
    rep.setVariables(variables);
    QList<QVariantMap> rows;
    if (!statement.isEmpty())
        rows = F_DataModule->db().selectRows(statement, params);
    QList<Money> totals(sums.size());
    int n = 0;
    for (QVariantMap& row : rows) {
        row.insert(QStringLiteral("xh"), ++n);
        for (const Product& f : products)
            row.insert(f.field, (Money::fromVariant(row.value(f.factor1)) * Money::fromVariant(row.value(f.factor2)))
                                    .toVariant());
        for (int i = 0; i < sums.size(); ++i)
            totals[i] += Money::fromVariant(row.value(sums.at(i).field));
        // Formatting comes last, after the sums have read this row's values.
        for (const NumberField& f : numberFields)
            row.insert(f.field, formatNumber(Money::fromVariant(row.value(f.field)), f.format));
    }
    for (int i = 0; i < sums.size(); ++i)
        rep.setVariable(sums.at(i).variable, formatNumber(totals.at(i), sums.at(i).format));
    rep.setVariable(QStringLiteral("rowCount"), int(rows.size()));
    rep.setRows(rows);
    return rep;
}

