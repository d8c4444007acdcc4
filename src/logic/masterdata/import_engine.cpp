/*
 * Runs the Excel import of goods and of customers or suppliers in four steps over shared tables:
 * startImportMapping writes one jxc_importchk row per sheet caption with the field it guessed,
 * readImportMapping turns the chosen rows back into field-to-column pairs, stageImportRows lists
 * the importable rows in jxc_importdata, and runImport walks the sheet again and imports the
 * selected staged rows. An ImportKind (GoodsImport, PartnerImport) decides which rows count, what
 * the staged grid shows and how one row is checked and inserted. runImport pairs staged rows with
 * sheet rows by order alone, so staging and import must see the same sheet, mapping and isStaged
 * test. A row that fails a check returns a message from its checks, which come before its inserts,
 * and the run goes on.
 */
#include "logic/masterdata/import_engine.h"

#include "logic/base/characters.h"
#include "logic/base/clock.h"
#include "logic/core/codes.h"
#include "logic/core/lookups.h"
#include "logic/base/money.h"
#include "logic/core/pinyin.h"
#include "logic/core/schema.h"

#include <QSqlQuery>
#include <optional>
#include <vector>

namespace {

// The status stored on a staged row that went in; a failed row stores its own failure message
// instead.
const QString Imported = QStringLiteral("导入成功");

// Stored texts are '' rather than NULL.
QString orEmpty(const QString& s)
{
    return s.isNull() ? QStringLiteral("") : s;
}

// Adds a row to a small list table (unit, director, type, zone) when no row has that name.
bool listHas(Database& db, const QString& table, const QString& column, const QString& value)
{
    // Only checks: true when some row has exactly that value in the column; the callers insert the
    // missing row themselves. The table and column come from the callers' literals, and only the
    // value is bound.
    return db.exists(QStringLiteral("select 1 from ") + table + QStringLiteral(" where ") + column +
                         QStringLiteral("=? limit 1"),
                     {value});
}

// The staged grid's text holds up to 128 characters.
QString stagedCut(const QString& text)
{
    return cutToCharacters(text, 128);
}

} // namespace

// A blank cell gives the default Money, so a blank number cell passes; otherwise the result is
// what workbookCellNumber makes of the cell, and the callers take an empty optional as "not a
// number".
std::optional<Money> importNumberCell(const ImportRow& row, const QString& fieldId)
{
    const QVariant v = row.cell(fieldId);
    if (workbookCellIsBlank(v))
        return Money();
    return workbookCellNumber(v);
}

// Returns a message for the first value, in the order given, that is longer than its varchar
// column, using the column's caption from jxc_import or else the field id. For example, 60
// characters for a varchar(50) field give "导入失败,<caption>不能超过50个字符!". An empty text means every
// value fits or the table is not in the schema.
QString importLengthFailure(Database& db, const QString& table, const QList<std::pair<QString, QString>>& values)
{
    const schema::Table* t = schema::findTable(table);
    if (!t)
        return {};
    for (const auto& [field, value] : values) {
        for (const schema::Column& c : t->columns) {
            // Only varchar columns are measured; values for other types or for fields the table
            // lacks are passed over.
            if (field != QLatin1String(c.name) || c.type != schema::Type::Varchar || characterCount(value) <= c.length)
                continue;
            QString caption = db.queryScalar(
                QStringLiteral("select i_fieldname from jxc_import where i_tablename=? and i_fieldid=?"), {table, field});
            if (caption.isEmpty())
                caption = field;
            return QStringLiteral("导入失败,") + caption + QStringLiteral("不能超过%1个字符!").arg(c.length);
        }
    }
    return {};
}

// ---------------------------------------------------------------------------

