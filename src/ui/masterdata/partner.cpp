/*
 * Builds the customer and supplier windows from one set of classes that take a PartnerKind: a
 * list, an add/modify dialog, and a copy dialog that copies a partner from the other side.
 * partnerUi holds each side's captions, registry class names and messages, and partnerColumns
 * supplies its table and column names, so the same code drives both sides. The list opens the add,
 * modify, copy and import windows through the window registry. When one of them returns a partner
 * code, the list reopens its query and moves to that row. The dialogs save through addPartner,
 * modifyPartner and copyPartner, then reopen the side's shared query so that views already showing
 * it see the change.
 */
#include "ui/masterdata/partner.h"

#include "logic/base/characters.h"

#include "logic/core/appstate.h"
#include "logic/core/textservice.h"
#include "ui/blocks/typingfilter.h"
#include "ui/masterdata/zone.h"
#include "ui/widgets/displayformat.h"
#include "ui/widgets/moneyedit.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/windowregistry.h"
#include "ui/widgets/widgets.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

// Upper bound on the note, counted with characterCount, that the edit dialog enforces while the
// user types or pastes.
constexpr int NoteLength = 255;
const QString ZoneWindow = QStringLiteral("TF_Zone");

// Each side has its own type list, while both sides share the Zone list.
PartnerListKind typeListKind(PartnerKind kind)
{
    return kind == PartnerKind::Customer ? PartnerListKind::CustomerType : PartnerListKind::SupplierType;
}

// The side's named shared query from the data module. The list, the refresh after saving and the
// copy dialog all reach this same object, so opening, closing or re-statementing it here affects
// each of them.
SharedQuery& sideQuery(PartnerKind kind)
{
    return F_DataModule->query(partnerColumns(kind).queryName);
}

// The add and copy dialogs append to the side's shared query, the modify changes a row of
// it: an open query is reopened on its statement so that whoever shows it sees the change.
void refreshSideQuery(PartnerKind kind)
{
    SharedQuery& q = sideQuery(kind);
    // A query that is not active is left closed here. Only views that already show it need the
    // reopen.
    if (q.isActive())
        q.reopen();
}

} // namespace

// ---------------------------------------------------------------------------

