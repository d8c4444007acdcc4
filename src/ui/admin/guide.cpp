/*
 * Runs the five-step first-use guide as the pages of one QStackedWidget, where the page index is
 * the step minus one. Step one either closes the guide for demo use or loads the stored company
 * data into step two. Step two stores that data, step three clears tables as the chosen radio
 * says, step four opens the basic-data windows, and step five opens the opening-stock or purchase
 * window. Every panel comes from stepPanel, with the step list, a top line and a footnote that
 * formShow fills by object name. formShow also enables each link, button and choice only when its
 * window is registered.
 */
#include "ui/admin/guide.h"

#include "logic/admin/system_settings.h"
#include "logic/core/datamodule.h"
#include "ui/widgets/keypreview.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"
#include "ui/widgets/windowregistry.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// One caption per step, in order. stepPanel lists all five and bolds the one whose position
// matches its step.
const char* const stepCaptions[] = {"第一步：使用方式", "第二步：单位信息", "第三步：清理数据", "第四步：基本信息",
                                    "第五步：建立库存"};

QString topLine()
{
    return QStringLiteral("欢迎使用Orvane进销存管理系统");
}

QString footnote()
{
    return QStringLiteral("注：本向导适用于刚接触Orvane软件的用户。目的在于为用户展现软件的设置及使用顺序。");
}

// Every radio joins the given group, which makes the radios within one step exclusive.
QRadioButton* guideRadio(const QString& caption, const QString& name, QWidget* parent, QButtonGroup* group)
{
    auto* r = new QRadioButton(caption, parent);
    r->setObjectName(name);
    group->addButton(r);
    return r;
}

} // namespace