int startImportMapping(Database& db, const WorkbookSheet& sheet, const QString& tableName)
{
    // Rebuilds the mapping from scratch in one transaction: each caption gets a row in sheet
    // order, and i_sele is set only when getImportFieldId found a field for it.
    Transaction tx(db);
    db.execSql(QStringLiteral("delete from jxc_importchk"));
    for (const QString& caption : sheet.captions) {
        const QString id = getImportFieldId(db, caption, tableName);
        db.execSql(QStringLiteral("insert into jxc_importchk (i_fieldid,i_excelfield,i_sele,i_image) values (?,?,?,0)"),
                   {id, caption, bitValue(!id.isEmpty())});
    }
    tx.commit();
    return sheet.columnCount();
}

ImportMapping readImportMapping(Database& db, const WorkbookSheet& sheet)
{
    ImportMapping mapping;
    // Ordered by id, so row k is the k-th caption inserted by startImportMapping, which the column
    // choice below relies on.
    const QList<QVariantMap> rows =
        db.selectRows(QStringLiteral("select i_fieldid,i_excelfield from jxc_importchk order by id"));
    for (int k = 0; k < rows.size(); ++k) {
        const QString field = rows[k].value(QStringLiteral("i_fieldid")).toString();
        if (field.isEmpty())
            continue;
        const QString caption = rows[k].value(QStringLiteral("i_excelfield")).toString();
        // The rows list the sheet's columns in order; a caption found elsewhere still counts.
        const int column = k < sheet.captions.size() && sheet.captions.at(k) == caption ? k : sheet.columnOf(caption);
        if (column >= 0)
            mapping.set(field, column);
    }
    return mapping;
}

void setImportColumnTaken(Database& db, qint64 id, bool taken)
{
    // Taking a column only marks it; releasing it also clears its field id, so readImportMapping
    // skips that row.
    if (taken)
        db.execSql(QStringLiteral("update jxc_importchk set i_sele=? where id=?"), {bitValue(true), id});
    else
        db.execSql(QStringLiteral("update jxc_importchk set i_fieldid='',i_sele=0 where id=?"), {id});
}

void setImportColumnField(Database& db, qint64 id, const QString& fieldId)
{
    // An empty field id clears the taken flag at the same time, so the two columns never disagree.
    db.execSql(QStringLiteral("update jxc_importchk set i_fieldid=?,i_sele=? where id=?"),
               {fieldId, bitValue(!fieldId.isEmpty()), id});
}

// ---------------------------------------------------------------------------

QVariant ImportRow::cell(const QString& fieldId) const
{
    // An unmapped field gives an invalid QVariant, which text() turns into ''.
    const int column = mapping_.column(fieldId);
    return column < 0 ? QVariant() : sheet_.cell(row_, column);
}

QString ImportRow::text(const QString& fieldId) const
{
    // '' rather than a null text, so that what is not mapped is stored as ''.
    const QString t = workbookCellText(cell(fieldId));
    return t.isNull() ? QStringLiteral("") : t;
}

// --- Goods ---------------------------------------------------------------------

void GoodsImport::beginStaging(Database& db)
{
    // The staged grid numbers row r as firstNumber_ + r: with a next code of 10000005, sheet row 3
    // shows 10000008, gaps of skipped rows included.
    firstNumber_ = options_.autoNumber ? nextGoodsCode(db, options_.classCid).toLongLong() : 0;
}

void GoodsImport::beginImport(Database& db)
{
    // The supplier of every imported goods: the first default supplier by id, or '' when there is
    // none.
    supplierSn_ = orEmpty(db.queryScalar(QStringLiteral("select ghs_sn from jxc_ghsxx where ghs_default<>0 order by id limit 1")));
}

bool GoodsImport::isStaged(const ImportRow& row) const
{
    // Name and number as they stand, untrimmed; automatic numbers need no number cell.
    return !row.text(QStringLiteral("g_name")).isEmpty() &&
           (options_.autoNumber || !row.text(QStringLiteral("g_sn")).isEmpty());
}