const PartnerUi& partnerUi(PartnerKind kind)
{
    // Each side's table is built once, on first call, by an immediately invoked lambda. As
    // function-local statics, the returned references stay valid for the rest of the program.
    static const PartnerUi customers = [] {
        PartnerUi u;
        u.kind = PartnerKind::Customer;
        u.listClass = QStringLiteral("TF_Khgl");
        u.listCaption = QStringLiteral("客户信息");
        u.addClass = QStringLiteral("TF_Khgl_Add");
        u.addCaption = QStringLiteral("增加客户");
        u.modiClass = QStringLiteral("TF_Khgl_Modi");
        u.modiCaption = QStringLiteral("修改客户");
        u.searchClass = QStringLiteral("TF_Khgl_Search");
        u.searchCaption = QStringLiteral("客户查找");
        u.copyClass = QStringLiteral("TF_Khgl_Copy");
        u.copyCaption = QStringLiteral("复制供货商信息到客户资料");
        u.importClass = QStringLiteral("TF_Khgl_Import");
        u.typeClass = QStringLiteral("TF_Khgl_Type");
        u.addTag = QStringLiteral("khgl_add");
        u.modiTag = QStringLiteral("khgl_modi");
        u.searchLabel = QStringLiteral("请输入客户的相关信息进行查询：");
        u.forbidHint = QStringLiteral("(被“禁用”的客户，做销售操作时将不再显示)");
        u.nameCaption = QStringLiteral("客户名称");
        u.typeCaption = QStringLiteral("客户类型");
        u.amountCaption = QStringLiteral("我方应收金额");
        u.amountField = QStringLiteral("kh_lwje");
        u.defaultCaption = QStringLiteral("默认客户");
        u.footerCaption = QStringLiteral("合计：");
        u.usageMessage = QStringLiteral("该客户已发生过业务，不能删除！");
        u.seedMessage = QStringLiteral("该客户为系统内置客户，不能删除！");
        u.confirmText = QStringLiteral("您确定要删除当前客户吗！");
        u.reportName = QStringLiteral("khxx");
        u.reportTitle = QStringLiteral("客户信息");
        u.nameLabel = QStringLiteral("客户名称：");
        u.typeLabel = QStringLiteral("客户类型：");
        u.amountLabel = QStringLiteral("期初应收：");
        u.addHint = QStringLiteral("(期初应收:新增此客户时,此客户目前欠我方的货款金额.)");
        // The customer modify dialog shows the add hint. Suppliers set no modiHint, and
        // TF_PartnerEdit adds the hint label only when the chosen hint is non-empty.
        u.modiHint = u.addHint;
        u.nameMissing = QStringLiteral("客户名称必须填写！");
        u.nameExists = QStringLiteral("客户已经存在！");
        u.copyLabel = QStringLiteral("输入供货商信息查找：");
        return u;
    }();
    static const PartnerUi suppliers = [] {
        PartnerUi u;
        u.kind = PartnerKind::Supplier;
        u.listClass = QStringLiteral("TF_Ghsgl");
        u.listCaption = QStringLiteral("供货商信息");
        u.addClass = QStringLiteral("TF_Ghsgl_Add");
        u.addCaption = QStringLiteral("添加供货商");
        u.modiClass = QStringLiteral("TF_Ghsgl_Modi");
        u.modiCaption = QStringLiteral("修改供货商");
        u.searchClass = QStringLiteral("TF_Ghsgl_Search");
        u.searchCaption = QStringLiteral("供货商查找");
        u.copyClass = QStringLiteral("TF_Ghsgl_Copy");
        u.copyCaption = QStringLiteral("复制客户资料到供货商信息");
        u.importClass = QStringLiteral("TF_Ghsgl_Import");
        u.typeClass = QStringLiteral("TF_Ghsgl_Type");
        u.addTag = QStringLiteral("ghsgl_add");
        u.modiTag = QStringLiteral("ghsgl_modi");
        u.searchLabel = QStringLiteral("请输入供货商的相关信息进行查询：");
        u.forbidHint = QStringLiteral("(被“禁用”的供货商，做采购操作时将不再显示)");
        u.nameCaption = QStringLiteral("供货商名称");
        u.typeCaption = QStringLiteral("供货商类型");
        u.amountCaption = QStringLiteral("我方应付金额");
        // The supplier list and the supplier edit dialog both call refreshSupplierPayableCopies
        // before reading supplier rows that carry this amount column.
        u.amountField = QStringLiteral("ghs_lwje2");
        u.defaultCaption = QStringLiteral("默认供货商");
        u.footerCaption = QStringLiteral("合计：  ");
        // Only the supplier list sets fillWidth, which goes into MasterListSpec::fillWidth.
        u.fillWidth = true;
        u.usageMessage = QStringLiteral("该供货商已发生过业务，不能删除！");
        u.seedMessage = QStringLiteral("该供货商为系统内置供货商，不能删除！");
        u.confirmText = QStringLiteral("您确定要删除当前供货商吗！");
        u.reportName = QStringLiteral("ghsxx");
        u.reportTitle = QStringLiteral("供货商信息");
        u.nameLabel = QStringLiteral("供货商名称：");
        u.typeLabel = QStringLiteral("供货商类型：");
        u.amountLabel = QStringLiteral("期初应付：");
        u.addHint = QStringLiteral("(期初应付:新增此供应商时,我方目前欠此供应商的货款金额.)");
        u.nameMissing = QStringLiteral("供货商名称必须填写！");
        u.nameExists = QStringLiteral("供货商已经存在！");
        u.copyLabel = QStringLiteral("输入客户信息查找：");
        return u;
    }();
    return kind == PartnerKind::Customer ? customers : suppliers;
}

// --- For other windows -----------------------------------------------------------

QString showPartnerAdd(PartnerKind kind)
{
    // When the registry gives back no dialog, the result is an empty code, the same as a cancelled
    // dialog. Callers therefore only test for emptiness.
    auto* dlg = WindowRegistry::instance().get<TF_PartnerEdit>(partnerUi(kind).addClass);
    if (!dlg)
        return {};
    // saveValue stores the saved partner's code before it accepts, so partnerCode is read only on
    // acceptance.
    return execModal(dlg) == QDialog::Accepted ? dlg->partnerCode() : QString();
}

QString showPartnerModify(PartnerKind kind, const QString& code)
{
    const PartnerColumns& c = partnerColumns(kind);
    bool known = false;
    runGuarded([&] {
        // An empty code short-circuits before any query runs. The row must exist in the side's
        // table under its code column before the dialog is opened.
        known = !code.isEmpty() &&
                F_DataModule->db().exists(QStringLiteral("select 1 from ") + c.table + QStringLiteral(" where ") +
                                              c.code + QStringLiteral("=?"),
                                          {code});
    });
    // An unknown or empty code opens nothing and returns an empty string, like a cancel.
    if (!known)
        return {};
    auto* dlg = WindowRegistry::instance().get<TF_PartnerEdit>(partnerUi(kind).modiClass);
    if (!dlg)
        return {};
    // Set before execModal because loadPartner selects the row to edit by code_.
    dlg->setPartner(code);
    return execModal(dlg) == QDialog::Accepted ? dlg->partnerCode() : QString();
}