TF_Guide::TF_Guide(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Guide"));
    setWindowTitle(QStringLiteral("使用向导"));
    pages = new QStackedWidget(this);
    pages->setObjectName(QStringLiteral("pages"));

    // Step one: how the program is used.
    {
        auto* content = new QWidget;
        auto* lay = new QVBoxLayout(content);
        auto* group = new QButtonGroup(content);
        rbDemo = guideRadio(QStringLiteral("我要使用软件自带的数据来熟悉它的功能"), QStringLiteral("rbDemo"), content, group);
        rbFormal = guideRadio(QStringLiteral("我要正式使用本系统，并进行系统初始化"), QStringLiteral("rbFormal"), content, group);
        lay->addWidget(rbDemo);
        lay->addWidget(rbFormal);
        btnOK1 = makeButton(QStringLiteral("确定"), QStringLiteral("btnOK1"), content);
        // The first button reads "确定" for demo use, which closes the guide, and "下一步" for formal
        // use, which goes on to step two.
        connect(rbDemo, &QRadioButton::toggled, this, [this](bool demo) {
            btnOK1->setText(demo ? QStringLiteral("确定") : QStringLiteral("下一步"));
        });
        connect(btnOK1, &QPushButton::clicked, this, &TF_Guide::step1OK);
        // Panels are added in step order, so page index i holds step i + 1; showStep and step()
        // rely on this.
        pages->addWidget(stepPanel(1, QStringLiteral("注：第一步，选择使用方式"), content, {btnOK1, cancelButton(1)}));
    }
    // Step two: the company data.
    {
        auto* content = new QWidget;
        auto* form = new QGridLayout(content);
        tName = addLabelledBox(form, 0, QStringLiteral("公司全名："), QStringLiteral("tName"), 32, content);
        tJc = addLabelledBox(form, 1, QStringLiteral("公司简称："), QStringLiteral("tJc"), 32, content);
        tTele = addLabelledBox(form, 2, QStringLiteral("联系电话："), QStringLiteral("tTele"), 32, content);
        tAddress = addLabelledBox(form, 3, QStringLiteral("联系地址："), QStringLiteral("tAddress"), 128, content);
        auto* prev = makeButton(QStringLiteral("上一步"), QStringLiteral("btnPrev2"), content);
        auto* next = makeButton(QStringLiteral("下一步"), QStringLiteral("btnNext2"), content);
        connect(prev, &QPushButton::clicked, this, [this] { showStep(1); });
        connect(next, &QPushButton::clicked, this, &TF_Guide::step2Next);
        pages->addWidget(stepPanel(2, QStringLiteral("注：第二步，填写用户信息(用户可以不填写)！"), content,
                                   {prev, next, cancelButton(2)}));
    }
    // Step three: clearing the database.
    {
        auto* content = new QWidget;
        auto* lay = new QVBoxLayout(content);
        auto* warning = new QLabel(QStringLiteral("提醒：此操作是危险操作，将会删除数据库中您所选中项对应的数据信息。"), content);
        warning->setWordWrap(true);
        lay->addWidget(warning);
        lblBackup = new QLabel(QStringLiteral("建议您在清理数据库之前，先<a href=\"backup\">对数据库进行备份</a>操作。"), content);
        lblBackup->setObjectName(QStringLiteral("lblBackup"));
        lblBackup->setTextFormat(Qt::RichText);
        lblBackup->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        // The link opens TF_Backup2 through the registry; formShow disables the label when that
        // window is not registered.
        connect(lblBackup, &QLabel::linkActivated, this,
                [] { WindowRegistry::instance().show(QStringLiteral("TF_Backup2")); });
        lay->addWidget(lblBackup);
        auto* group = new QButtonGroup(content);
        const char* const choices[] = {"我要清除所有数据，然后重新录入。仅保留admin用户，且密码设置为空。",
                                       "我准备保留商品基本信息(不包括库存信息)和操作员信息，其它的都清除。",
                                       "我需要保留供货商、客户、操作员、员工、仓库信息和会员信息，其它的都清除。",
                                       "跳出该步骤，不清除任何数据。"};
        // rbClean1 to rbClean3 map by position to the resets in step3Next; rbClean4 is the choice
        // to skip.
        for (int i = 0; i < 4; ++i) {
            auto* r = guideRadio(QString::fromUtf8(choices[i]), QStringLiteral("rbClean%1").arg(i + 1), content, group);
            cleanChoices << r;
            lay->addWidget(r);
        }
        // This is checked once, here; formShow does not reset it, so a later showing keeps the
        // choice last made.
        cleanChoices.first()->setChecked(true);
        auto* prev = makeButton(QStringLiteral("上一步"), QStringLiteral("btnPrev3"), content);
        auto* next = makeButton(QStringLiteral("下一步"), QStringLiteral("btnNext3"), content);
        connect(prev, &QPushButton::clicked, this, [this] { showStep(2); });
        connect(next, &QPushButton::clicked, this, &TF_Guide::step3Next);
        pages->addWidget(stepPanel(3, QStringLiteral("注：第三步，清除当前数据库中的数据！"), content,
                                   {prev, next, cancelButton(3)}));
    }
    // Step four: the basic data, each window opened as it is, without a rights check.
    {
        auto* content = new QWidget;
        auto* grid = new QGridLayout(content);
        const struct {
            const char* caption;
            const char* window;
        } buttons[] = {{"（1）设置操作员", "TF_Admin"},      {"（2）设置供货商信息", "TF_Ghsgl"},
                       {"（3）设置客户信息", "TF_Khgl"},     {"（4）设置仓库信息", "TF_Ckgl"},
                       {"（5）设置员工信息", "TF_User"},     {"（6）设置商品信息", "TF_Spxxgl"},
                       {"（7）系统参数设置", "TF_Xtcs"}};
        int i = 0;
        for (const auto& b : buttons) {
            auto* button = makeButton(QString::fromUtf8(b.caption), QStringLiteral("btnBasic%1").arg(i + 1), content);
            const QString window = QString::fromLatin1(b.window);
            // The window name is stored on the button so formShow can enable it by looking the
            // name up in the registry.
            button->setProperty("window", window);
            connect(button, &QPushButton::clicked, this, [window] { WindowRegistry::instance().show(window); });
            basicButtons << button;
            // Buttons go two per row; the seventh (i = 6) lands in row 3, column 0.
            grid->addWidget(button, i / 2, i % 2);
            ++i;
        }
        auto* prev = makeButton(QStringLiteral("上一步"), QStringLiteral("btnPrev4"), content);
        auto* next = makeButton(QStringLiteral("下一步"), QStringLiteral("btnNext4"), content);
        connect(prev, &QPushButton::clicked, this, [this] { showStep(3); });
        // Step four stores nothing itself, so its next button only moves on.
        connect(next, &QPushButton::clicked, this, [this] { showStep(5); });
        pages->addWidget(stepPanel(4, QStringLiteral("注：第四步，设置基础数据(请根据按钮上面的数字序号进行设置)！"), content,
                                   {prev, next, cancelButton(4)}));
    }
    // Step five: the first opening stock or purchase receipt.
    {
        auto* content = new QWidget;
        auto* lay = new QVBoxLayout(content);
        auto* group = new QButtonGroup(content);
        rbOpening = guideRadio(QStringLiteral("我已经有商品存货，对这些商品建立期初库存。"), QStringLiteral("rbOpening"), content,
                          group);
        rbPurchase = guideRadio(QStringLiteral("我有新的采购业务，进行商品采购开单操作。"), QStringLiteral("rbPurchase"), content,
                           group);
        // Purchase is the default choice, and formShow falls back to it when the opening-stock
        // window is not registered.
        rbPurchase->setChecked(true);
        lay->addWidget(rbOpening);
        lay->addWidget(rbPurchase);
        auto* prev = makeButton(QStringLiteral("上一步"), QStringLiteral("btnPrev5"), content);
        auto* done = makeButton(QStringLiteral("完成"), QStringLiteral("btnFinish"), content);
        connect(prev, &QPushButton::clicked, this, [this] { showStep(4); });
        connect(done, &QPushButton::clicked, this, &TF_Guide::finish);
        pages->addWidget(stepPanel(5, QString(), content, {prev, done, cancelButton(5)}));
    }

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(pages);
    new KeyPreview(this, [this](QKeyEvent* e) {
        if (e->key() != Qt::Key_Escape)
            return false;
        reject();
        return true;
    });
    resize(640, 420);
}

