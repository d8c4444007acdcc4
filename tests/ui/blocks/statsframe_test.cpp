#include "logic/core/appstate.h"
#include "ui/blocks/monthbox.h"
#include "ui/blocks/pickerpanel.h"
#include "ui/blocks/querysearch.h"
#include "windowtest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

namespace {

class StatsFrameTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        db().execSql("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_jm,ghs_forbid) values "
                     "('100002','华纳唱片','HNCP',0),('100003','索尼音乐','SYYY',0),('100004','停用商','TYS',-1)");
    }

    static QStringList codes(TFGrid* g, const QString& field = "ghs_sn")
    {
        QStringList out;
        for (int r : g->shownRows())
            out << g->value(r, field).toString();
        return out;
    }
};

// A window with a supplier box, its button and the panel floating over it.
struct Host {
    QDialog window;
    QLineEdit* box;
    QPushButton* button;
    PickerPanel* panel;
    int picks = 0;
    int alls = 0;

    explicit Host(PickerPanelSpec spec)
    {
        window.resize(800, 500);
        auto* lay = new QVBoxLayout(&window);
        box = new QLineEdit(&window);
        box->setObjectName("tghs");
        button = new QPushButton("...", &window);
        lay->addWidget(box);
        lay->addWidget(button);
        lay->addStretch();
        panel = new PickerPanel(spec, &window);
        panel->attach(box, button);
        QObject::connect(panel, &PickerPanel::picked, [this] { ++picks; });
        QObject::connect(panel, &PickerPanel::allChosen, [this] { ++alls; });
        panel->open();
        window.show();
    }
};

PickerPanelSpec suppliersWithTick()
{
    PickerPanelSpec s = PickerPanelSpec::suppliers("RzPanel_Ghs");
    s.allCaption = "查询全部供货商";
    s.allName = "chkAll";
    s.allText = "全部供货商";
    return s;
}

} // namespace

TEST_F(StatsFrameTest, PickerPanelFiltersAsTypedTakesOnF5AndHidesOnEsc)
{
    Host h(suppliersWithTick());
    EXPECT_FALSE(h.panel->isVisible());

    // Typing shows the panel and filters on name, short code or code, case ignored; the
    // forbidden supplier is not on the shared query.
    type(&h.window, "tghs", "hn");
    EXPECT_TRUE(h.panel->isVisible());
    EXPECT_EQ(codes(h.panel->grid()), QStringList{"100002"});
    type(&h.window, "tghs", " 音乐 ");
    EXPECT_EQ(codes(h.panel->grid()), QStringList{"100003"});
    type(&h.window, "tghs", "");
    EXPECT_EQ(codes(h.panel->grid()), (QStringList{"100001", "100002", "100003"}));

    // F5 takes the current row wherever the focus is: the name into the box, the code readable.
    type(&h.window, "tghs", "10000");
    h.panel->grid()->setCurrentRow(1);
    h.box->setFocus();
    QTest::keyClick(h.box, Qt::Key_F5);
    EXPECT_FALSE(h.panel->isVisible());
    EXPECT_EQ(h.box->text(), "华纳唱片");
    EXPECT_EQ(h.panel->value("ghs_sn").toString(), "100002");
    EXPECT_EQ(h.picks, 1);
    // F5 while the panel is hidden takes nothing.
    QTest::keyClick(&h.window, Qt::Key_F5);
    EXPECT_EQ(h.picks, 1);

    // The button shows it filtered by the box; Esc hides it and leaves the window open.
    h.button->click();
    EXPECT_TRUE(h.panel->isVisible());
    EXPECT_EQ(codes(h.panel->grid()), QStringList{"100002"});
    QTest::keyClick(&h.window, Qt::Key_Escape);
    EXPECT_FALSE(h.panel->isVisible());
    EXPECT_TRUE(h.window.isVisible());
    EXPECT_EQ(h.picks, 1);

    // A double click takes as F5 does.
    type(&h.window, "tghs", "SYYY");
    Q_EMIT h.panel->grid()->rowDoubleClicked(h.panel->grid()->currentRow());
    EXPECT_EQ(h.box->text(), "索尼音乐");
    EXPECT_EQ(h.picks, 2);
}

