/*
 * Builds a borderless list dialog that picks a supplier or a customer from `spec.kind` and hands
 * the chosen name back through `spec.channel`. The constructor fills one MasterListSpec and passes
 * it to `build`; `shown` opens the matching query each time the dialog appears. Confirm (F5, the
 * button or a double-click) sends the row's name field, while Modify (F9 or its button) opens the
 * partner's editor by its code. `partnerQuerySearchSpec` builds the search dialog that this picker
 * serves.
 */
#include "ui/trade/searchpicker.h"

#include "logic/core/lookups.h"
#include "ui/masterdata/partner.h"

#include <QKeyEvent>
#include <QLineEdit>

SearchPartnerPicker::SearchPartnerPicker(const SearchPickerSpec& spec, QWidget* parent)
    : TF_MasterList(parent)
    , spec_(spec)
{
    const bool supplier = spec.kind == PartnerKind::Supplier;
    // Every column, search field, footer and pick field is named from this prefix, so a customer's
    // name field is "kh_name" and a supplier's is "ghs_name".
    const QString p = supplier ? QStringLiteral("ghs_") : QStringLiteral("kh_");
    const QStringList fields = {p + QStringLiteral("name"), p + QStringLiteral("jm"), p + QStringLiteral("sn"),
                                p + QStringLiteral("tele"), p + QStringLiteral("address")};
    MasterListSpec s;
    s.className = spec.className;
    s.caption = supplier ? QStringLiteral("选择供货商") : QStringLiteral("选择客户");
    s.queryName = supplier ? QStringLiteral("Q_Ghsxx") : QStringLiteral("Q_Khxx");
    // The query is not opened by the list itself; `shown` opens it instead, inside `guarded`.
    s.openOnShow = false;
    s.columns = {GridColumn::text(p + QStringLiteral("sn"), supplier ? QStringLiteral("编号") : QStringLiteral("客户编号")),
                 GridColumn::text(p + QStringLiteral("name"),
                                  supplier ? QStringLiteral("供货商名称") : QStringLiteral("客户名称"), 180),
                 GridColumn::text(p + QStringLiteral("lxr"), QStringLiteral("联系人")),
                 GridColumn::text(p + QStringLiteral("tele"), QStringLiteral("联系电话"), 120),
                 GridColumn::text(p + QStringLiteral("address"), QStringLiteral("联系地址"), 200)};
    s.footer = {FooterCell::count(p + QStringLiteral("name"))};
    s.quick.label = supplier ? QStringLiteral("查找供货商(F2)：") : QStringLiteral("查找客户(F2)：");
    s.quick.fields = fields;
    // Filtering happens on every change of the typed text, so the search box needs no button and
    // its caption is cleared.
    s.quick.trigger = QuickSearchSpec::Trigger::EveryChange;
    s.quick.buttonCaption.clear();
    // The lambda captures `fields` by value, so it stays valid after the constructor returns.
    s.quick.filter = [fields](const QString& typed) { return partnerSearchFilter(fields, typed); };
    s.buttons = {ListButton::of(ListCommand::Confirm, QStringLiteral("确定(F5)")),
                 ListButton::of(ListCommand::Exit, QStringLiteral("退出(Esc)")),
                 ListButton::of(ListCommand::Modify, QStringLiteral("修改(F9)"))};
    s.doubleClick = ListCommand::Confirm;
    // On Confirm, the row's name field is sent through the spec's channel.
    s.pick = {spec.channel, p + QStringLiteral("name")};
    s.size = QSize(640, 400);
    build(s);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    searchBox()->setToolTip(QStringLiteral("输入编号,名称,拼音简码,联系电话,联系地址进行查询"));
    // F5 runs the same Confirm command as the button and a double-click.
    setSaveKey([this] { run(ListCommand::Confirm); });
}

void SearchPartnerPicker::shown()
{
    guarded([this] {
        if (spec_.kind == PartnerKind::Supplier)
            openSuppliers();
        else
            openCustomers();
    });
}

void SearchPartnerPicker::modifyRow(int row)
{
    // The row's code field, "ghs_sn" or "kh_sn", identifies the partner to edit.
    const QString field = spec_.kind == PartnerKind::Supplier ? QStringLiteral("ghs_sn") : QStringLiteral("kh_sn");
    showPartnerModify(spec_.kind, grid()->value(row, field).toString());
}

QString SearchPartnerPicker::pickTag() const
{
    // The search class is the tag of the dialog this picker writes into.
    return spec_.searchClass;
}

void SearchPartnerPicker::keyPressEvent(QKeyEvent* event)
{
    // F9 is caught here before the base class sees it; every other key goes to the base.
    if (event->key() == Qt::Key_F9) {
        run(ListCommand::Modify);
        return;
    }
    TF_MasterList::keyPressEvent(event);
}

QuerySearchSpec partnerQuerySearchSpec(const SearchPickerSpec& picker, const QString& partnerLabel,
                                       const QString& partnerName)
{
    QuerySearchSpec s;
    s.className = picker.searchClass;
    s.partnerLabel = partnerLabel;
    s.partnerName = partnerName;
    // The picker's class and channel let the search dialog's partner button open this picker and
    // receive its answer.
    s.pickerClass = picker.className;
    s.pickerChannel = picker.channel;
    // The search has two combos, warehouse from "jxc_ckxx" and operator from "jxc_admin", each
    // ending with its all-entry caption.
    s.combos = {{QStringLiteral("comCk"), QStringLiteral("仓库名称："), QStringLiteral("jxc_ckxx"),
                 QStringLiteral("ck_name"), QStringLiteral("ck_sn"), QStringLiteral("id"), QStringLiteral("所有仓库")},
                {QStringLiteral("comAdmin"), QStringLiteral("操  作  员："), QStringLiteral("jxc_admin"),
                 QStringLiteral("a_name"), QStringLiteral("a_sn"), QStringLiteral("id"), QStringLiteral("所有操作员")}};
    return s;
}