QString GoodsImport::stagedText(const ImportRow& row) const
{
    // The staged grid numbers automatically by sheet row; the import numbers the rows
    // that go in, so a failed row moves the later numbers down.
    const QString number =
        options_.autoNumber ? QString::number(firstNumber_ + row.row()) : row.text(QStringLiteral("g_sn"));
    return stagedCut(QStringLiteral("[") + number + QStringLiteral("]") + row.text(QStringLiteral("g_name")));
}

QString GoodsImport::importRow(Database& db, const ImportRow& row)
{
    // Name and number are trimmed; the unit is checked trimmed but stored and listed as it stands
    // in the cell.
    const QString name = row.trimmed(QStringLiteral("g_name"));
    const QString unit = row.text(QStringLiteral("dw_name"));
    // The checks run in this order, so a row missing several values reports only the first.
    if (!options_.autoNumber && row.trimmed(QStringLiteral("g_sn")).isEmpty())
        return QStringLiteral("导入失败,商品编号不能为空!");
    if (name.isEmpty())
        return QStringLiteral("导入失败,商品名称不能为空!");
    if (unit.trimmed().isEmpty())
        return QStringLiteral("导入失败,单位不能为空!");

    QString number;
    if (options_.autoNumber) {
        try {
            // A code is drawn per row at import; running out fails only this row with the code
            // error's message.
            number = nextGoodsCode(db, options_.classCid);
        } catch (const CodeExhaustedError& e) {
            return QStringLiteral("导入失败,") + e.message();
        }
    } else {
        number = row.trimmed(QStringLiteral("g_sn"));
        if (db.exists(QStringLiteral("select 1 from jxc_goods where g_sn=? limit 1"), {number}))
            return QStringLiteral("导入失败,商品编号已经存在!");
    }
    // Within one run, rows inserted earlier are in the same transaction and so count as existing
    // names and numbers.
    if (options_.uniqueNames && db.exists(QStringLiteral("select 1 from jxc_goods where g_name=? limit 1"), {name}))
        return QStringLiteral("导入失败,商品名称已经存在!");

    // A cell that does not fit its column fails the row.
    const auto purchase = importNumberCell(row, QStringLiteral("g_jj"));
    if (!purchase)
        return QStringLiteral("导入失败,商品进价必须为数字!");
    const auto sale = importNumberCell(row, QStringLiteral("g_sj"));
    if (!sale)
        return QStringLiteral("导入失败,商品售价必须为数字!");
    const auto minStock = importNumberCell(row, QStringLiteral("g_zdkc"));
    // The minimum stock must be whole and fit an int: 3 passes, 3.5 fails, and 3000000000 fails.
    if (!minStock || *minStock != minStock->truncated(0) || minStock->abs() > Money(qint64(INT32_MAX)))
        return QStringLiteral("导入失败,最低库存必须为整数!");

    const QString performer = row.text(QStringLiteral("gg_name"));
    const QString director = row.text(QStringLiteral("color_name"));
    // Lengths are checked on the values as they will be stored: the drawn number, the trimmed
    // name, barcode and remark, and the untrimmed unit, performer and director.
    const QString tooLong = importLengthFailure(db, tableName(),
                                          {{QStringLiteral("g_sn"), number},
                                           {QStringLiteral("g_name"), name},
                                           {QStringLiteral("g_sptm"), row.trimmed(QStringLiteral("g_sptm"))},
                                           {QStringLiteral("dw_name"), unit},
                                           {QStringLiteral("gg_name"), performer},
                                           {QStringLiteral("color_name"), director},
                                           {QStringLiteral("g_bz"), row.trimmed(QStringLiteral("g_bz"))}});
    if (!tooLong.isEmpty())
        return tooLong;
    // The initials are computed only when the column is mapped; otherwise the short code is ''.
    const QString performerJm =
        row.isMapped(QStringLiteral("gg_name")) ? orEmpty(getPinyinInitials(performer.trimmed())) : QStringLiteral("");
    const QString directorJm =
        row.isMapped(QStringLiteral("color_name")) ? orEmpty(getPinyinInitials(director.trimmed())) : QStringLiteral("");

    // The last purchase, cost and average purchase prices all start at the purchase price; stock,
    // counters and flags start at 0, and the discount starts at 1.
    db.execSql(QStringLiteral("insert into jxc_goods (g_sn,g_name,g_jm,g_jj,g_sj,g_zdkc,g_tjsp,g_sccs,g_bz,"
                              "g_kc,g_scjj,g_cbj,g_cgpl,g_xspl,g_jy,g_sptm,g_pjjj,ghs_sn,"
                              "gc_cid,gc_sn,dw_name,gg_name,color_name,gg_jm,color_jm,"
                              "g_tjqx,g_iszp,g_hyj,g_tj,g_zpjf,g_dzll,g_dxdz) values "
                              "(?,?,?,?,?,?,0,'',?,0,?,?,0,0,0,?,?,?,?,?,?,?,?,?,?,0,0,0,0,0,1,0)"),
               {number, name, orEmpty(getPinyinInitials(name)), purchase->toVariant(), sale->toVariant(),
                int(minStock->roundedToUnits()), row.trimmed(QStringLiteral("g_bz")), purchase->toVariant(),
                purchase->toVariant(), row.trimmed(QStringLiteral("g_sptm")), purchase->toVariant(), supplierSn_,
                options_.classCid, options_.classSn, unit, performer, director, performerJm, directorJm});

    // A unit not yet in jxc_dw is added with the next serial code; the name is compared exactly as
    // stored.
    if (!listHas(db, QStringLiteral("jxc_dw"), QStringLiteral("dw_name"), unit))
        db.execSql(QStringLiteral("insert into jxc_dw (dw_sn,dw_name) values (?,?)"),
                   {nextSerial(db, QStringLiteral("jxc_dw"), QStringLiteral("dw_sn")), unit});
    // A new director is added to jxc_color with its initials, the current time and a zero click
    // count.
    if (!director.isEmpty() && !listHas(db, QStringLiteral("jxc_color"), QStringLiteral("color_name"), director))
        db.execSql(QStringLiteral("insert into jxc_color (color_sn,color_name,color_jm,color_date,color_click) "
                                  "values (?,?,?,?,0)"),
                   {nextSerial(db, QStringLiteral("jxc_color"), QStringLiteral("color_sn")), director, directorJm,
                    Clock::nowText()});
    return {};
}

