/*
 * Tests the storage of contract files and rows for suppliers and customers. storeContractFile
 * copies a picked file into a folder per partner kind and code under the program folder: ghsht for
 * suppliers, khht for customers. checkContractFileForOpening decides whether a stored path may be
 * opened. addContract, modifyContract and deleteContract keep the contract tables and those files
 * in step. The listing, search and count functions and checkManagerPartnerDelete are then checked
 * against rows written by these calls. Source files come from the fixture's picked folder outside
 * the program folder, and expected paths are absolute, built with stored().
 */
#include "logic/relations/contract_files.h"
#include "logic/relations/contracts.h"
#include "contractfixture.h"

#include <QFileInfo>
#include <functional>
#include <sys/stat.h>

namespace {

using ContractStoreTest = ContractFixture;

// Builds an entry for employee 100002, the user the fixture seeds, with that employee's name; the
// date defaults to 2026-03-01.
ContractEntry entry(const QString& name, const QString& path, const QDate& date = QDate(2026, 3, 1))
{
    return ContractEntry{name, path, QStringLiteral("100002"), QStringLiteral("张三"), date};
}

// True when any of the owner, group or other execute permissions is set; stored copies are
// expected to have none.
bool hasExecBits(const QString& path)
{
    return QFileInfo(path).permissions() & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
}

} // namespace

TEST_F(ContractStoreTest, FileStoreCases)
{
    // Each case's setup fills the source path, the partner code and the path to keep. The case
    // then expects a status, a stored path relative to the program folder (empty on refusal) and
    // whether a copy was made.
    struct Case {
        const char* what;
        std::function<void(QString& source, QString& code, QString& keep)> setup;
        ContractFileStatus status;
        QString storedAs;    // relative to the program folder, when stored
        bool copied;
    };
    // A file outside the program folder that a link inside the store points to; its content must
    // be unchanged after every case.
    const QString outside = source("victim.txt", "victim");
    // The cases run in order against one program folder: the second and third depend on the a.pdf
    // stored by the first. A taken name gets the suffix (2) before the extension instead of
    // replacing the existing file.
    const QList<Case> cases = {
        {"plain copy", [&](QString& s, QString& c, QString&) { s = source("a.pdf", "first"); c = "100002"; },
         ContractFileStatus::Stored, "ghsht/100002/a.pdf", true},
        {"modify naming the stored copy",
         [&](QString& s, QString& c, QString& k) { s = k = stored("ghsht/100002/a.pdf"); c = "100002"; },
         ContractFileStatus::Stored, "ghsht/100002/a.pdf", false},
        {"a taken name", [&](QString& s, QString& c, QString&) { s = source("other/a.pdf", "second"); c = "100002"; },
         ContractFileStatus::Stored, "ghsht/100002/a(2).pdf", true},
        {"a link at the target",
         [&](QString& s, QString& c, QString&) {
             QDir().mkpath(stored("ghsht/100003"));
             // A link already sitting at the target name counts as taken, so the copy goes to
             // v(2).txt and nothing is written through the link.
             QFile::link(outside, stored("ghsht/100003/v.txt"));
             s = source("v.txt", "new");
             c = "100003";
         },
         ContractFileStatus::Stored, "ghsht/100003/v(2).txt", true},
        {"code ..", [&](QString& s, QString& c, QString&) { s = source("b.pdf", "b"); c = ".."; },
         ContractFileStatus::BadPartnerCode, {}, false},
        {"code with a separator", [&](QString& s, QString& c, QString&) { s = source("b.pdf", "b"); c = "10/02"; },
         ContractFileStatus::BadPartnerCode, {}, false},
        {"code all", [&](QString& s, QString& c, QString&) { s = source("b.pdf", "b"); c = "all"; },
         ContractFileStatus::BadPartnerCode, {}, false},
        {"a backslash in the name",
         [&](QString& s, QString& c, QString&) { s = source("x\\y.pdf", "b"); c = "100002"; },
         ContractFileStatus::BadFileName, {}, false},
        {"missing source", [&](QString& s, QString& c, QString&) { s = pickedDir() + "/none.pdf"; c = "100002"; },
         ContractFileStatus::SourceMissing, {}, false},
        {"a folder", [&](QString& s, QString& c, QString&) { s = pickedDir(); c = "100002"; },
         ContractFileStatus::SourceNotFile, {}, false},
        {"a pipe",
         [&](QString& s, QString& c, QString&) {
             // A named pipe exists but is not a plain file, so it is refused as SourceNotFile
             // rather than read.
             s = pickedDir() + "/fifo";
             ::mkfifo(QFile::encodeName(s).constData(), 0600);
             c = "100002";
         },
         ContractFileStatus::SourceNotFile, {}, false},
        {"a partner folder that is a link",
         [&](QString& s, QString& c, QString&) {
             // Here the partner folder itself is a link to the picked folder, and the store
             // refuses it with FolderRefused rather than copying through it.
             QFile::link(pickedDir(), stored("ghsht/100009"));
             s = source("c.pdf", "c");
             c = "100009";
         },
         ContractFileStatus::FolderRefused, {}, false},
    };
    // Each case gets its own trace label and fresh source, code and keep strings; the folder
    // contents carry over from earlier cases.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        QString src, code, keep;
        k.setup(src, code, keep);
        // keep names a file already stored for the contract. When the source is that same file,
        // the result is Stored with copied false, as in the second case.
        const ContractFile f = storeContractFile(programDir(), PartnerKind::Supplier, code, src, keep);
        EXPECT_EQ(f.status, k.status) << f.message().toStdString();
        EXPECT_EQ(f.copied, k.copied);
        // Every refusal leaves the path empty and carries a message.
        if (k.storedAs.isEmpty()) {
            EXPECT_TRUE(f.path.isEmpty());
            EXPECT_FALSE(f.message().isEmpty());
            continue;
        }
        EXPECT_EQ(f.path, stored(k.storedAs));
        EXPECT_EQ(contentOf(f.path), contentOf(src));
        EXPECT_FALSE(hasExecBits(f.path));
    }
    EXPECT_EQ(contentOf(stored("ghsht/100002/a.pdf")), "first");   // never replaced
    EXPECT_EQ(contentOf(outside), "victim");                          // never written through the link
    // No temporary file is left behind in any folder.
    for (const QString& folder : {stored("ghsht/100002"), stored("ghsht/100003")})
        EXPECT_TRUE(QDir(folder).entryList({".contract-*"}, QDir::Hidden | QDir::Files).isEmpty()) << folder.toStdString();
}

