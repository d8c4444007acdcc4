/*
 * Reads and writes the till's stored settings: which function owns each key code in jxc_gnb, the
 * receipt-printer row of jxc_posprint and the display port of jxc_poskx. Each save runs in a
 * Transaction that commits only after all its statements. The print and port saves replace the
 * whole table (delete, then insert), so the later loads, which take the first row by id, read back
 * what was saved.
 */
#include "logic/pos/till_settings.h"

#include "logic/core/keynames.h"

QString getExistKey(Database& db, int keyCode)
{
    // When several functions carry the same code, the lowest-id row decides.
    return db.queryScalar(QStringLiteral("select gn_name from jxc_gnb where gn_jz=? order by id"), {keyCode});
}

TillKeyBinding saveTillKey(Database& db, const QString& functionName, int keyCode)
{
    TillKeyBinding b;
    // A stored function is checked before the till's own keys, so a jxc_gnb row holding F5 or F1
    // is reported by its name rather than as 付款 or 帮助.
    QString holder = getExistKey(db, keyCode);
    if (holder.isEmpty() && keyCode == TillPayKeyCode)
        holder = QStringLiteral("付款");
    if (holder.isEmpty() && keyCode == TillHelpKeyCode)
        holder = QStringLiteral("帮助");
    if (!holder.isEmpty()) {
        b.outcome = TillKeyBinding::Outcome::Taken;
        b.holder = holder;
        return b;
    }
    b.keyName = getKeyName(keyCode);
    // An unnamed key returns with the default outcome NoName before any transaction is opened, so
    // nothing is written.
    if (b.keyName.isEmpty())
        return b;
    Transaction t(db);
    // Updating by function name first keeps one row per function; a new row is inserted only when
    // no row matched.
    if (db.execSqlCount(QStringLiteral("update jxc_gnb set gn_jz=? where gn_name=?"), {keyCode, functionName}) == 0)
        db.execSql(QStringLiteral("insert into jxc_gnb (gn_name,gn_jz) values (?,?)"), {functionName, keyCode});
    t.commit();
    b.outcome = TillKeyBinding::Outcome::Stored;
    return b;
}

QString tillKeyTakenText(const QString& holder)
{
    return QStringLiteral("该键已设置为 “") + holder + QStringLiteral("” 的快捷键，\r\n\r\n请选择其它键！");
}

std::optional<TillPrintSettings> loadTillPrintSettings(Database& db)
{
    // Only the lowest-id row is read, which is the single row saveTillPrintSettings leaves behind.
    const QList<QVariantMap> rows = db.selectRows(QStringLiteral("select * from jxc_posprint order by id limit 1"));
    if (rows.isEmpty())
        return std::nullopt;
    const QVariantMap& r = rows.first();
    TillPrintSettings s;
    s.printAfterPay = bitIsSet(r.value(QStringLiteral("pp_zjdy")));
    s.openDrawer = bitIsSet(r.value(QStringLiteral("pp_dkqx")));
    s.autoCut = bitIsSet(r.value(QStringLiteral("pp_zdqz")));
    s.mode = r.value(QStringLiteral("pp_dyfs")).toInt();
    s.printer = r.value(QStringLiteral("pp_dyj")).toInt();
    s.title1 = r.value(QStringLiteral("pp_bt1")).toString();
    s.title2 = r.value(QStringLiteral("pp_bt2")).toString();
    s.footnote1 = r.value(QStringLiteral("pp_jz1")).toString();
    s.footnote2 = r.value(QStringLiteral("pp_jz2")).toString();
    s.blankLines = r.value(QStringLiteral("pp_khs")).toString();
    s.copies = r.value(QStringLiteral("pp_fs")).toString();
    s.memberPoints = bitIsSet(r.value(QStringLiteral("pp_xfjf")));
    s.tender = bitIsSet(r.value(QStringLiteral("pp_fkfs")));
    s.amountInWords = bitIsSet(r.value(QStringLiteral("pp_jedx")));
    s.note = bitIsSet(r.value(QStringLiteral("pp_bzxx")));
    return s;
}

void saveTillPrintSettings(Database& db, const TillPrintSettings& s)
{
    // The defaults apply to the trimmed text, so a box of only spaces also becomes 5 blank lines
    // and 1 copy.
    const QString blankLines = s.blankLines.trimmed().isEmpty() ? QStringLiteral("5") : s.blankLines.trimmed();
    const QString copies = s.copies.trimmed().isEmpty() ? QStringLiteral("1") : s.copies.trimmed();
    Transaction t(db);
    // Deleting every row before the insert leaves exactly one row once committed.
    db.execSql(QStringLiteral("delete from jxc_posprint"));
    db.execSql(QStringLiteral("insert into jxc_posprint (pp_zjdy,pp_dkqx,pp_zdqz,pp_dyfs,pp_dyj,pp_bt1,pp_bt2,pp_jz1,"
                              "pp_jz2,pp_khs,pp_fs,pp_xfjf,pp_fkfs,pp_jedx,pp_bzxx) "
                              "values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
               {bitValue(s.printAfterPay), bitValue(s.openDrawer), bitValue(s.autoCut), s.mode, s.printer,
                s.title1.trimmed(), s.title2.trimmed(), s.footnote1.trimmed(), s.footnote2.trimmed(), blankLines,
                copies, bitValue(s.memberPoints), bitValue(s.tender), bitValue(s.amountInWords), bitValue(s.note)});
    t.commit();
}

QString loadDisplayPort(Database& db)
{
    return db.queryScalar(QStringLiteral("select pos_com from jxc_poskx order by id"));
}

void saveDisplayPort(Database& db, const QString& port)
{
    Transaction t(db);
    db.execSql(QStringLiteral("delete from jxc_poskx"));
    db.execSql(QStringLiteral("insert into jxc_poskx (pos_com) values (?)"), {port});
    t.commit();
}
