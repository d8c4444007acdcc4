#include "testdb.h"

#include "logic/base/workbook.h"
#include "logic/pos/member_import.h"
#include "xlswrite.h"

#include <QDir>

namespace {

QVariant s(const char* text) { return QString::fromUtf8(text); }
const QVariant Empty;

class MemberImportNumbers : public DbTest {
protected:
    void member(const char* sn, const char* card, const char* name)
    {
        db().execSql("insert into jxc_hyxx (hy_sn,hy_bh,hy_name,hy_status,hl_sn,hy_jf,hy_mm) values (?,?,?,-1,'100001',0,'')",
                     {sn, card, name});
    }
    // Imports the rows (captions first) from an .xls with automatic cards; the staged rows'
    // statuses.
    QStringList import(const QString& name, const QList<QVariantList>& rows)
    {
        const QString path = QDir(program().dir()).filePath(name + ".xls");
        EXPECT_TRUE(testxls::writeXls(path, name, rows));
        const WorkbookSheet sheet = readImportSheet(path);
        startImportMapping(db(), sheet, QStringLiteral("jxc_hyxx"));
        const ImportMapping mapping = readImportMapping(db(), sheet);
        MemberImportOptions options;
        options.levelSn = QStringLiteral("100001");
        MemberImport kind(options);
        stageImportRows(db(), sheet, mapping, kind, true);
        runImport(db(), sheet, mapping, kind);
        QStringList out;
        for (const QVariantMap& r : db().selectRows("select id_status from jxc_importdata order by id"))
            out << r.value("id_status").toString();
        return out;
    }
    QStringList numbers(const QString& where)
    {
        QStringList out;
        for (const QVariantMap& r : db().selectRows("select hy_sn,hy_name from jxc_hyxx where " + where + " order by id"))
            out << r.value("hy_sn").toString() + ":" + r.value("hy_name").toString();
        return out;
    }
};

} // namespace

// Member numbers follow the largest one, one by one in the order the members go in; a row
// that fails takes none, and the next import goes on from the last. An error cell or a
// formula without a saved result in a number column fails its row as a word there does.
TEST_F(MemberImportNumbers, NumbersCountOnFromTheLargestAndFailedRowsTakeNone)
{
    member("100001", "1", "老会员甲");
    member("100007", "2", "老会员乙");
    const QStringList statuses = import("会员", {{s("会员姓名"), s("会员积分"), s("账户金额")},
                                                 {s("甲"), 10.0, Empty},
                                                 {s("乙"), testxls::error(0x07), Empty},
                                                 {s("丙"), Empty, testxls::formula(testxls::error(0x2A))},
                                                 {s("丁"), s("多"), Empty},
                                                 {s("戊"), Empty, 5.5}});
    EXPECT_EQ(statuses, (QStringList{"导入成功", "导入失败,会员积分必须为数字!", "导入失败,账户金额必须为数字!",
                                     "导入失败,会员积分必须为数字!", "导入成功"}));
    EXPECT_EQ(numbers("hy_sn>'100007'"), (QStringList{"100008:甲", "100009:戊"}));
    EXPECT_EQ(import("会员2", {{s("会员姓名")}, {s("己")}}), QStringList{"导入成功"});
    EXPECT_EQ(numbers("hy_name='己'"), QStringList{"100010:己"});
}

// At the last number the next member is refused with the reason, never given a number that
// exists.
TEST_F(MemberImportNumbers, PastTheLastNumberRowsFailAndNoNumberRepeats)
{
    member("999998", "1", "老会员");
    EXPECT_EQ(import("会员", {{s("会员姓名")}, {s("甲")}, {s("乙")}, {s("丙")}}),
              (QStringList{"导入成功", "导入失败,编号已达到最大值999999，不能再增加新的编号！",
                           "导入失败,编号已达到最大值999999，不能再增加新的编号！"}));
    EXPECT_EQ(numbers("1=1"), (QStringList{"999998:老会员", "999999:甲"}));
}