// --- Customers and suppliers -------------------------------------------------------

QString PartnerImport::tableName() const
{
    // The side chosen at construction picks the table, and importRow uses it for the column prefix
    // kh_ or ghs_ too.
    return side_ == Side::Customers ? QStringLiteral("jxc_khxx") : QStringLiteral("jxc_ghsxx");
}

bool PartnerImport::isStaged(const ImportRow& row) const
{
    return !row.text(side_ == Side::Customers ? QStringLiteral("kh_name") : QStringLiteral("ghs_name")).isEmpty();
}

QString PartnerImport::stagedText(const ImportRow& row) const
{
    return stagedCut(row.text(side_ == Side::Customers ? QStringLiteral("kh_name") : QStringLiteral("ghs_name")));
}

QString PartnerImport::importRow(Database& db, const ImportRow& row)
{
    const bool customers = side_ == Side::Customers;
    const QString p = customers ? QStringLiteral("kh_") : QStringLiteral("ghs_");
    const QString table = tableName();
    const QString typeField = customers ? QStringLiteral("kt_name") : QStringLiteral("gt_name");

    // Column names are built from the prefix, so both sides share one code path: with suppliers, p
    // + "name" is ghs_name.
    const QString name = row.trimmed(p + QStringLiteral("name"));
    if (name.isEmpty())
        return customers ? QStringLiteral("导入失败,客户名称不能为空!") : QStringLiteral("导入失败,供货商名称不能为空!");
    // The name is checked trimmed against the rows already there, including ones inserted earlier
    // in this run.
    if (db.exists(QStringLiteral("select 1 from ") + table + QStringLiteral(" where ") + p +
                      QStringLiteral("name=? limit 1"),
                  {name}))
        return customers ? QStringLiteral("导入失败,客户已经存在!") : QStringLiteral("导入失败,供货商已经存在!");

    QString code;
    try {
        code = nextSerial(db, table, p + QStringLiteral("sn"));
    } catch (const CodeExhaustedError& e) {
        return QStringLiteral("导入失败,") + e.message();
    }
    const QString type = row.trimmed(typeField);
    const QString zone = row.text(QStringLiteral("z_name"));   // the region as it stands
    const QString tooLong = importLengthFailure(db, table,
                                          {{p + QStringLiteral("name"), name},
                                           {p + QStringLiteral("lxr"), row.trimmed(p + QStringLiteral("lxr"))},
                                           {p + QStringLiteral("tele"), row.trimmed(p + QStringLiteral("tele"))},
                                           {p + QStringLiteral("address"), row.trimmed(p + QStringLiteral("address"))},
                                           {typeField, type},
                                           {QStringLiteral("z_name"), zone}});
    if (!tooLong.isEmpty())
        return tooLong;

    // The values follow the column list built below; the three trailing zeros are the default
    // flag, forbidden flag and opening balance.
    SqlParams values = {code,
                        name,
                        orEmpty(getPinyinInitials(name)),
                        row.trimmed(p + QStringLiteral("lxr")),
                        row.trimmed(p + QStringLiteral("tele")),
                        row.trimmed(p + QStringLiteral("address")),
                        row.trimmed(p + QStringLiteral("note")),
                        type,
                        zone,
                        0,
                        0,
                        0};
    QString sql = QStringLiteral("insert into ") + table + QStringLiteral(" (") + p + QStringLiteral("sn,") + p +
                  QStringLiteral("name,") + p + QStringLiteral("jm,") + p + QStringLiteral("lxr,") + p +
                  QStringLiteral("tele,") + p + QStringLiteral("address,") + p + QStringLiteral("note,") + typeField +
                  QStringLiteral(",z_name,") + p + QStringLiteral("default,") + p + QStringLiteral("forbid,") + p +
                  QStringLiteral("lwje");
    if (customers) {
        sql += QStringLiteral(") values (?,?,?,?,?,?,?,?,?,?,?,?)");
    } else {
        // Suppliers have a second balance column, ghs_lwje2, which also starts at 0.
        sql += QStringLiteral(",ghs_lwje2) values (?,?,?,?,?,?,?,?,?,?,?,?,?)");
        values << 0;
    }
    db.execSql(sql, values);

    const QString typeTable = customers ? QStringLiteral("jxc_khtype") : QStringLiteral("jxc_ghstype");
    const QString tp = customers ? QStringLiteral("kt_") : QStringLiteral("gt_");
    // A new type is added to the side's type list with a serial code and is not made the default.
    if (!type.isEmpty() && !listHas(db, typeTable, typeField, type))
        db.execSql(QStringLiteral("insert into ") + typeTable + QStringLiteral(" (") + tp + QStringLiteral("sn,") + tp +
                       QStringLiteral("name,") + tp + QStringLiteral("default) values (?,?,0)"),
                   {nextSerial(db, typeTable, tp + QStringLiteral("sn")), type});
    // A region counts only when it is not blank after trimming, but it is compared and stored
    // untrimmed.
    if (!zone.trimmed().isEmpty() && !listHas(db, QStringLiteral("jxc_zone"), QStringLiteral("z_name"), zone))
        db.execSql(QStringLiteral("insert into jxc_zone (z_sn,z_name,z_default) values (?,?,0)"),
                   {nextSerial(db, QStringLiteral("jxc_zone"), QStringLiteral("z_sn")), zone});
    return {};
}

