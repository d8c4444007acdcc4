/*
 * Implements the contract rows of both sides on top of the file store. A save runs
 * checkContractEntry, then storeContractFile, and only then writes the row inside writeAfterCopy,
 * so a row never names a copy that failed. Deletion reads the stored path before the row goes,
 * then asks removeUnusedContractFile to drop the copy. The listing queries all start from
 * contractSelect, so they share its employee join. The partner delete check orders its tests
 * differently for the two sides.
 */
#include "logic/relations/contracts.h"

#include "logic/core/codes.h"
#include "logic/core/database.h"
#include "logic/core/pinyin.h"
#include "logic/core/querysql.h"
#include "logic/core/textservice.h"
#include "logic/core/usagecheck.h"

#include <QVariantMap>

namespace {

// The built-in partner code that checkManagerPartnerDelete refuses on either side before it looks
// at any table.
const QString SeedPartner = QStringLiteral("100001");

ContractSaveResult failed(ContractSaveStatus status)
{
    ContractSaveResult r;
    r.status = status;
    return r;
}

// Puts the file store's refusal into a save result, so message() can pass on the file's own text.
ContractSaveResult fileRefused(const ContractFile& file)
{
    ContractSaveResult r;
    r.status = ContractSaveStatus::FileRefused;
    r.file = file;
    return r;
}

// Reads the aliases produced by contractSelect; dwsn is the side's partner column renamed, so one
// reader serves both tables.
ContractRow rowOf(const QVariantMap& m)
{
    ContractRow r;
    r.code = m.value(QStringLiteral("ht_sn")).toString();
    r.date = m.value(QStringLiteral("ht_rq")).toString();
    r.name = m.value(QStringLiteral("ht_name")).toString();
    r.path = m.value(QStringLiteral("ht_path")).toString();
    r.userSn = m.value(QStringLiteral("u_sn")).toString();
    r.userName = m.value(QStringLiteral("u_name")).toString();
    r.partnerCode = m.value(QStringLiteral("dwsn")).toString();
    return r;
}

QList<ContractRow> rowsOf(const QList<QVariantMap>& rows)
{
    QList<ContractRow> out;
    out.reserve(rows.size());
    for (const QVariantMap& m : rows)
        out << rowOf(m);
    return out;
}

// The select of a side's contracts with their employee, before its condition.
QString contractSelect(PartnerKind kind)
{
    // The select ends in "and ", so each caller must append a condition. The inner join with
    // jxc_user drops any contract whose employee has no row.
    const ContractColumns& c = contractColumns(kind);
    return QStringLiteral("select a.ht_sn,a.") + c.partner + QStringLiteral(" as dwsn,a.ht_name,a.ht_rq,a.ht_path,"
                                                                            "a.u_sn,b.u_name from ") +
           c.table + QStringLiteral(" a,jxc_user b where a.u_sn=b.u_sn and ");
}

// Writes the row after the copy; a failed write takes back a copy it made.
template <class Write>
void writeAfterCopy(const QString& programDir, const ContractFile& file, Write write)
{
    // On a throw, the Transaction inside write() is left without its commit, and a copy made by
    // this save is deleted before the error goes on. A copy that was kept (copied false) is left
    // alone because an existing row still names it.
    try {
        write();
    } catch (...) {
        if (file.copied)
            removeContractCopy(programDir, file.path);
        throw;
    }
}

} // namespace

const ContractColumns& contractColumns(PartnerKind kind)
{
    // Both static locals are built on the first call, and the returned reference stays valid for
    // the whole program.
    static const ContractColumns supplier{QStringLiteral("jxc_htgl"), QStringLiteral("ghs_sn"), QStringLiteral("gs")};
    static const ContractColumns customer{QStringLiteral("jxc_khhtgl"), QStringLiteral("kh_sn"), QStringLiteral("kh")};
    return kind == PartnerKind::Supplier ? supplier : customer;
}

bool contractKindOfPrefix(const QString& prefix, PartnerKind& kind)
{
    // Only the exact lowercase prefixes match. For any other text, kind is left untouched and
    // false is returned.
    if (prefix == QLatin1String("gs")) {
        kind = PartnerKind::Supplier;
        return true;
    }
    if (prefix == QLatin1String("kh")) {
        kind = PartnerKind::Customer;
        return true;
    }
    return false;
}

QString ContractSaveResult::message() const
{
    switch (status) {
    case ContractSaveStatus::Saved:
        return {};
    case ContractSaveStatus::NameMissing:
        return QStringLiteral("合同名称必须填写！");
    case ContractSaveStatus::PathMissing:
        return QStringLiteral("合同位置不能为空！");
    case ContractSaveStatus::HandlerMissing:
        return QStringLiteral("请选择经办人！");
    case ContractSaveStatus::NotFound:
        return QStringLiteral("该合同已经不存在！");
    case ContractSaveStatus::FileRefused:
        return file.message();
    }
    // Reached only for a status value outside the enum.
    return {};
}