QString showPartnerCopy(PartnerKind target)
{
    // target is the side that receives the copy. The dialog lists partners of the other side.
    auto* dlg = WindowRegistry::instance().get<TF_PartnerCopy>(partnerUi(target).copyClass);
    if (!dlg)
        return {};
    return execModal(dlg) == QDialog::Accepted ? dlg->copiedCode() : QString();
}

GridFilter partnerSearchFilter(const QStringList& fields, const QString& typed)
{
    // Only the first key becomes the condition's value, and the remaining keys ride along as extra
    // values on the same condition. If no keys come back, for example from blank text, the filter
    // has no conditions.
    const QStringList keys = partnerSearchKeys(typed);
    GridFilter f;
    if (!keys.isEmpty())
        f.conditions.append({fields, keys.first(), GridFilter::Op::Contains, keys.mid(1)});
    return f;
}

// --- The list --------------------------------------------------------------------------

TF_PartnerList::TF_PartnerList(PartnerKind kind, QWidget* parent)
    : TF_MasterList(parent)
    , ui_(partnerUi(kind))
{
    const PartnerColumns& c = partnerColumns(kind);
    MasterListSpec s;
    s.className = ui_.listClass;
    s.caption = ui_.listCaption;
    s.queryName = c.queryName;
    // Rows come in id order.
    s.statement = QStringLiteral("select * from ") + c.table + QStringLiteral(" order by id");
    if (kind == PartnerKind::Supplier)
        s.beforeOpen = [](Database& db) { refreshSupplierPayableCopies(db); };
    s.columns = {GridColumn::text(c.name, ui_.nameCaption),
                 GridColumn::text(c.col("lxr"), QStringLiteral("联系人")),
                 GridColumn::text(c.col("tele"), QStringLiteral("联系电话")),
                 GridColumn::text(c.typeName, ui_.typeCaption),
                 GridColumn::text(QStringLiteral("z_name"), QStringLiteral("所属地区")),
                 GridColumn::amount(ui_.amountField, ui_.amountCaption),
                 GridColumn::text(c.col("address"), QStringLiteral("联系地址")),
                 GridColumn::check(c.col("default"), ui_.defaultCaption),
                 GridColumn::check(c.col("forbid"), QStringLiteral("禁用")),
                 GridColumn::text(c.col("note"), QStringLiteral("备注"))};
    // The footer shows the caption and the row count under the name column.
    s.footer = {FooterCell::captionCount(c.name, ui_.footerCaption)};
    s.fillWidth = ui_.fillWidth;

    // Quick search (F2): code, name, short code, contact, phone and address, in memory.
    const QStringList quickFields{c.code, c.name, c.col("jm"), c.col("lxr"), c.col("tele"), c.col("address")};
    s.quick.fields = quickFields;
    // The lambda captures the field list by value, so it stays usable after the constructor
    // returns.
    s.quick.filter = [quickFields](const QString& text) { return partnerSearchFilter(quickFields, text); };
    s.quick.label = ui_.searchLabel;
    s.quick.boxName = QStringLiteral("tkey");
    s.quick.buttonName = QStringLiteral("btnSearch2");

    // Advanced search: name, contact, phone, address, all that are filled in.
    const QStringList boxFields{c.name, c.col("lxr"), c.col("tele"), c.col("address")};
    s.advanced.className = ui_.searchClass;
    s.advanced.caption = ui_.searchCaption;
    // Each box gives an object name, label, maximum length and the fields it searches. The lengths
    // 64, 16, 32 and 64 match the edit dialog's limits on the same fields.
    s.advanced.boxes = {{QStringLiteral("tname"), ui_.nameLabel, 64, {c.name}},
                        {QStringLiteral("tlxr"), QStringLiteral("联系人："), 16, {c.col("lxr")}},
                        {QStringLiteral("ttele"), QStringLiteral("联系电话："), 32, {c.col("tele")}},
                        {QStringLiteral("taddress"), QStringLiteral("联系地址："), 64, {c.col("address")}}};
    s.advanced.combine = GridFilter::Combine::And;
    // Box i searches boxFields[i], matched by position. values.value(i) returns an empty string
    // for a missing entry, so blank boxes add nothing. With And, a name key "张" plus a phone key
    // "138" keeps only rows that match both.
    s.advanced.filter = [boxFields](const QStringList& values) {
        GridFilter f;
        f.combine = GridFilter::Combine::And;
        for (int i = 0; i < boxFields.size(); ++i) {
            const QStringList keys = partnerSearchKeys(values.value(i));
            if (!keys.isEmpty())
                f.conditions.append({{boxFields.at(i)}, keys.first(), GridFilter::Op::Contains, keys.mid(1)});
        }
        return f;
    };

    s.buttons = {ListButton::of(ListCommand::Add, {}, QStringLiteral("btn_Add")),
                 ListButton::of(ListCommand::Modify, {}, QStringLiteral("btn_Modi")),
                 ListButton::of(ListCommand::Delete, {}, QStringLiteral("btn_Dele")),
                 ListButton::of(ListCommand::Exit, {}, QStringLiteral("btn_Exit")),
                 ListButton::of(ListCommand::Print, {}, QStringLiteral("btn_Prin")),
                 ListButton::of(ListCommand::Import, {}, QStringLiteral("btn_Import")),
                 ListButton::of(ListCommand::Search, {}, QStringLiteral("btn_Search")),
                 ListButton::custom(QStringLiteral("复制"), QStringLiteral("btn_Copy"), [this] { btnCopyClick(); }),
                 ListButton::of(ListCommand::Export, {}, QStringLiteral("btn_Export"))};
    s.menu = {MenuEntry::of(ListCommand::Add, QStringLiteral("增加(&T)"), QStringLiteral("btnRAdd")),
              MenuEntry::of(ListCommand::Modify, QStringLiteral("修改(&U)"), QStringLiteral("btnRModi")),
              MenuEntry::of(ListCommand::Delete, QStringLiteral("删除(&V)"), QStringLiteral("btnRDel")),
              MenuEntry::custom(QStringLiteral("禁用(&W)"), QStringLiteral("btnRForbid"), [this] { btnRForbidClick(); },
                                true),
              MenuEntry::separator(),
              MenuEntry::of(ListCommand::Search, QStringLiteral("查找(&X)"), QStringLiteral("btnRSearch")),
              MenuEntry::of(ListCommand::All, QStringLiteral("全部(&Y)"), QStringLiteral("btnRAll")),
              MenuEntry::of(ListCommand::Print, QStringLiteral("打印(&Z)"), QStringLiteral("btnRPrin"))};

    // Delete: business, then the seed partner, then the question.
    s.remove.order = {DeleteStep::Usage, DeleteStep::Seed, DeleteStep::Confirm};
    s.remove.keyField = c.code;
    // Each table and column named by partnerBusinessTables becomes a usage check against the
    // partner's code, the first step of the delete order above.
    for (const UsageRef& u : partnerBusinessTables(kind))
        s.remove.usage.append({u.table, u.column, {}});
    s.remove.usageMessage = ui_.usageMessage;
    s.remove.seedMessage = ui_.seedMessage;
    s.remove.confirmText = ui_.confirmText;
    s.remove.run = [kind](Database& db, const QString& code) {
        deletePartner(db, kind, code);
        // The delete reports nothing back, so an empty string is returned.
        return QString();
    };

    s.print = {ui_.reportName, ui_.reportTitle, QStringLiteral("打印日期："),
               {GridColumn::text(c.name, ui_.nameCaption), GridColumn::text(c.col("lxr"), QStringLiteral("联系人")),
                GridColumn::text(c.col("tele"), QStringLiteral("联系电话")),
                GridColumn::text(c.col("address"), QStringLiteral("联系地址")),
                GridColumn::text(c.col("note"), QStringLiteral("备注"))}};
    s.size = QSize(900, 520);
    build(s);

    searchLine()->addWidget(new QLabel(ui_.forbidHint, this));
    // Found by the object name given in the menu spec. If it is not found, forbid_ stays null and
    // both forbid handlers do nothing.
    forbid_ = popupMenu()->findChild<QAction*>(QStringLiteral("btnRForbid"));
}

