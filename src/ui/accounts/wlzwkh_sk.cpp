/*
 * Gives the customer receipt window, its choice dialog and its two shortfall dialogs their texts
 * and options through the same spec structures as the supplier side. Here both shortfall dialogs
 * come from one builder. The automatic allocation uses TF_Wlzwkh_Sk_Chae2 and one document uses
 * TF_WlzwKh_Sk_Chae, the reverse of the supplier side's name pattern.
 */
#include "ui/accounts/wlzwkh_sk.h"

namespace {

SettlementWindowSpec receiptSpec()
{
    SettlementWindowSpec s;
    s.side = SettlementSide::Customer;
    s.className = QStringLiteral("TF_WlzwKh_SK");
    s.caption = QStringLiteral("收款单(客户)");
    s.nameObject = QStringLiteral("khname");
    s.nameLabel = QStringLiteral("客户名称：");
    s.amountLabel = QStringLiteral("收款金额：");
    s.dateLabel = QStringLiteral("收款日期：");
    s.methodLabel = QStringLiteral("收款方式：");
    s.accountLabel = QStringLiteral("收款账户：");
    s.queryName = QStringLiteral("Q_KhQk");
    s.listCaption = QStringLiteral("将会自动补齐差额的单据");
    s.handlerFlag = QStringLiteral("u_xs");
    s.callerTag = QStringLiteral("sk");
    s.automaticShortfall = QStringLiteral("TF_Wlzwkh_Sk_Chae2");
    s.documentShortfall = QStringLiteral("TF_WlzwKh_Sk_Chae");
    return s;
}

// oneDocument decides the extras. True (TF_WlzwKh_Sk_Chae) sets the prepayment caption and the
// reminder date; false (the automatic allocation) leaves both unset. The text lines are the same
// for both.
ShortfallSpec shortfallSpec(const QString& className, bool oneDocument)
{
    ShortfallSpec s;
    s.className = className;
    s.firstLine = QStringLiteral("收款金额小于该单据欠款金额，");
    if (oneDocument)
        s.prepaymentCaption = QStringLiteral("从客户预付款中扣除");
    s.discountCaption = QStringLiteral("该单据对用客欠款");
    s.discountTail = QStringLiteral("元进行核销");
    s.owedCaption = QStringLiteral("该单据客户欠款");
    s.reminderDate = oneDocument;
    return s;
}

} // namespace

TF_WlzwKh_SK::TF_WlzwKh_SK(QWidget* parent)
    : SettlementWindow(receiptSpec(), parent)
{
}

// Positional like the supplier chooser, but selectOnShow is false and the document option is named
// rDj.
TF_Wlzwkh_Skfs::TF_Wlzwkh_Skfs(QWidget* parent)
    : SettlementChooser({SettlementSide::Customer, QStringLiteral("TF_Wlzwkh_Skfs"), QStringLiteral("选择收款方式"),
                         QStringLiteral("收款方式"), QStringLiteral("自动分配收款单"), QStringLiteral("rDj"),
                         QStringLiteral("TF_WlzwKh_SK"), false},
                        parent)
{
}

TF_Wlzwkh_Sk_Chae2::TF_Wlzwkh_Sk_Chae2(QWidget* parent)
    : ShortfallDialog(shortfallSpec(QStringLiteral("TF_Wlzwkh_Sk_Chae2"), false), parent)
{
}

TF_WlzwKh_Sk_Chae::TF_WlzwKh_Sk_Chae(QWidget* parent)
    : ShortfallDialog(shortfallSpec(QStringLiteral("TF_WlzwKh_Sk_Chae"), true), parent)
{
}