ContractSaveStatus checkContractEntry(const ContractEntry& entry)
{
    // The name and path are trimmed here, but the employee fields are not: a key of spaces counts
    // as chosen.
    if (entry.name.trimmed().isEmpty())
        return ContractSaveStatus::NameMissing;
    if (entry.path.trimmed().isEmpty())
        return ContractSaveStatus::PathMissing;
    if (entry.userName.isEmpty() || entry.userSn.isEmpty())
        return ContractSaveStatus::HandlerMissing;
    return ContractSaveStatus::Saved;
}

ContractSaveResult addContract(Database& db, const QString& programDir, PartnerKind kind, const QString& partnerCode,
                               const ContractEntry& entry)
{
    const ContractSaveStatus check = checkContractEntry(entry);
    if (check != ContractSaveStatus::Saved)
        return failed(check);
    const PartnerColumns& p = partnerColumns(kind);
    // The code's shape is checked before the lookup query runs. A valid code with no partner row
    // is also reported as BadPartnerCode, and the refusal's detail holds the code.
    if (!isContractPartnerCode(partnerCode)
        || !db.exists(QStringLiteral("select 1 from ") + p.table + QStringLiteral(" where ") + p.code +
                          QStringLiteral("=?"),
                      {partnerCode}))
        return fileRefused(ContractFile{ContractFileStatus::BadPartnerCode, {}, false, partnerCode});

    // There is no keepPath here, so every add makes or reuses a copy in the partner's folder. A
    // name that is already taken gets a free name, not a shared file.
    const ContractFile file = storeContractFile(programDir, kind, partnerCode, entry.path);
    if (!file.ok())
        return fileRefused(file);

    const ContractColumns& c = contractColumns(kind);
    const QString name = entry.name.trimmed();
    ContractSaveResult r;
    r.file = file;
    writeAfterCopy(programDir, file, [&] {
        Transaction tx(db);
        // The serial is taken inside the transaction that inserts it, so the code and its row are
        // committed together.
        r.code = nextSerial(db, c.table, QStringLiteral("ht_sn"));
        db.execSql(QStringLiteral("insert into ") + c.table + QStringLiteral(" (ht_sn,ht_rq,ht_name,ht_path,u_sn,ht_jm,") +
                       c.partner + QStringLiteral(") values (?,?,?,?,?,?,?)"),
                   {r.code, entry.date.toString(QStringLiteral("yyyy-MM-dd")), sanitizeTextKeepOperators(name),
                    file.path, entry.userSn, getPinyinInitials(name), partnerCode});
        tx.commit();
    });
    return r;
}

ContractSaveResult modifyContract(Database& db, const QString& programDir, PartnerKind kind, const QString& code,
                                  const ContractEntry& entry)
{
    const ContractSaveStatus check = checkContractEntry(entry);
    if (check != ContractSaveStatus::Saved)
        return failed(check);
    const ContractColumns& c = contractColumns(kind);
    // The partner comes from the stored row, not from the caller, so a modification can never move
    // a contract to another partner's folder.
    const QVariantList stored = db.queryRow(QStringLiteral("select ") + c.partner +
                                                QStringLiteral(",ht_path from ") + c.table +
                                                QStringLiteral(" where ht_sn=?"),
                                            {code});
    if (stored.isEmpty())
        return failed(ContractSaveStatus::NotFound);
    const QString partnerCode = stored.at(0).toString();
    const QString storedPath = stored.at(1).toString();

    // Passing the stored path as keepPath means an unchanged path box copies nothing (copied
    // false). A new source is copied beside the old copy, and the old copy is not deleted here.
    const ContractFile file = storeContractFile(programDir, kind, partnerCode, entry.path, storedPath);
    if (!file.ok())
        return fileRefused(file);

    const QString name = entry.name.trimmed();
    ContractSaveResult r;
    r.code = code;
    r.file = file;
    writeAfterCopy(programDir, file, [&] {
        Transaction tx(db);
        db.execSql(QStringLiteral("update ") + c.table +
                       QStringLiteral(" set ht_rq=?,ht_name=?,ht_path=?,u_sn=?,ht_jm=? where ht_sn=?"),
                   {entry.date.toString(QStringLiteral("yyyy-MM-dd")), sanitizeTextKeepOperators(name), file.path,
                    entry.userSn, getPinyinInitials(name), code});
        tx.commit();
    });
    return r;
}

void deleteContract(Database& db, const QString& programDir, PartnerKind kind, const QString& code)
{
    const ContractColumns& c = contractColumns(kind);
    // The path has to be read before the delete, because afterwards the row is gone and the query
    // returns ''.
    const QString path = contractPath(db, kind, code);
    {
        Transaction tx(db);
        db.execSql(QStringLiteral("delete from ") + c.table + QStringLiteral(" where ht_sn=?"), {code});
        tx.commit();
    }
    // This runs after the commit, so the deleted row no longer counts as a user of the file.
    // Another contract that names the same path keeps the file in place.
    removeUnusedContractFile(db, programDir, path);
}