// --- Staging and the import ------------------------------------------------------

int stageImportRows(Database& db, const WorkbookSheet& sheet, const ImportMapping& mapping, ImportKind& kind,
                    bool selected)
{
    // Staging replaces any earlier staged rows; beginStaging must run first because stagedText
    // uses the number it reads.
    Transaction tx(db);
    db.execSql(QStringLiteral("delete from jxc_importdata"));
    kind.beginStaging(db);
    int count = 0;
    for (const int r : sheet.recordRows()) {
        const ImportRow row(sheet, mapping, r);
        if (!kind.isStaged(row))
            continue;
        // id_image 1 marks a staged row; runImport later sets 2 for imported and 3 for failed.
        db.execSql(QStringLiteral("insert into jxc_importdata (id_exceldata,id_sele,id_image) values (?,?,1)"),
                   {kind.stagedText(row), bitValue(selected)});
        ++count;
    }
    tx.commit();
    return count;
}

void setStagedRowsSelected(Database& db, bool selected)
{
    db.execSql(QStringLiteral("update jxc_importdata set id_sele=?"), {bitValue(selected)});
}

void setStagedRowSelected(Database& db, qint64 id, bool selected)
{
    db.execSql(QStringLiteral("update jxc_importdata set id_sele=? where id=?"), {bitValue(selected), id});
}

