/*
 * Turns a workbook sheet of document lines into checked rows, stages them in the pick list
 * jxc_tempspxf, and later copies the accepted ones into a document's line table. readDocImportRows
 * reads the cells and looks up the goods, and docImportVerdict runs the kind's rules over each
 * row. stageDocumentImport writes every row with its verdict, and importStagedLines builds one
 * insert-select from the kind's target and imported statuses. Staging must come before the import.
 * Both empty the pick list (all of it, or only the operator's rows) inside their own transaction.
 */
#include "logic/trade/docimport.h"

#include "logic/core/books.h"

#include <QStringList>

namespace {

// The pick list's code column holds 32 characters; a longer code is no goods code anyway.
constexpr int CodeLength = 32;

// An empty or text cell, or an overflowing amount, is written as SQL NULL rather than 0.
QVariant moneyOrNull(const std::optional<Money>& m)
{
    return m ? m->toVariant() : QVariant();
}

QString statusColumnName(DocImportKind::StatusColumn c)
{
    return c == DocImportKind::StatusColumn::Dzl ? QStringLiteral("ts_dzl") : QStringLiteral("ghs_sn");
}

// With the default list {DocImportGood}, a warning row (status 1) is staged but counted as failed
// and is not imported.
bool imports(const DocImportKind& kind, int status)
{
    return kind.importedStatuses.contains(status);
}

DocImportRule rule(const QString& note, int status, std::function<bool(const DocImportRow&)> applies)
{
    return {std::move(applies), note, status};
}

} // namespace

// A blank cell keeps empty true and has no value. Any other cell goes to workbookCellNumber, so a
// text that does not parse ends up non-empty without a value, which notANumber reports.
DocImportNumber docImportNumber(const QVariant& cell)
{
    DocImportNumber n;
    n.empty = workbookCellIsBlank(cell);
    if (!n.empty)
        n.value = workbookCellNumber(cell);
    return n;
}

// A null sheet or a negative column gives '', so a kind with a cell at -1 reads an empty text.
QString DocImportRow::text(int column) const
{
    if (!sheet || column < 0)
        return {};
    return workbookCellText(sheet->cell(sheetRow, column)).trimmed();
}

// ---------------------------------------------------------------------------

namespace docimport {

DocImportRule nameDiffers()
{
    // Goods that were not found keep goodsName '', so any non-empty name differs. A goodsMissing
    // rule later in the kind's order overrides this warning.
    return rule(QStringLiteral("商品名称和编号不一致"), DocImportWarning,
                [](const DocImportRow& r) { return r.goodsName != r.name; });
}

DocImportRule goodsMissing()
{
    return rule(QStringLiteral("商品不存在"), DocImportRefused, [](const DocImportRow& r) { return !r.found; });
}

DocImportRule quantityEmpty()
{
    // This is also true when the kind has no quantity cell, since an unread DocImportNumber stays
    // empty.
    return rule(QStringLiteral("数量不能为空"), DocImportRefused, [](const DocImportRow& r) { return r.quantity.empty; });
}

DocImportRule quantityNotANumber()
{
    return rule(QStringLiteral("数量必须为数字"), DocImportRefused,
                [](const DocImportRow& r) { return r.quantity.notANumber(); });
}

DocImportRule quantityNotPositive()
{
    return rule(QStringLiteral("数量不能为零或负数"), DocImportRefused,
                [](const DocImportRow& r) { return r.quantity.notPositive(); });
}

DocImportRule quantityNotWhole()
{
    return rule(QStringLiteral("数量必须为整数"), DocImportRefused,
                [](const DocImportRow& r) { return r.quantity.notWhole(); });
}

DocImportRule priceEmpty()
{
    return rule(QStringLiteral("单价不能为空"), DocImportRefused, [](const DocImportRow& r) { return r.price.empty; });
}

DocImportRule priceNotANumber()
{
    return rule(QStringLiteral("单价必须为数字"), DocImportRefused,
                [](const DocImportRow& r) { return r.price.notANumber(); });
}

DocImportRule priceNotPositive()
{
    return rule(QStringLiteral("单价不能为零或负数"), DocImportRefused,
                [](const DocImportRow& r) { return r.price.notPositive(); });
}

} // namespace docimport