void TF_PartnerList::shown()
{
    // The Import button is enabled only when the side's import window is registered.
    if (QPushButton* b = button(ListCommand::Import))
        b->setEnabled(WindowRegistry::instance().has(ui_.importClass));
}

void TF_PartnerList::reopenOn(const QString& code)
{
    // locate returns a negative row when the code is absent, for example an empty code. The
    // current row is then left to the reopened query.
    guarded([this] { query().reopen(); });
    const int row = query().locate(partnerColumns(kind()).code, code);
    if (row >= 0)
        grid()->setCurrentRow(row);
}

void TF_PartnerList::addRow()
{
    // An empty code, from a cancel or from no dialog, skips the reopen.
    const QString code = showPartnerAdd(kind());
    if (!code.isEmpty())
        reopenOn(code);
}

void TF_PartnerList::modifyRow(int row)
{
    const QString code = grid()->value(row, partnerColumns(kind()).code).toString();
    // The result is ignored. The list reopens on the same code either way, which keeps the edited
    // row current.
    showPartnerModify(kind(), code);
    reopenOn(code);
}

void TF_PartnerList::importRows()
{
    // A negative result from show skips the reopen. Otherwise the list reopens and stays on the
    // row that was current, found again by its code.
    if (WindowRegistry::instance().show(ui_.importClass) < 0)
        return;
    reopenOn(grid()->currentValue(partnerColumns(kind()).code).toString());
}