TEST_F(ContractStoreTest, OnlyPlainFilesInsideTheRootsAreOpened)
{
    // Stores under the customer folder khht for code 100002 and returns only the stored path.
    const auto store = [&](const QString& name, const QByteArray& content) {
        return storeContractFile(programDir(), PartnerKind::Customer, "100002", source(name, content)).path;
    };
    const QString plain = store("a.pdf", "%PDF-1.4");
    const QString withExec = store("b.pdf", "%PDF-1.4");
    // The execute bit is granted by hand, because stored copies come without one.
    QFile(withExec).setPermissions(QFile(withExec).permissions() | QFile::ExeOwner);
    // Content can also mark a file Executable, whatever its name: an ELF header, a leading #! line
    // or a desktop entry header all count, besides the execute bit.
    const struct {
        const char* what;
        QString path;
        ContractOpenCheck expected;
    } cases[] = {
        {"plain", plain, ContractOpenCheck::Openable},
        {"execute bit", withExec, ContractOpenCheck::Executable},
        {"ELF program", store("tool", QByteArray("\x7f" "ELF\x02\x01", 6)), ContractOpenCheck::Executable},
        {"script", store("run.txt", "#!/bin/sh\necho"), ContractOpenCheck::Executable},
        {"launcher", store("app.desktop", "[Desktop Entry]"), ContractOpenCheck::Executable},
        {"missing", stored("khht/100002/none.pdf"), ContractOpenCheck::Missing},
        {"outside the roots", source("elsewhere.pdf", "x"), ContractOpenCheck::OutsideRoot},
        {"a folder", stored("khht/100002"), ContractOpenCheck::NotFile},
    };
    // Every check uses the program folder as its root. A plain file outside it is still
    // OutsideRoot, and each outcome has a non-empty message.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(checkContractFileForOpening(programDir(), c.path), c.expected);
        EXPECT_FALSE(contractOpenMessage(c.expected, c.path).isEmpty());
    }
}