// ---------------------------------------------------------------------------

DocImportVerdict docImportVerdict(const DocImportRow& row, const DocImportKind& kind)
{
    DocImportVerdict v{QStringLiteral("可顺利导入"), DocImportGood};
    // Every applying rule overwrites the one before it. With rules [goodsMissing, quantityEmpty],
    // a row lacking both ends with the quantity note and status 2.
    for (const DocImportRule& r : kind.rules) {
        if (r.applies(row)) {
            v.note = r.note;
            v.status = r.status;
        }
    }
    // A line whose amount would not fit an amount cannot be written, whatever the rules say.
    if (row.price.isNumber() && row.quantity.isNumber() &&
        !Money::checkedProduct(*row.price.value, *row.quantity.value)) {
        v.note = QStringLiteral("金额超出范围");
        v.status = DocImportRefused;
    }
    return v;
}

QList<DocImportRow> readDocImportRows(Database& db, const WorkbookSheet& sheet, const DocImportKind& kind)
{
    const DocImportCells& c = kind.cells;
    QList<DocImportRow> rows;
    const QList<int> records = sheet.recordRows();
    rows.reserve(records.size());
    for (const int k : records) {
        DocImportRow r;
        r.sheet = &sheet;
        r.sheetRow = k;
        r.code = r.text(c.code);
        r.name = r.text(c.name);
        // Without a price cell the price stays empty, so a priceEmpty rule in the kind would
        // refuse every row.
        if (c.price >= 0)
            r.price = docImportNumber(sheet.cell(k, c.price));
        if (c.quantity >= 0)
            r.quantity = docImportNumber(sheet.cell(k, c.quantity));
        // Empty codes and codes longer than CodeLength skip the look-up and stay not found.
        if (!r.code.isEmpty() && r.code.size() <= CodeLength) {
            const QVariantList g = db.queryRow(
                QStringLiteral("select g_sn,g_name,dw_name,gg_name from jxc_goods where g_sn=?"), {r.code});
            if (!g.isEmpty()) {
                r.found = true;
                r.goodsSn = g.value(0).toString();
                r.goodsName = g.value(1).toString();
                r.unit = g.value(2).toString();
                r.spec = g.value(3).toString();
            }
        }
        rows << r;
    }
    return rows;
}

namespace {
void emptyPickList(Database& db, const DocImportKind& kind, const QString& operatorName)
{
    if (kind.operatorRowsOnly)
        db.execSql(QStringLiteral("delete from jxc_tempspxf where a_name=?"), {operatorName});
    else
        clearPickList(db);
}
} // namespace

DocImportStaging stageDocumentImport(Database& db, const WorkbookSheet& sheet, const DocImportKind& kind,
                                     const QString& operatorName)
{
    const QList<DocImportRow> rows = readDocImportRows(db, sheet, kind);
    const bool inGhsSn = kind.statusColumn == DocImportKind::StatusColumn::GhsSn;
    const QString insert = QStringLiteral("insert into jxc_tempspxf (g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,ts_note,ghs_sn,"
                                          "a_name) values (?,?,?,?,?,?,?,?)");
    DocImportStaging out;
    // total counts every row read. For example, three rows with one skipped and one refused give
    // total 3, staged 2 and failed 1 under the default imported statuses.
    out.total = int(rows.size());
    Transaction tx(db);
    emptyPickList(db, kind, operatorName);
    for (const DocImportRow& r : rows) {
        if (kind.skip && kind.skip(r))
            continue;
        const DocImportVerdict v = docImportVerdict(r, kind);
        // The amount when both cells are numbers (and it fits).
        std::optional<Money> amount;
        if (r.price.isNumber() && r.quantity.isNumber())
            amount = Money::checkedProduct(*r.price.value, *r.quantity.value);
        // The catalogue's own code: the look-up ignores case, the lines should not differ.
        const QString code = r.found ? r.goodsSn : r.code.left(CodeLength);
        // With StatusColumn::GhsSn, ts_dzl takes 1 and the status goes as text into ghs_sn.
        // Otherwise ts_dzl holds the status and ghs_sn is NULL.
        db.execSql(insert, {code, moneyOrNull(r.price.value), moneyOrNull(r.quantity.value), moneyOrNull(amount),
                            inGhsSn ? 1 : v.status, v.note, inGhsSn ? QVariant(QString::number(v.status)) : QVariant(),
                            operatorName});
        ++out.staged;
        if (!imports(kind, v.status))
            ++out.failed;
    }
    tx.commit();
    return out;
}