TEST_F(StatsFrameTest, PickerPanelTickBoxMeansEveryPartner)
{
    Host h(suppliersWithTick());
    type(&h.window, "tghs", "华纳");
    h.panel->allBox()->setChecked(true);
    EXPECT_EQ(h.box->text(), "全部供货商");
    EXPECT_FALSE(h.panel->isVisible());
    EXPECT_EQ(h.alls, 1);
    EXPECT_EQ(h.picks, 0);
    // Typing or the button unticks it again.
    type(&h.window, "tghs", "索");
    EXPECT_FALSE(h.panel->allBox()->isChecked());
    h.panel->allBox()->setChecked(true);
    h.button->click();
    EXPECT_FALSE(h.panel->allBox()->isChecked());
    EXPECT_EQ(h.alls, 2);
}

TEST_F(StatsFrameTest, PickerPanelFilterKeptOrResetAcrossOpenings)
{
    for (bool keep : {true, false}) {
        PickerPanelSpec s = PickerPanelSpec::suppliers("RzPanel_Ghs");
        s.keepFilter = keep;
        s.buttonFilters = false;
        Host h(s);
        type(&h.window, "tghs", "索尼");
        h.panel->hidePanel();
        h.box->clear();
        // The next opening of the window: the panel shows the rows it showed, or all again.
        h.panel->open();
        h.button->click();
        EXPECT_EQ(codes(h.panel->grid()),
                  keep ? QStringList{"100003"} : (QStringList{"100001", "100002", "100003"}))
            << keep;
        h.panel->close();
    }
}

TEST_F(StatsFrameTest, PickerPanelF9ModifiesTheRowWhenOffered)
{
    PickerPanelSpec s = PickerPanelSpec::suppliers("RzPanel_Ghs");
    s.modifyCaption = "修改(F9)";
    s.modifyName = "btnGhsModi";
    Host h(s);
    QStringList modified;
    h.panel->setModify([&] { modified << h.panel->value("ghs_sn").toString(); });
    type(&h.window, "tghs", "索尼");
    QTest::keyClick(&h.window, Qt::Key_F9);
    click(h.panel, "btnGhsModi");
    EXPECT_EQ(modified, (QStringList{"100003", "100003"}));
    // Nothing on an empty list.
    type(&h.window, "tghs", "没有");
    QTest::keyClick(&h.window, Qt::Key_F9);
    EXPECT_EQ(modified.size(), 2);
}

namespace {

QuerySearchSpec cxSpec()
{
    QuerySearchSpec s;
    s.className = "TF_Test_Cx";
    s.confirmHandoff = &HandoffPayKind;
    s.period = false;
    s.combos = {warehouseSearchCombo("仓库："), QuerySearchCombo::fixed("comDj", "单据：", {"所有单据", "进货单", "退货单"}),
                salesmanSearchCombo("comUser", "经办人：", "所有业务员")};
    s.partnerLast = true;
    s.partnerLabel = "供货商：";
    s.partnerName = "tGhs";
    s.partnerPanel = PickerPanelSpec::suppliers("RzPanel_Ghs");
    s.partnerHandoff = &HandoffKey;
    s.checks = {{"chkA", "只看未结"}};
    s.okCaption = "确定(F5)";
    return s;
}

} // namespace