bool readContract(Database& db, PartnerKind kind, const QString& code, ContractRow& row)
{
    const QList<QVariantMap> rows = db.selectRows(contractSelect(kind) + QStringLiteral("a.ht_sn=?"), {code});
    if (rows.isEmpty())
        return false;
    row = rowOf(rows.first());
    return true;
}

QString contractPath(Database& db, PartnerKind kind, const QString& code)
{
    return db.queryScalar(QStringLiteral("select ht_path from ") + contractColumns(kind).table +
                              QStringLiteral(" where ht_sn=?"),
                          {code});
}

QList<ContractRow> partnerContracts(Database& db, PartnerKind kind, const QString& partnerCode)
{
    // Ordering by id lists the contracts in the order they were added, since the code in ht_sn
    // says nothing about time.
    return rowsOf(db.selectRows(contractSelect(kind) + QStringLiteral("a.") + contractColumns(kind).partner +
                                    QStringLiteral("=? order by a.id"),
                                {partnerCode}));
}

QList<ContractRow> searchContracts(Database& db, PartnerKind kind, const QString& text)
{
    const QString t = text.trimmed();
    SqlConditions w;
    // Every stored form of the typed text: a name stored with "(" is found by "（" too.
    if (!t.isEmpty())
        w.containsAny({QStringLiteral("a.ht_name"), QStringLiteral("a.ht_jm")}, searchKeyForms(t));
    // An empty search still needs a condition after contractSelect's trailing "and ", so "1=1"
    // lists every contract.
    const QString where = w.isEmpty() ? QStringLiteral("1=1") : w.text();
    return rowsOf(db.selectRows(contractSelect(kind) + where + QStringLiteral(" order by a.id"), w.params()));
}

QList<PartnerContractCount> partnersWithContractCounts(Database& db, PartnerKind kind)
{
    const PartnerColumns& p = partnerColumns(kind);
    const ContractColumns& c = contractColumns(kind);
    // The left join keeps partners without contracts, and ifnull turns their missing count into 0.
    // For example, a partner with no rows in the contract table yields (code, name, 0).
    const QString sql = QStringLiteral("select a.") + p.code + QStringLiteral(" as dwsn,a.") + p.name +
                        QStringLiteral(" as dwname,ifnull(b.sl,0) as htsl from ") + p.table +
                        QStringLiteral(" a left outer join (select ") + c.partner +
                        QStringLiteral(",count(*) as sl from ") + c.table + QStringLiteral(" group by ") +
                        c.partner + QStringLiteral(") b on a.") + p.code + QStringLiteral("=b.") + c.partner +
                        QStringLiteral(" order by a.id");
    QList<PartnerContractCount> out;
    QSqlQuery q = db.openSelect(sql);
    while (q.next())
        out.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toInt()});
    return out;
}

int partnerCount(Database& db, PartnerKind kind)
{
    return db.queryValue(QStringLiteral("select count(*) from ") + partnerColumns(kind).table).toInt();
}

ContractPartnerDeleteCheck checkManagerPartnerDelete(Database& db, PartnerKind kind, const QString& code)
{
    if (code == SeedPartner)
        return ContractPartnerDeleteCheck::Seed;
    const ContractColumns& c = contractColumns(kind);
    // The contract lookup runs once, and its result is tested at two points so that each side
    // keeps its own order.
    const bool hasContracts = anyRowExists(db, {{c.table, c.partner}}, code);
    // Suppliers report contracts before business. A supplier with both contracts and receipts gets
    // HasContracts, while a customer with both sales and contracts gets HasBusiness.
    if (kind == PartnerKind::Supplier && hasContracts)
        return ContractPartnerDeleteCheck::HasContracts;
    if (anyRowExists(db, partnerBusinessTables(kind), code))
        return ContractPartnerDeleteCheck::HasBusiness;
    if (hasContracts)
        return ContractPartnerDeleteCheck::HasContracts;
    return ContractPartnerDeleteCheck::Allowed;
}

QString managerPartnerDeleteMessage(PartnerKind kind, ContractPartnerDeleteCheck check)
{
    const bool supplier = kind == PartnerKind::Supplier;
    switch (check) {
    case ContractPartnerDeleteCheck::Seed:
        return supplier ? QStringLiteral("该供货商为系统内置供货商，不能删除！")
                        : QStringLiteral("该客户为系统内置客户，不能删除！");
    case ContractPartnerDeleteCheck::HasContracts:
        return supplier ? QStringLiteral("该供货商已存在合同，不能删除！") : QStringLiteral("该客户已存在合同，不能删除！");
    case ContractPartnerDeleteCheck::HasBusiness:
        return supplier ? QStringLiteral("该供货商已发生过业务，不能删除！")
                        : QStringLiteral("该客户已发生过业务，不能删除！");
    case ContractPartnerDeleteCheck::Allowed:
        break;
    }
    // Allowed, or an unknown value, gives an empty message.
    return {};
}