DocImportResult importStagedLines(Database& db, const DocImportKind& kind, const QString& number,
                                  const QString& operatorName)
{
    const DocImportTarget& t = kind.target;
    QStringList columns{t.numberColumn};
    QStringList values{QStringLiteral("?")};
    // Parameters follow placeholder order: first the select list's number and operator, then the
    // statuses, then the operator of the own-rows condition.
    SqlParams params{number};
    for (const auto& [line, staged] : t.columns) {
        columns << line;
        values << staged;
    }
    columns << QStringLiteral("a_name");
    if (t.stagedOperator) {
        values << QStringLiteral("a_name");
    } else {
        values << QStringLiteral("?");
        params << operatorName;
    }
    // The imported statuses as bound values: a number in ts_dzl, a text in ghs_sn.
    QStringList marks;
    for (int s : kind.importedStatuses) {
        marks << QStringLiteral("?");
        if (kind.statusColumn == DocImportKind::StatusColumn::Dzl)
            params << s;
        else
            params << QString::number(s);
    }
    const QString own = kind.operatorRowsOnly ? QStringLiteral(" and a_name=?") : QString();
    if (kind.operatorRowsOnly)
        params << operatorName;
    // For example, table jxc_jhsp, number column j_sn, one pair (jh_dj, ts_dj), the importing
    // operator and statuses {0} give: insert into jxc_jhsp (j_sn,jh_dj,a_name) select ?,ts_dj,?
    // from jxc_tempspxf where ts_dzl in (?) order by id, with the params number, operator, 0.
    const QString sql =
        QStringLiteral("insert into %1 (%2) select %3 from jxc_tempspxf where %4 in (%5)%6 order by id")
            .arg(t.table, columns.join(u','), values.join(u','), statusColumnName(kind.statusColumn),
                 marks.join(u','), own);
    DocImportResult r;
    Transaction tx(db);
    // The count is taken before the copy and the emptying, within the same transaction, so total
    // is what the copy saw and failed() is the number of rows not written.
    r.total = kind.operatorRowsOnly
                  ? db.queryScalar(QStringLiteral("select count(*) from jxc_tempspxf where a_name=?"), {operatorName})
                        .toInt()
                  : db.queryScalar(QStringLiteral("select count(*) from jxc_tempspxf")).toInt();
    r.imported = db.execSqlCount(sql, params);
    // Every staged row in scope is removed, whether imported or not, so refused rows do not carry
    // over into the next import.
    emptyPickList(db, kind, operatorName);
    tx.commit();
    return r;
}

QString docImportSummaryText(int total, int imported, int failed)
{
    return QStringLiteral("导入完毕\r\n\r\n共") + QString::number(total) + QStringLiteral("条记录") +
           QStringLiteral("\r\n\r\n") + QStringLiteral("成功导入") + QString::number(imported) + QStringLiteral("条") +
           QStringLiteral("\r\n\r\n") + QStringLiteral("失败") + QString::number(failed) + QStringLiteral("条");
}
