#include "ui/masterdata/djbz.h"
#include "ui/widgets/grid.h"
#include "windowtest.h"

#include <QImage>
#include <QHeaderView>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace {

// Stands for the purchase return: its note box registered under "th".
class ReturnStandIn : public QObject {
public:
    ReturnStandIn()
    {
        tnote.setText("原备注");
        registerRemarkBox("th", &tnote);
    }
    QLineEdit tnote;
};

class RemarkTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        db().execSql("insert into jxc_djbz (dj_sn,dj_name) values ('100001','货到付款'),('100002','质量问题退货')");
    }
    // Purchase receipts with notes; an empty note is not history.
    void receipts(int n)
    {
        for (int i = 1; i <= n; ++i)
            db().execSql("insert into jxc_jhd (j_sn,j_note) values (?,?)",
                         {QString("CJ%1").arg(i), i == 2 ? QString() : QString("备注%1").arg(i)});
    }
};

} // namespace

TEST_F(RemarkTest, ThePickerHandsBackTheActiveTabsRow)
{
    receipts(103);
    ReturnStandIn purchaseReturn;
    HandoffCaller = "th";
    struct Case {
        int tab;
        QString row;        // the row to focus: a remark code or a receipt note
        QString expected;   // the note box afterwards
        bool confirm;       // "确定" or "取消"
    };
    const QList<Case> cases = {
        {1, "备注5", "备注5", true},                // history tab: the receipt note, not the hidden remark
        {0, "100002", "质量问题退货", true},
        {1, "备注7", "质量问题退货", false},        // "取消" leaves the box as it was
    };
    for (const Case& c : cases) {
        ui->onDialog([&](QDialog* dlg) {
            auto* d = qobject_cast<TF_Djbz*>(dlg);
            EXPECT_EQ(d->tabs()->currentIndex(), 0);   // always opens on the first tab
            if (c.tab == 1) {
                // At most 100 notes, the oldest receipts first, empty notes left out; rows numbered from 1.
                TFGrid* h = d->historyGrid();
                EXPECT_EQ(h->rowCount(), 100);
                EXPECT_EQ(h->value(0, "j_note").toString(), "备注1");
                EXPECT_EQ(h->value(1, "j_note").toString(), "备注3");
                EXPECT_EQ(h->value(99, "j_note").toString(), "备注101");
                EXPECT_FALSE(h->view()->verticalHeader()->isHidden());
                EXPECT_EQ(h->view()->model()->headerData(0, Qt::Vertical).toString(), "1");
                for (int r = 0; r < h->rowCount(); ++r) {
                    if (h->value(r, "j_note").toString() == c.row)
                        h->setCurrentRow(r);
                }
                d->tabs()->setCurrentIndex(1);
                // The header of the column holding the selection is drawn in red.
                const QImage header = h->view()->horizontalHeader()->grab().toImage();
                int red = 0;
                for (int y = 0; y < header.height(); ++y)
                    for (int x = 0; x < header.width(); ++x) {
                        const QColor px = header.pixelColor(x, y);
                        red += px.red() > 200 && px.green() < 60 && px.blue() < 60;
                    }
                EXPECT_GT(red, 0);
            } else {
                d->remarkGrid()->setCurrentRow(F_DataModule->query("Q_Djbz").locate("dj_sn", c.row));
            }
            click(d, c.confirm ? "btnOK" : "btnCancel");
            return d->result();
        });
        WindowRegistry::instance().show("TF_Djbz");
        EXPECT_EQ(purchaseReturn.tnote.text(), c.expected);
    }
    // A double click on the remark list confirms; an empty list hands an empty text.
    db().execSql("delete from jxc_djbz");
    ui->onDialog([&](QDialog* dlg) {
        auto* d = qobject_cast<TF_Djbz*>(dlg);
        click(d, "btnModi");                            // an empty list ignores modify and delete
        click(d, "btnDele");
        click(d, "btnOK");
        return d->result();
    });
    EXPECT_EQ(WindowRegistry::instance().show("TF_Djbz"), QDialog::Accepted);
    EXPECT_EQ(purchaseReturn.tnote.text(), "");
    // Another tag writes nothing.
    purchaseReturn.tnote.setText("留着");
    HandoffCaller = "jh";
    ui->onDialog([&](QDialog* d) {
        click(d, "btnOK");
        return d->result();
    });
    WindowRegistry::instance().show("TF_Djbz");
    EXPECT_EQ(purchaseReturn.tnote.text(), "留着");
    EXPECT_FALSE(F_DataModule->query("Q_Djbz").isActive());
    EXPECT_FALSE(F_DataModule->query("Q_DjbzLs").isActive());
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(RemarkTest, AddModifyAndDeleteWithTheirMessages)
{
    ui->onDialog([&](QDialog* dlg) {
        auto* d = qobject_cast<TF_Djbz*>(dlg);
        d->tabs()->setCurrentIndex(1);                  // add and modify act on the remarks from either tab
        click(d, "btnAdd");
        EXPECT_EQ(d->remarkGrid()->currentValue("dj_name").toString(), "50％定金");
        d->remarkGrid()->setCurrentRow(F_DataModule->query("Q_Djbz").locate("dj_sn", "100002"));
        click(d, "btnModi");
        click(d, "btnModi");
        EXPECT_EQ(d->remarkGrid()->currentValue("dj_name").toString(), "退货（质量）");
        ui->answerNo();
        click(d, "btnDele");
        ui->answerYes();
        click(d, "btnDele");
        EXPECT_EQ(d->remarkGrid()->rowCount(), 2);
        click(d, "btnCancel");
        return d->result();
    });
    ui->onDialog([&](QDialog* a) {
        EXPECT_EQ(a->windowTitle(), "增加常用备注信息");
        click(a, "btnOK");
        EXPECT_EQ(ui->lastText("info"), "备注信息必须填写！");
        type(a, "tname", " 货到付款 ");
        click(a, "btnOK");
        EXPECT_EQ(ui->lastText("info"), "备注信息不能重复！");
        type(a, "tname", "50%定金");
        QTest::keyClick(a, Qt::Key_F5);
        return a->result();
    });
    ui->onDialog([&](QDialog* m) {
        EXPECT_EQ(m->windowTitle(), "修改常用备注信息");
        EXPECT_EQ(child<QLineEdit>(m, "tname")->text(), "质量问题退货");
        type(m, "tname", "货到付款");
        click(m, "btnOK");
        EXPECT_EQ(ui->lastText("info"), "备注信息不能重复！");
        type(m, "tname", "质量问题退货");               // its own text is accepted
        click(m, "btnOK");
        return m->result();
    });
    ui->onDialog([&](QDialog* m) {
        type(m, "tname", "退货(质量)");
        click(m, "btnOK");
        return m->result();
    });
    WindowRegistry::instance().show("TF_Djbz");
    EXPECT_EQ(ui->unexpected(), 0);
    EXPECT_EQ(ui->texts("question"), (QStringList{"您确定要删除当前备注信息吗！", "您确定要删除当前备注信息吗！"}));
    EXPECT_TRUE(ui->askedWithNoDefault("您确定要删除当前备注信息吗！"));
    EXPECT_EQ(scalar("select group_concat(dj_sn||':'||dj_name) from (select * from jxc_djbz order by id)"),
              "100001:货到付款,100003:50％定金");
}