// Each step gets its own cancel button, named after its step, and every one of them rejects the
// guide.
QPushButton* TF_Guide::cancelButton(int step)
{
    auto* b = makeButton(QStringLiteral("取消(Esc)"), QStringLiteral("btnCancel%1").arg(step), this);
    connect(b, &QPushButton::clicked, this, &TF_Guide::reject);
    return b;
}

// Builds one page: the step list on the left; on the right a bold top line at 1.3 times the font
// size, the optional note, the content, a footnote and the buttons. The top and foot labels start
// empty and are named lblTop<step> and lblFoot<step> so formShow can fill them.
QWidget* TF_Guide::stepPanel(int step, const QString& note, QWidget* content, const QList<QPushButton*>& buttons)
{
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("Panel%1").arg(step));
    auto* row = new QHBoxLayout(panel);
    auto* list = new QVBoxLayout;
    for (int i = 0; i < 5; ++i) {
        auto* title = new QLabel(QString::fromUtf8(stepCaptions[i]), panel);
        if (i + 1 == step) {
            QFont bold = title->font();
            bold.setBold(true);
            title->setFont(bold);
        } else {
            title->setEnabled(false);
        }
        list->addWidget(title);
    }
    list->addStretch();
    row->addLayout(list);
    auto* right = new QVBoxLayout;
    auto* top = new QLabel(panel);
    top->setObjectName(QStringLiteral("lblTop%1").arg(step));
    QFont big = top->font();
    big.setPointSizeF(big.pointSizeF() * 1.3);
    big.setBold(true);
    top->setFont(big);
    right->addWidget(top);
    // Step five passes an empty note, so its page shows no note line.
    if (!note.isEmpty())
        right->addWidget(new QLabel(note, panel));
    right->addWidget(content, 1);
    auto* foot = new QLabel(panel);
    foot->setObjectName(QStringLiteral("lblFoot%1").arg(step));
    foot->setWordWrap(true);
    right->addWidget(foot);
    addButtonRow(right, buttons);
    row->addLayout(right, 1);
    return panel;
}