void TF_PartnerList::btnCopyClick()
{
    const QString code = showPartnerCopy(kind());
    if (!code.isEmpty())
        reopenOn(code);
}

void TF_PartnerList::aboutToShowMenu()
{
    // With no rows there is nothing to reflect, so the tick keeps its last state.
    if (forbid_ && grid()->rowCount() > 0)
        forbid_->setChecked(bitIsSet(grid()->currentValue(partnerColumns(kind()).col("forbid"))));
}

void TF_PartnerList::btnRForbidClick()
{
    if (!forbid_ || grid()->rowCount() == 0)
        return;
    const QString code = grid()->currentValue(partnerColumns(kind()).code).toString();
    // Read as the wanted new state of the current row's forbid flag.
    const bool forbidden = forbid_->isChecked();
    // The reopen happens only when the update succeeded, so a failure leaves the grid as it was.
    if (guarded([&] { setPartnerForbidden(F_DataModule->db(), kind(), code, forbidden); }))
        reopenOn(code);
}

// --- The add and modify dialogs -------------------------------------------------------

TF_PartnerEdit::TF_PartnerEdit(PartnerKind kind, Mode mode, QWidget* parent)
    : TFDialog(parent)
    , ui_(partnerUi(kind))
    , mode_(mode)
{
    const bool adding = mode == Mode::Add;
    // The object name equals the registry class name for the mode, e.g. TF_Khgl_Add for adding a
    // customer.
    setObjectName(adding ? ui_.addClass : ui_.modiClass);
    setWindowTitle(adding ? ui_.addCaption : ui_.modiCaption);

    auto* root = new QVBoxLayout(this);
    auto* form = new QGridLayout;
    auto label = [this](const QString& text) { return new QLabel(text, this); };
    auto box = [this](const QString& name, int maxLength) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        setCharacterLimit(e, maxLength);
        return e;
    };
    auto comboLine = [this](QComboBox*& combo, const QString& comboName, const QString& buttonName) {
        auto* line = new QHBoxLayout;
        combo = new QComboBox(this);
        combo->setObjectName(comboName);
        combo->setEditable(false);
        line->addWidget(combo, 1);
        // The "..." button gets buttonName so that it can be found with findChild and connected
        // below.
        line->addWidget(makeButton(QStringLiteral("..."), buttonName, this));
        return line;
    };

    tname_ = box(QStringLiteral("tname"), 64);
    form->addWidget(label(ui_.nameLabel), 0, 0);
    form->addWidget(tname_, 0, 1, 1, 3);
    form->addWidget(label(ui_.typeLabel), 1, 0);
    form->addLayout(comboLine(comType_, QStringLiteral("comType"), QStringLiteral("btnType")), 1, 1);
    form->addWidget(label(QStringLiteral("所属地区：")), 1, 2);
    form->addLayout(comboLine(comZone_, QStringLiteral("comZone"), QStringLiteral("btnZone")), 1, 3);
    tlxr_ = box(QStringLiteral("tlxr"), 16);
    ttele_ = box(QStringLiteral("ttele"), 32);
    form->addWidget(label(QStringLiteral("联系人：")), 2, 0);
    form->addWidget(tlxr_, 2, 1);
    form->addWidget(label(QStringLiteral("联系电话：")), 2, 2);
    form->addWidget(ttele_, 2, 3);
    tlwje_ = new MoneyEdit(2, 10, fmt::AmountDoc, this);
    tlwje_->setObjectName(QStringLiteral("tlwje"));
    form->addWidget(label(ui_.amountLabel), 3, 0);
    form->addWidget(tlwje_, 3, 1);
    const QString hint = adding ? ui_.addHint : ui_.modiHint;
    if (!hint.isEmpty())
        form->addWidget(label(hint), 3, 2, 1, 2);
    taddress_ = box(QStringLiteral("taddress"), 64);
    form->addWidget(label(QStringLiteral("联系地址：")), 4, 0);
    form->addWidget(taddress_, 4, 1, 1, 3);
    tnote_ = new QPlainTextEdit(this);
    tnote_->setObjectName(QStringLiteral("tnote"));
    // Tab moves focus out of the note instead of inserting a tab character.
    tnote_->setTabChangesFocus(true);
    tnote_->setMaximumHeight(80);
    form->addWidget(label(QStringLiteral("备        注：")), 5, 0, Qt::AlignTop);
    form->addWidget(tnote_, 5, 1, 1, 3);
    cbDefault_ = new QCheckBox(ui_.defaultCaption, this);
    cbDefault_->setObjectName(QStringLiteral("cbDefault"));
    cbForbid_ = new QCheckBox(QStringLiteral("禁用"), this);
    cbForbid_->setObjectName(QStringLiteral("cbForbid"));
    auto* flags = new QHBoxLayout;
    flags->addWidget(cbDefault_);
    flags->addWidget(cbForbid_);
    flags->addStretch();
    form->addLayout(flags, 6, 1, 1, 3);
    root->addLayout(form);

    btnOK_ = makeButton(QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), this);
    auto* btnCancel = makeButton(QStringLiteral("取消(Esc)"), QStringLiteral("btnCancel"), this);
    addButtonRow(root, {btnOK_, btnCancel});

    connect(btnOK_, &QPushButton::clicked, this, [this] { saveValue(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The lookup relies on comboLine having named the buttons btnType and btnZone.
    connect(findChild<QPushButton*>(QStringLiteral("btnType")), &QPushButton::clicked, this,
            [this] { btnTypeClick(); });
    connect(findChild<QPushButton*>(QStringLiteral("btnZone")), &QPushButton::clicked, this,
            [this] { btnZoneClick(); });
    // The rich-text note holds at most 255 characters.
    connect(tnote_, &QPlainTextEdit::textChanged, this, [this] {
        // Within the limit nothing changes. Pasting 300 characters cuts the note to 255.
        const QString text = tnote_->toPlainText();
        if (characterCount(text) <= NoteLength)
            return;
        // The blocker keeps setPlainText from re-entering this handler.
        const QSignalBlocker block(tnote_);
        tnote_->setPlainText(cutToCharacters(text, NoteLength));
        // setPlainText moves the cursor to the start, so it is put back at the end where typing
        // continues.
        tnote_->moveCursor(QTextCursor::End);
    });

    // The type and region lists hand their choice back into these combos.
    const QString tag = adding ? ui_.addTag : ui_.modiTag;
    // The combos are registered under the same tag that showList puts in HandoffCaller while the
    // type or region list is open. That tag is how the list knows which combo takes its choice.
    registerPartnerListCombo(typeListKind(kind), tag, comType_);
    registerPartnerListCombo(PartnerListKind::Zone, tag, comZone_);
    // The dialog's save key runs the same saveValue as the OK button.
    setSaveKey([this] { saveValue(); });
}

void TF_PartnerEdit::fillCombos()
{
    // Refilled with no preselected entry. loadPartner picks the stored names afterwards.
    refillPartnerListCombo(comType_, typeListKind(kind()), QString());
    refillPartnerListCombo(comZone_, PartnerListKind::Zone, QString());
}

void TF_PartnerEdit::formShow()
{
    // Every field and enabled state is reset on each show, so nothing from an earlier use carries
    // over. That includes a lock set by loadPartner.
    locked_ = false;
    tname_->setEnabled(true);
    tlwje_->setEnabled(true);
    btnOK_->setEnabled(true);
    tname_->clear();
    tlxr_->clear();
    ttele_->clear();
    taddress_->clear();
    tnote_->clear();
    tlwje_->setValue(Money());
    cbDefault_->setChecked(false);
    cbForbid_->setChecked(false);
    // Modify keeps the code set by setPartner, while Add starts without one.
    if (mode_ == Mode::Add)
        code_.clear();
    guarded([this] {
        // The combos are filled before loadPartner so that findText can find the stored type and
        // region names.
        fillCombos();
        if (mode_ == Mode::Modify)
            loadPartner();
    });
    tname_->setFocus();
}

void TF_PartnerEdit::loadPartner()
{
    Database& db = F_DataModule->db();
    const PartnerColumns& c = partnerColumns(kind());
    if (kind() == PartnerKind::Supplier)
        refreshSupplierPayableCopies(db);
    const QList<QVariantMap> rows = db.selectRows(
        QStringLiteral("select * from ") + c.table + QStringLiteral(" where ") + c.code + QStringLiteral("=?"),
        {code_});
    if (rows.isEmpty()) {
        // No partner to edit: nothing can be saved.
        locked_ = true;
        tname_->setEnabled(false);
        tlwje_->setEnabled(false);
        btnOK_->setEnabled(false);
        return;
    }
    const QVariantMap& r = rows.first();
    tname_->setText(r.value(c.name).toString());
    tlxr_->setText(r.value(c.col("lxr")).toString());
    ttele_->setText(r.value(c.col("tele")).toString());
    taddress_->setText(r.value(c.col("address")).toString());
    tnote_->setPlainText(r.value(c.col("note")).toString());
    tlwje_->setValue(Money::fromVariant(r.value(ui_.amountField)));
    // A name missing from the list gives findText -1, which leaves the combo with no selection.
    comType_->setCurrentIndex(comType_->findText(r.value(c.typeName).toString(), Qt::MatchExactly));
    comZone_->setCurrentIndex(comZone_->findText(r.value(QStringLiteral("z_name")).toString(), Qt::MatchExactly));
    cbDefault_->setChecked(bitIsSet(r.value(c.col("default"))));
    cbForbid_->setChecked(bitIsSet(r.value(c.col("forbid"))));
    // partnerOpeningLocked decides only whether the name and opening amount can be changed. The
    // other fields stay editable.
    locked_ = partnerOpeningLocked(db, kind(), code_);
    tname_->setEnabled(!locked_);
    tlwje_->setEnabled(!locked_);
}


PartnerEntry TF_PartnerEdit::entry() const
{
    PartnerEntry e;
    e.name = tname_->text();
    e.contact = tlxr_->text();
    e.phone = ttele_->text();
    e.address = taddress_->text();
    e.note = tnote_->toPlainText();
    // The combos hand over display names, not ids.
    e.typeName = comType_->currentText();
    e.zoneName = comZone_->currentText();
    e.opening = tlwje_->value();
    e.isDefault = cbDefault_->isChecked();
    e.forbidden = cbForbid_->isChecked();
    return e;
}

void TF_PartnerEdit::saveValue()
{
    // A disabled OK means no partner was loaded. This guard also stops the save key.
    if (!btnOK_->isEnabled())
        return;
    // A blank or all-space name stops the save before any database work. The save functions can
    // still report NameMissing themselves.
    if (tname_->text().trimmed().isEmpty()) {
        showInfo(ui_.nameMissing, this);
        return;
    }
    PartnerSaveResult result;
    const PartnerEntry values = entry();
    const bool ok = guarded([&] {
        Database& db = F_DataModule->db();
        result = mode_ == Mode::Add ? addPartner(db, kind(), values) : modifyPartner(db, kind(), code_, values);
    });
    // If the guarded save did not complete, the dialog stays open with its values.
    if (!ok)
        return;
    switch (result.status) {
    case PartnerSaveStatus::NameMissing:
        showInfo(ui_.nameMissing, this);
        return;
    case PartnerSaveStatus::NameExists:
        showInfo(ui_.nameExists, this);
        return;
    case PartnerSaveStatus::NotFound:
        // The partner to modify was not found, so the dialog closes as cancelled.
        reject();
        return;
    case PartnerSaveStatus::Saved:
        break;
    }
    // Kept for partnerCode, which callers read after acceptance.
    code_ = result.code;
    guarded([this] { refreshSideQuery(kind()); });
    // Only a newly added customer sets HandoffDocKind.
    if (mode_ == Mode::Add && kind() == PartnerKind::Customer)
        HandoffDocKind = QStringLiteral("xs9");
    accept();
}

void TF_PartnerEdit::showList(const QString& className)
{
    // HandoffCaller holds this dialog's tag only while show runs and is cleared when it returns.
    // That way the list hands its choice back only to these combos.
    HandoffCaller = mode_ == Mode::Add ? ui_.addTag : ui_.modiTag;
    WindowRegistry::instance().show(className);
    HandoffCaller.clear();
}

void TF_PartnerEdit::btnTypeClick()
{
    showList(ui_.typeClass);
}

void TF_PartnerEdit::btnZoneClick()
{
    showList(ZoneWindow);
}

// --- The copy dialog ---------------------------------------------------------------------

TF_PartnerCopy::TF_PartnerCopy(PartnerKind target, QWidget* parent)
    : TFDialog(parent)
    , target_(target)
    , ui_(partnerUi(target))
{
    // The grid shows the source side's columns and captions, so su and sc describe the other side,
    // not target.
    const PartnerUi& su = partnerUi(otherSide(target));
    const PartnerColumns& sc = partnerColumns(otherSide(target));
    setObjectName(ui_.copyClass);
    setWindowTitle(ui_.copyCaption);
    resize(760, 460);

    auto* root = new QVBoxLayout(this);
    auto* line = new QHBoxLayout;
    line->addWidget(new QLabel(ui_.copyLabel, this));
    tkey_ = new QLineEdit(this);
    tkey_->setObjectName(QStringLiteral("tkey"));
    installTypingFilter(tkey_);
    line->addWidget(tkey_, 1);
    root->addLayout(line);

    grid_ = new TFGrid(this);
    grid_->setObjectName(QStringLiteral("cxGrid"));
    grid_->setColumns({GridColumn::text(sc.name, su.nameCaption),
                       GridColumn::text(sc.col("lxr"), QStringLiteral("联系人")),
                       GridColumn::text(sc.col("tele"), QStringLiteral("联系电话")),
                       GridColumn::text(sc.col("address"), QStringLiteral("联系地址")),
                       GridColumn::text(sc.typeName, su.typeCaption),
                       GridColumn::text(QStringLiteral("z_name"), QStringLiteral("所属地区"))});
    // The grid reads the other side's shared query directly.
    grid_->setModel(&sourceQuery());
    root->addWidget(grid_, 1);

    auto* ok = makeButton(QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), this);
    auto* exit = makeButton(QStringLiteral("退出(Esc)"), QStringLiteral("btnExit"), this);
    addButtonRow(root, {ok, exit});

    // Typed text filters on the source side's short code, name, contact and phone.
    const QStringList filterFields{sc.col("jm"), sc.name, sc.col("lxr"), sc.col("tele")};
    connect(tkey_, &QLineEdit::textChanged, this,
            [this, filterFields](const QString& text) { grid_->setFilter(partnerSearchFilter(filterFields, text)); });
    // A double-click copies the clicked row, like the OK button.
    connect(grid_, &TFGrid::rowDoubleClicked, this, [this] { saveValue(); });
    connect(ok, &QPushButton::clicked, this, [this] { saveValue(); });
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    setSaveKey([this] { saveValue(); });
}

SharedQuery& TF_PartnerCopy::sourceQuery() const
{
    return sideQuery(otherSide(target_));
}

void TF_PartnerCopy::formShow()
{
    code_.clear();
    tkey_->clear();
    guarded([this] {
        if (target_ == PartnerKind::Customer) {
            // The suppliers of the statement last set on the shared query: those not forbidden
            // until the supplier list has been opened, all of them afterwards.
            sourceQuery().close();
            sourceQuery().open();
        } else {
            // Copying to suppliers sets a new statement on the customer query that skips forbidden
            // customers. That statement stays on the shared query until something sets another.
            sourceQuery().openQuery(QStringLiteral("select * from jxc_khxx where kh_forbid=0 order by id"));
        }
    });
    tkey_->setFocus();
}

void TF_PartnerCopy::hideEvent(QHideEvent* event)
{
    TFDialog::hideEvent(event);
    // The shared query is closed only when the program hides the dialog, not on a spontaneous hide
    // from the window system. The F_DataModule check avoids touching the query when no data module
    // exists.
    if (!event->spontaneous() && F_DataModule)
        sourceQuery().close();
}


void TF_PartnerCopy::saveValue()
{
    // An empty grid has nothing to copy, so the dialog closes as cancelled.
    if (grid_->rowCount() == 0) {
        reject();
        return;
    }
    // The source is the current row's code on the other side.
    const QString source = grid_->currentValue(partnerColumns(otherSide(target_)).code).toString();
    PartnerSaveResult result;
    if (!guarded([&] { result = copyPartner(F_DataModule->db(), target_, source); }))
        return;
    // A name clash keeps the dialog open so that another row can be picked.
    if (result.status == PartnerSaveStatus::NameExists) {
        showInfo(ui_.nameExists, this);
        return;
    }
    // Any other unsaved outcome closes the dialog as cancelled.
    if (!result.saved()) {
        reject();
        return;
    }
    code_ = result.code;
    // The target side's query is refreshed, since the new partner was added there.
    guarded([this] { refreshSideQuery(target_); });
    accept();
}
