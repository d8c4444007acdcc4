/*
 * Gives the supplier payment window, its choice dialog and its two shortfall dialogs their texts,
 * object names and options by filling the spec structures that SettlementWindow, SettlementChooser
 * and ShortfallDialog read. The four classes add no behaviour of their own. The shortfall class
 * names stored in the payment spec are the same strings the two shortfall dialogs take as their
 * class names.
 */
#include "ui/accounts/wlzwghs_fukuan.h"

namespace {

// Only this side sets blackOtherRows. The customer spec leaves it at its false default.
SettlementWindowSpec paymentSpec()
{
    SettlementWindowSpec s;
    s.side = SettlementSide::Supplier;
    s.className = QStringLiteral("TF_WlzwGhs_FuKuan");
    s.caption = QStringLiteral("付款单(供货商)");
    s.nameObject = QStringLiteral("ghsname");
    s.nameLabel = QStringLiteral("供货商名称：");
    s.amountLabel = QStringLiteral("付款金额：");
    s.dateLabel = QStringLiteral("付款日期：");
    s.methodLabel = QStringLiteral("付款方式：");
    s.accountLabel = QStringLiteral("付款账户：");
    s.queryName = QStringLiteral("Q_GhsQk");
    s.listCaption = QStringLiteral("将会自动补齐差额的单据(说明：此处只对采购单进行差额处理)");
    s.handlerFlag = QStringLiteral("u_cg");
    s.callerTag = QStringLiteral("fk");
    s.automaticShortfall = QStringLiteral("TF_WlzwGhs_Fukuan_Chae");
    s.documentShortfall = QStringLiteral("TF_Wlzwghs_Fukuan_Chae2");
    s.blackOtherRows = true;
    return s;
}

// The automatic allocation's choice has a second line of text and names its discount option rHx,
// but sets no prepayment caption and no reminder date.
ShortfallSpec automaticShortfallSpec()
{
    ShortfallSpec s;
    s.className = QStringLiteral("TF_WlzwGhs_Fukuan_Chae");
    s.firstLine = QStringLiteral("付款金额小于我方欠款金额，");
    s.secondLine = QStringLiteral("请在下面选项中对差额的处理作出选择：");
    s.discountCaption = QStringLiteral("对我方欠款");
    s.discountTail = QStringLiteral("元进行核销");
    s.discountName = QStringLiteral("rHx");
    s.owedCaption = QStringLiteral("我方欠款");
    return s;
}

// One receipt adds the prepayment caption and the reminder date, and leaves the second line and
// the discount option name at their defaults.
ShortfallSpec documentShortfallSpec()
{
    ShortfallSpec s;
    s.className = QStringLiteral("TF_Wlzwghs_Fukuan_Chae2");
    s.firstLine = QStringLiteral("付款金额小于该单据欠款金额，");
    s.prepaymentCaption = QStringLiteral("从我方预付款中扣除");
    s.discountCaption = QStringLiteral("该单据对我方欠款");
    s.discountTail = QStringLiteral("元进行核销");
    s.owedCaption = QStringLiteral("该单据我方欠款");
    s.reminderDate = true;
    return s;
}

} // namespace

TF_WlzwGhs_FuKuan::TF_WlzwGhs_FuKuan(QWidget* parent)
    : SettlementWindow(paymentSpec(), parent)
{
}

// The braces fill SettlementChooserSpec in declaration order, ending with selectOnShow = true.
// Reordering that struct's fields would shift these strings without any error.
TF_WlzwGhs_FK1::TF_WlzwGhs_FK1(QWidget* parent)
    : SettlementChooser({SettlementSide::Supplier, QStringLiteral("TF_WlzwGhs_FK1"), QStringLiteral("选择付款方式"),
                         QStringLiteral("付款方式"), QStringLiteral("自动分配付款单"), QStringLiteral("rFk"),
                         QStringLiteral("TF_WlzwGhs_FuKuan"), true},
                        parent)
{
}

TF_WlzwGhs_Fukuan_Chae::TF_WlzwGhs_Fukuan_Chae(QWidget* parent)
    : ShortfallDialog(automaticShortfallSpec(), parent)
{
}

TF_Wlzwghs_Fukuan_Chae2::TF_Wlzwghs_Fukuan_Chae2(QWidget* parent)
    : ShortfallDialog(documentShortfallSpec(), parent)
{
}