void TF_Guide::formShow()
{
    for (int i = 1; i <= 5; ++i) {
        // findChild depends on the names stepPanel gave these labels; if one is renamed there,
        // this lookup returns null.
        findChild<QLabel*>(QStringLiteral("lblTop%1").arg(i))->setText(topLine());
        findChild<QLabel*>(QStringLiteral("lblFoot%1").arg(i))->setText(footnote());
    }
    // Each showing restarts at step one with demo use chosen, and the first button's text is reset
    // to match.
    rbDemo->setChecked(true);
    btnOK1->setText(QStringLiteral("确定"));
    // A window not built yet cannot be opened from here.
    WindowRegistry& registry = WindowRegistry::instance();
    lblBackup->setEnabled(registry.has(QStringLiteral("TF_Backup2")));
    for (QPushButton* b : std::as_const(basicButtons))
        b->setEnabled(registry.has(b->property("window").toString()));
    // When TF_Qcjz is not registered, the opening-stock choice is disabled and purchase is chosen,
    // so finish opens TF_Cgjh.
    rbOpening->setEnabled(registry.has(QStringLiteral("TF_Qcjz")));
    if (!rbOpening->isEnabled())
        rbPurchase->setChecked(true);
    showStep(1);
}

int TF_Guide::step() const
{
    // Counts from 1, the inverse of showStep.
    return pages->currentIndex() + 1;
}

void TF_Guide::showStep(int step)
{
    pages->setCurrentIndex(step - 1);
}

void TF_Guide::step1OK()
{
    // Demo use closes the guide at once through accept.
    if (rbDemo->isChecked()) {
        accept();
        return;
    }
    CompanyData c;
    // If the settings cannot be read, the guide stays on step one with the company boxes
    // unchanged.
    if (!guarded([&] { c = readSystemSettings(F_DataModule->db()).company; }))
        return;
    tName->setText(c.name);
    tJc->setText(c.shortName);
    tTele->setText(c.tele);
    tAddress->setText(c.address);
    showStep(2);
}

void TF_Guide::step2Next()
{
    // Without a full name the guide stays on this step, without a word.
    if (tName->text().trimmed().isEmpty())
        return;
    // The company data is stored as typed, without trimming; only the full name is required.
    const CompanyData c{tName->text(), tJc->text(), tTele->text(), tAddress->text()};
    if (!guarded([&] { storeCompanyAsTyped(F_DataModule->db(), c); }))
        return;
    showStep(3);
}

void TF_Guide::step3Next()
{
    // Ordered like rbClean1 to rbClean3: with rbClean2 checked, i = 1 selects
    // AllButGoodsAndOperators.
    const GuideReset resets[] = {GuideReset::AllTables, GuideReset::AllButGoodsAndOperators,
                                 GuideReset::TransactionTables};
    for (int i = 0; i < 3; ++i) {
        if (!cleanChoices.at(i)->isChecked())
            continue;
        // Only the first checked choice is asked about. Declining or a failed reset keeps the
        // guide on step three.
        if (!askBeforeReplacing(QStringLiteral("您确定要进行数据清理操做吗？"), this))
            return;
        if (!guarded([&] { runGuideReset(*F_DataModule, resets[i]); }))
            return;
        showStep(4);
        return;
    }
    // Reached when none of the first three choices is checked, which means the skip choice; saying
    // no keeps step three.
    if (!askYesNo(QStringLiteral("您确定不清除任何数据，准备进行下一步吗？"), this))
        return;
    showStep(4);
}

void TF_Guide::finish()
{
    // Opens the chosen window before closing the guide.
    WindowRegistry::instance().show(rbOpening->isChecked() ? QStringLiteral("TF_Qcjz") : QStringLiteral("TF_Cgjh"));
    accept();
}