TEST_F(ContractStoreTest, AddModifyAndDeleteKeepRowsAndFilesTogether)
{
    Database& d = db();
    // The name is padded and holds an ASCII apostrophe. The row keeps it trimmed with the
    // apostrophe replaced by a full-width quote, while ht_jm holds the pinyin initials of the
    // trimmed name before that replacement.
    const ContractSaveResult s1 = addContract(d, programDir(), PartnerKind::Supplier, "100002",
                                              entry(" 合同(一)'甲 ", source("a.pdf", "one")));
    const ContractSaveResult c1 =
        addContract(d, programDir(), PartnerKind::Customer, "100002", entry("客户合同", source("k.doc", "k")));
    ASSERT_TRUE(s1.saved()) << s1.message().toStdString();
    ASSERT_TRUE(c1.saved());
    EXPECT_EQ(s1.code, "100001");   // the two tables count apart
    EXPECT_EQ(c1.code, "100001");
    // Reads the supplier table only, where ht_sn 100001 is the first supplier contract.
    const QVariantMap row = d.selectRows("select * from jxc_htgl where ht_sn='100001'").first();
    EXPECT_EQ(row["ht_name"].toString(), "合同(一)‘甲");
    EXPECT_EQ(row["ht_jm"].toString(), getPinyinInitials("合同(一)'甲"));
    EXPECT_EQ(row["ht_rq"].toString(), "2026-03-01");
    EXPECT_EQ(row["u_sn"].toString(), "100002");
    EXPECT_EQ(row["ghs_sn"].toString(), "100002");
    EXPECT_EQ(row["ht_path"].toString(), stored("ghsht/100002/a.pdf"));
    EXPECT_EQ(scalar("select ht_path from jxc_khhtgl where kh_sn='100002'"), stored("khht/100002/k.doc"));

    // A second contract with a file of the same name keeps both files.
    const ContractSaveResult s2 =
        addContract(d, programDir(), PartnerKind::Supplier, "100002", entry("第二", source("x/a.pdf", "two")));
    // Codes run in sequence within each table. The second file named a.pdf is stored as a(2).pdf,
    // and the first copy keeps its content.
    EXPECT_EQ(s2.code, "100002");
    EXPECT_EQ(s2.file.path, stored("ghsht/100002/a(2).pdf"));
    EXPECT_EQ(contentOf(stored("ghsht/100002/a.pdf")), "one");

    // Modify without another file copies nothing; another file is copied beside the earlier one.
    ContractSaveResult m = modifyContract(d, programDir(), PartnerKind::Supplier, "100001",
                                          entry("改名", stored("ghsht/100002/a.pdf"), QDate(2026, 3, 2)));
    // Naming the stored path itself counts as no new file: copied stays false while the name and
    // date change.
    EXPECT_TRUE(m.saved());
    EXPECT_FALSE(m.file.copied);
    EXPECT_EQ(scalar("select ht_name||'|'||ht_rq||'|'||ht_path from jxc_htgl where ht_sn='100001'"),
              "改名|2026-03-02|" + stored("ghsht/100002/a.pdf"));
    // A new source is copied beside the old one, and a.pdf stays on disk although no row names it
    // any longer.
    m = modifyContract(d, programDir(), PartnerKind::Supplier, "100001", entry("改名", source("b.pdf", "b")));
    EXPECT_TRUE(m.file.copied);
    EXPECT_EQ(scalar("select ht_path from jxc_htgl where ht_sn='100001'"), stored("ghsht/100002/b.pdf"));
    EXPECT_TRUE(QFileInfo::exists(stored("ghsht/100002/a.pdf")));

    // A file another contract names is never deleted; the last one takes it along.
    d.execSql("update jxc_htgl set ht_path=? where ht_sn='100002'", {stored("ghsht/100002/b.pdf")});
    // Row 100002 was pointed at b.pdf by hand, so deleting 100001 removes its row but keeps the
    // file that another row still names.
    deleteContract(d, programDir(), PartnerKind::Supplier, "100001");
    EXPECT_EQ(count("jxc_htgl", "ht_sn='100001'"), 0);
    EXPECT_TRUE(QFileInfo::exists(stored("ghsht/100002/b.pdf")));
    // Deleting the last row that names b.pdf removes the file as well.
    deleteContract(d, programDir(), PartnerKind::Supplier, "100002");
    EXPECT_FALSE(QFileInfo::exists(stored("ghsht/100002/b.pdf")));
    // A row naming a file outside the roots never deletes it.
    const QString foreign = source("keep.pdf", "keep");
    // Points every customer contract row at a file in the picked folder; deleting the row must
    // leave that file, since it lies outside the program folder's contract folders.
    d.execSql("update jxc_khhtgl set ht_path=?", {foreign});
    deleteContract(d, programDir(), PartnerKind::Customer, "100001");
    EXPECT_TRUE(QFileInfo::exists(foreign));
}