TEST_F(StatsFrameTest, AdvancedSearchProtocolConfirmedCancelledAndPartnerPickedThenEsc)
{
    db().execSql("insert into jxc_user (u_sn,u_name,u_cgpl,u_xspl,u_cg,u_xs,u_kc) values "
                 "('100002','张三',0,0,-1,-1,-1),('100003','',0,0,0,0,0)");
    QuerySearchDialog dlg(cxSpec());
    EXPECT_EQ(dlg.findChild<QObject*>("tdate1"), nullptr);

    // Confirmed: F5 sets HandoffPayKind; the choices are read afterwards.
    HandoffKey = "stale";
    ui->onDialog([](QDialog* d) {
        // The activation emptied the partner handed out last time and the box.
        EXPECT_EQ(HandoffKey, "");
        EXPECT_EQ(child<QLineEdit>(d, "tGhs")->text(), "");
        auto* user = child<QComboBox>(d, "comUser");
        EXPECT_EQ(user->itemText(0), "所有业务员");
        EXPECT_EQ(user->count(), 2); // the unnamed employee is left out
        user->setCurrentIndex(1);
        child<QComboBox>(d, "comDj")->setCurrentIndex(2);
        child<QComboBox>(d, "comCk")->setCurrentIndex(1);
        child<QCheckBox>(d, "chkA")->setChecked(true);
        QTest::keyClick(d, Qt::Key_F5);
        return d->result();
    });
    HandoffPayKind.clear();
    execModal(&dlg);
    EXPECT_EQ(HandoffPayKind, "1");
    EXPECT_EQ(dlg.chosenText("comUser"), "张三");
    EXPECT_EQ(dlg.chosenText("comDj"), "退货单");
    EXPECT_EQ(dlg.chosenKey("comCk"), "100001");
    EXPECT_TRUE(dlg.isChecked("chkA"));

    // Cancelled: nothing set; the fixed combo keeps its choice, the others start over.
    ui->onDialog([](QDialog* d) {
        EXPECT_EQ(child<QComboBox>(d, "comDj")->currentText(), "退货单");
        EXPECT_EQ(child<QComboBox>(d, "comUser")->currentText(), "所有业务员");
        click(d, "btnExit");
        return d->result();
    });
    HandoffPayKind.clear();
    execModal(&dlg);
    EXPECT_EQ(HandoffPayKind, "");

    // A partner picked in the inline panel counts at once, even when the dialog is then left.
    ui->onDialog([](QDialog* d) {
        type(d, "tGhs", "hncp");
        QTest::keyClick(child<QLineEdit>(d, "tGhs"), Qt::Key_F5); // the panel's F5 takes the row
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(child<QLineEdit>(d, "tGhs")->text(), "华纳唱片");
        QTest::keyClick(d, Qt::Key_Escape);                     // the panel is hidden: Esc leaves
        return d->result();
    });
    HandoffPayKind.clear();
    execModal(&dlg);
    EXPECT_EQ(HandoffPayKind, "");
    EXPECT_EQ(HandoffKey, "100002");
    EXPECT_EQ(dlg.partnerText(), "华纳唱片");
    EXPECT_FALSE(F_DataModule->query("Q_Ghsxx").isActive());
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(StatsFrameTest, ZoneAndTypeDialogGivesItsChoicesHoweverClosed)
{
    ZoneTypeDialog dlg(ZoneTypeSpec::customers("TF_Test_Kh"));
    for (const char* button : {"btnOK", "btnExit"}) {
        ui->onDialog([button](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), "高级查询");
            auto* dq = child<QComboBox>(d, "comDq");
            auto* lx = child<QComboBox>(d, "comLx");
            EXPECT_EQ(dq->currentText(), "所有地区");
            EXPECT_EQ(lx->currentText(), "所有类型");
            EXPECT_EQ(lx->itemText(1), "A级客户");
            dq->setCurrentIndex(2);
            lx->setCurrentIndex(3);
            click(d, button);
            return d->result();
        });
        execModal(&dlg);
        EXPECT_EQ(dlg.zone(), "地市区域") << button;
        EXPECT_EQ(dlg.type(), "C级客户") << button;
    }
    ui->onDialog([](QDialog* d) { return d->result(); });
    execModal(&dlg);
    EXPECT_EQ(dlg.zone(), "");
    EXPECT_EQ(dlg.type(), "");
}

TEST(MonthBox, GivesYearDashTwoDigitMonth)
{
    MonthBox m("nian1", "yue1");
    m.setMonth(2026, 3);
    EXPECT_EQ(m.monthText(), "2026-03");
    m.setMonth(1850, 13); // kept inside 1900..2100 and 1..12
    EXPECT_EQ(m.monthText(), "1900-12");
    EXPECT_EQ(m.findChild<QSpinBox*>("yue1")->maximum(), 12);
}