ImportResult runImport(Database& db, const WorkbookSheet& sheet, const ImportMapping& mapping, ImportKind& kind,
                       const ImportProgress& progress)
{
    ImportResult result;
    struct Staged {
        qint64 id;
        bool selected;
    };
    std::vector<Staged> staged;
    {
        // Staged rows are read in id order, which is the order stageImportRows inserted them.
        QSqlQuery q = db.openSelect(QStringLiteral("select id,id_sele from jxc_importdata order by id"));
        while (q.next())
            staged.push_back({q.value(0).toLongLong(), bitIsSet(q.value(1))});
    }
    // Returns before the transaction and beginImport when there is nothing staged.
    if (staged.empty()) {
        result.nothingStaged = true;
        return result;
    }

    const int total = int(staged.size());
    Transaction tx(db);
    kind.beginImport(db);
    int next = 0;
    const QList<int> records = sheet.recordRows();
    // The n-th sheet row that passes isStaged pairs with the n-th staged row: with sheet rows 1 to
    // 5 and row 2 nameless, rows 1, 3, 4 and 5 pair with the first to fourth staged ids. The loop
    // stops once every staged row is used.
    for (auto it = records.cbegin(); it != records.cend() && next < total; ++it) {
        const ImportRow row(sheet, mapping, *it);
        // Rows that staging left out are passed over; the staged rows stay where they are.
        if (!kind.isStaged(row))
            continue;
        const Staged& stagedRow = staged[size_t(next++)];
        ++result.handled;
        // An unselected row counts as cancelled, and its staged status is left as it was.
        if (!stagedRow.selected) {
            ++result.cancelled;
        } else {
            const QString failure = kind.importRow(db, row);
            if (failure.isEmpty())
                ++result.imported;
            // Each selected row gets its outcome: the success text with image 2, or the failure
            // message with image 3.
            db.execSql(QStringLiteral("update jxc_importdata set id_status=?,id_image=? where id=?"),
                       {failure.isEmpty() ? Imported : failure, failure.isEmpty() ? 2 : 3, stagedRow.id});
        }
        // Progress is reported after each handled row, against the count of staged rows.
        if (progress)
            progress(result.handled, total);
    }
    // The whole run commits at once; a DbError thrown by a row ends the run without this commit.
    tx.commit();
    // An import can change the size of its table a lot: the planner learns the new size.
    if (result.imported > 0)
        db.analyze(kind.tableName());
    return result;
}

QString importSummaryText(const ImportResult& r)
{
    // Blank lines separate the totals; failed() comes from ImportResult, not from a counter kept
    // here.
    return QStringLiteral("导入完毕\r\n\r\n共%1条记录\r\n\r\n成功导入%2条\r\n\r\n失败%3条\r\n\r\n取消导入%4条")
        .arg(r.handled)
        .arg(r.imported)
        .arg(r.failed())
        .arg(r.cancelled);
}