TEST_F(ContractStoreTest, RefusalsWriteNeitherRowNorFile)
{
    Database& d = db();
    const QString src = source("a.pdf", "one");
    // Each case trips a different check: a blank name, a blank path, no employee, a partner code
    // missing from the supplier table, and a missing source whose message names the path. For
    // 100099 the expected text is the one ContractFile gives for BadPartnerCode.
    const struct {
        ContractEntry e;
        QString partner;
        QString message;
    } cases[] = {
        {entry("  ", src), "100002", "合同名称必须填写！"},
        {entry("名", "  "), "100002", "合同位置不能为空！"},
        {ContractEntry{"名", src, "", "", QDate(2026, 3, 1)}, "100002", "请选择经办人！"},
        {entry("名", src), "100099", ContractFile{ContractFileStatus::BadPartnerCode, {}, false, {}}.message()},
        {entry("名", pickedDir() + "/none.pdf"), "100002", "合同文件不存在：" + pickedDir() + "/none.pdf"},
    };
    for (const auto& c : cases) {
        const ContractSaveResult r = addContract(d, programDir(), PartnerKind::Supplier, c.partner, c.e);
        EXPECT_FALSE(r.saved());
        EXPECT_EQ(r.message(), c.message);
    }
    // No refusal left a row behind or copied a file.
    EXPECT_EQ(count("jxc_htgl"), 0);
    EXPECT_FALSE(QFileInfo::exists(stored("ghsht/100002/a.pdf")));

    // A row that cannot be written takes its new copy back.
    d.execSql("create trigger no_contract before insert on jxc_htgl begin select raise(abort,'locked'); end");
    // The trigger makes the row insert fail after the file has been copied. addContract raises
    // DbError, and the partner folder is left with no files, hidden temporary ones included.
    EXPECT_THROW(addContract(d, programDir(), PartnerKind::Supplier, "100002", entry("名", src)), DbError);
    EXPECT_EQ(count("jxc_htgl"), 0);
    EXPECT_TRUE(QDir(stored("ghsht/100002")).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(ContractStoreTest, ListsSearchAndCounts)
{
    Database& d = db();
    addContract(d, programDir(), PartnerKind::Supplier, "100002", entry("供货合同", source("a.pdf", "a")));
    addContract(d, programDir(), PartnerKind::Supplier, "100003", entry("采购协议(新)", source("b.pdf", "b")));
    addContract(d, programDir(), PartnerKind::Supplier, "100003", entry("其它", source("c.pdf", "c")));
    // A contract whose employee has gone is listed nowhere.
    d.execSql("update jxc_htgl set u_sn='100099' where ht_name='其它'");
    // The contract named 其它 now points at employee 100099, who has no jxc_user row.
    addContract(d, programDir(), PartnerKind::Customer, "100002", entry("销售合同", source("d.pdf", "d")));

    const auto names = [](const QList<ContractRow>& rows) {
        QStringList out;
        for (const ContractRow& r : rows)
            out << r.name;
        return out;
    };
    // Partner 100003 has two contracts, but only the one whose employee exists is listed.
    EXPECT_EQ(names(partnerContracts(d, PartnerKind::Supplier, "100003")), QStringList{"采购协议(新)"});
    // The search trims its text and stays within one kind's table, so the customer contract
    // containing the same word is not found.
    EXPECT_EQ(names(searchContracts(d, PartnerKind::Supplier, " 合同 ")), QStringList{"供货合同"});
    EXPECT_EQ(names(searchContracts(d, PartnerKind::Supplier, "cgxy")), QStringList{"采购协议(新)"});   // pinyin
    // Full-width brackets in the search text still match the ASCII brackets stored in the name.
    EXPECT_EQ(names(searchContracts(d, PartnerKind::Supplier, "协议（新）")), QStringList{"采购协议(新)"});
    // An empty search lists every supplier contract whose employee exists, in the order added.
    EXPECT_EQ(names(searchContracts(d, PartnerKind::Supplier, "")), (QStringList{"供货合同", "采购协议(新)"}));
    EXPECT_EQ(names(searchContracts(d, PartnerKind::Customer, "")), QStringList{"销售合同"});

    // The counts cover every supplier, including seeded 100001 with zero. They also include the
    // contract whose employee is gone, which is why 100003 shows 2.
    const QList<PartnerContractCount> partners = partnersWithContractCounts(d, PartnerKind::Supplier);
    QStringList counts;
    for (const PartnerContractCount& p : partners)
        counts << p.code + ":" + QString::number(p.count);
    EXPECT_EQ(counts, (QStringList{"100001:0", "100002:1", "100003:2"}));
    // Counts the supplier rows: the seeded one plus the fixture's two.
    EXPECT_EQ(partnerCount(d, PartnerKind::Supplier), 3);
}

TEST_F(ContractStoreTest, ManagerPartnerDeletionChecksInEachSidesOrder)
{
    Database& d = db();
    addContract(d, programDir(), PartnerKind::Supplier, "100002", entry("合同", source("a.pdf", "a")));
    addContract(d, programDir(), PartnerKind::Customer, "100002", entry("合同", source("b.pdf", "b")));
    // A receipt for supplier 100002, a purchase return for supplier 100003 and a sale for customer
    // 100002; both partners named 100002 also have a contract.
    d.execSql("insert into jxc_jhd (j_sn,ghs_sn) values ('CJ260301010001','100002')");
    d.execSql("insert into jxc_thd (gl_djh,ghs_sn) values ('CT260301010001','100003')");
    d.execSql("insert into jxc_lsxsd (gl_djh,kh_sn) values ('XS260301010001','100002')");
    using C = ContractPartnerDeleteCheck;
    // The seeded partner 100001 is refused as Seed. A supplier's contracts are checked before its
    // receipts, a customer's sales before its contracts, and a purchase return alone does not
    // count as business.
    const struct {
        PartnerKind kind;
        const char* code;
        C expected;
    } cases[] = {
        {PartnerKind::Supplier, "100001", C::Seed},
        {PartnerKind::Supplier, "100002", C::HasContracts},   // contract before business
        {PartnerKind::Supplier, "100003", C::Allowed},        // returns only
        {PartnerKind::Customer, "100001", C::Seed},
        {PartnerKind::Customer, "100002", C::HasBusiness},    // business before contract
    };
    for (const auto& c : cases)
        EXPECT_EQ(checkManagerPartnerDelete(d, c.kind, c.code), c.expected) << c.code;
    // Removing the sale uncovers the customer's contract, and removing every supplier contract
    // then uncovers the supplier's receipt.
    d.execSql("delete from jxc_lsxsd");
    EXPECT_EQ(checkManagerPartnerDelete(d, PartnerKind::Customer, "100002"), C::HasContracts);
    d.execSql("delete from jxc_htgl");
    EXPECT_EQ(checkManagerPartnerDelete(d, PartnerKind::Supplier, "100002"), C::HasBusiness);
    EXPECT_EQ(managerPartnerDeleteMessage(PartnerKind::Supplier, C::HasBusiness), "该供货商已发生过业务，不能删除！");
    EXPECT_EQ(managerPartnerDeleteMessage(PartnerKind::Customer, C::HasContracts), "该客户已存在合同，不能删除！");
}
