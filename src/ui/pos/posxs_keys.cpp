// TF_Posxs (posxs.h): the key dispatch, hanging a sale and the side windows.

#include "ui/pos/posxs.h"

#include "ui/pos/posxs_detail.h"


#include "logic/base/clock.h"
#include "logic/core/appstate.h"
#include "logic/core/books.h"
#include "logic/core/datamodule.h"
#include "logic/core/keynames.h"
#include "logic/core/settings.h"
#include "ui/blocks/combos.h"
#include "ui/widgets/displayformat.h"
#include "ui/widgets/grid.h"
#include "ui/widgets/keypreview.h"
#include "ui/widgets/moneyedit.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"
#include "ui/widgets/windowregistry.h"

#include <QAction>
#include <QFontDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTableView>

using namespace posxs_detail;

namespace {

// Treats the main Return key and the keypad Enter key the same.
bool isEnter(const QKeyEvent* e)
{
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

} // namespace

// ---------------------------------------------------------------------------
// Hang and the side windows

void TF_Posxs::posGD()
{
    // A sale without lines cannot be hung.
    if (lineCount() == 0)
        return;
    if (!askYesNo(QStringLiteral("您确定挂单吗！"), this))
        return;
    HangResult held;
    const TillSale s = sale();
    // If hanging fails, the sale stays in the till untouched. Only a successful hang reloads the
    // lines and resets the till for the next sale.
    if (!guarded([&] { held = hangTillSale(db(), s, CurrentOperatorName); }))
        return;
    reloadLines();
    showInfo(QStringLiteral("挂单成功！"), this);
    setInitValue({});
}

bool TF_Posxs::isSideWindowAvailable(const QString& className) const
{
    return WindowRegistry::instance().has(className);
}

bool TF_Posxs::openSideWindow(const QString& className, const QString& title)
{
    // Returns false, without opening anything, when no window of that name is registered.
    if (!isSideWindowAvailable(className))
        return false;
    WindowRegistry::instance().show(className, title);
    return true;
}

void TF_Posxs::openSupervised(const QString& title, const QString& className)
{
    // Both windows must be registered, or nothing opens.
    if (!isSideWindowAvailable(SupervisorWindow) || !isSideWindowAvailable(className))
        return;
    // SupervisorName is cleared before and after, so the target opens only when this supervisor
    // login left a name behind. This reads the name right after show returns, so it relies on show
    // running the login window until it closes.
    SupervisorName.clear();
    openSideWindow(SupervisorWindow, title);
    if (!SupervisorName.isEmpty())
        openSideWindow(className);
    SupervisorName.clear();
}

void TF_Posxs::posFk()
{
    if (lineCount() == 0 || !isSideWindowAvailable(PayWindow))
        return;
    // The member's balance text goes to the payment dialog through HandoffMode2 (its FormActivate
    // reads it), and is cleared once the dialog returns.
    HandoffMode2 = hyZhye_->text();
    openSideWindow(PayWindow);
    HandoffMode2.clear();
}

void TF_Posxs::afterMemberWindow()
{
    // Refreshes the bottom area, the lines and the total after the member or unhang window closes,
    // since either may have changed the sale.
    showBottom(true, sale_.hasMember());
    reloadLines();
    updateBottomHjje();
}

void TF_Posxs::posHy()
{
    if (!isSideWindowAvailable(MemberWindow))
        return;
    HandoffMode2.clear();
    openSideWindow(MemberWindow);
    afterMemberWindow();
}

void TF_Posxs::posJG()
{
    if (!isSideWindowAvailable(UnhangWindow))
        return;
    // Unhanging would replace the sale in progress, so it is refused while lines exist.
    if (lineCount() > 0) {
        showInfo(QStringLiteral("系统处于销售状态，不能解挂！"), this);
        return;
    }
    HandoffMode2.clear();
    openSideWindow(UnhangWindow);
    afterMemberWindow();
}

void TF_Posxs::huanBan()
{
    if (!isSideWindowAvailable(HandoverWindow))
        return;
    if (lineCount() > 0) {
        showInfo(QStringLiteral("系统处于销售状态，不能换班！"), this);
        return;
    }
    HandoffDocKind.clear();
    // The handover window's dbsj label gets the shift start before the window shows.
    if (QDialog* w = WindowRegistry::instance().get(HandoverWindow)) {
        if (auto* start = w->findChild<QLabel*>(QStringLiteral("dbsj")))
            start->setText(shiftStart_);
    }
    openSideWindow(HandoverWindow);
    // A handover window that sets HandoffDocKind to "1" ends the shift. The shift start is cleared
    // and the till closes.
    if (HandoffDocKind == QLatin1String("1")) {
        HandoffDocKind.clear();
        shiftStart_.clear();
        reject();
    }
}

void TF_Posxs::suoJi()
{
    openSideWindow(LockWindow);
}

void TF_Posxs::updateMenu()
{
    const QList<QPair<const char*, QStringList>> needs = {
        {"N1", {QStringLiteral("TF_Posxs_Syymx")}},
        {"menu01", {QStringLiteral("TF_PosKey")}},
        {"menu02", {QStringLiteral("TF_PosPrinSet")}},
        {"N2", {QStringLiteral("TF_Posxs_Kx")}},
        {"N3", {QStringLiteral("TF_PwdModi")}},
        {"N4", {QStringLiteral("TF_Posxs_Dyxp")}},
        {"N5", {UnhangWindow}},
        {"N6", {QStringLiteral("TF_Dhzp")}},
        {"N7", {SupervisorWindow, QStringLiteral("TF_Posxs_Rk")}},
        {"N8", {SupervisorWindow, QStringLiteral("TF_Posxs_Ck")}},
        {"N9", {SupervisorWindow, QStringLiteral("TF_Posxs_Th")}},
    };
    // Each menu action is enabled only when every window it needs is registered, and the entries
    // for N7 to N9 also need the supervisor login. A name with no matching action is skipped.
    for (const auto& [name, windows] : needs) {
        if (QAction* a = menu_->findChild<QAction*>(QString::fromLatin1(name))) {
            bool available = true;
            for (const QString& w : windows)
                available = available && isSideWindowAvailable(w);
            a->setEnabled(available);
        }
    }
}

void TF_Posxs::chooseFont()
{
    QFontDialog dialog(lineGrid_->view()->font(), this);
    dialog.setObjectName(QStringLiteral("FontDialog1"));
    if (execModal(&dialog) != QDialog::Accepted)
        return;
    // A cancelled dialog changes nothing. A font whose point size is not positive, such as a
    // pixel-sized one, is ignored too.
    const int size = dialog.currentFont().pointSize();
    if (size <= 0)
        return;
    // The size is applied only after it has been saved.
    if (guarded([size] { saveTillFontSize(db(), size); }))
        applyFontSize(size);
}

void TF_Posxs::applyFontSize(int size)
{
    QTableView* view = lineGrid_->view();
    QFont f = view->font();
    f.setPointSize(size);
    view->setFont(f);
    // Row height follows the font: for a line height of 20 the rows become 28.
    view->verticalHeader()->setDefaultSectionSize(QFontMetrics(f).height() + 8);
}

// ---------------------------------------------------------------------------
// Keys

bool TF_Posxs::runFunction(TillFunction f)
{
    // Each case returns whether it took the key. A false return lets the key go on to the other
    // checks in FormKeyDown.
    const bool hasLines = lineCount() > 0;
    switch (f) {
    case TillFunction::Quantity:
        tsl_->setFocus();
        return true;
    case TillFunction::Delete:
        if (!hasLines)
            return false;
        delCurrRec();
        return true;
    case TillFunction::ClearAll:
        if (!hasLines)
            return false;
        delAllRec();
        return true;
    case TillFunction::Hang:
        if (!hasLines)
            return false;
        posGD();
        return true;
    case TillFunction::Unhang:
        if (!isSideWindowAvailable(UnhangWindow))
            return false;
        posJG();
        return true;
    case TillFunction::LinePanel:
        if (!hasLines)
            return false;
        posYxsp();
        return true;
    case TillFunction::Discount:
        // With price editing on, the discount needs lines. Otherwise posXgdj opens even on an
        // empty sale.
        if (settingIsOn(OptPosPriceEdit) && !hasLines)
            return false;
        posXgdj();
        return true;
    case TillFunction::Member:
        if (!isSideWindowAvailable(MemberWindow))
            return false;
        posHy();
        return true;
    case TillFunction::Pay:
        if (!hasLines || !isSideWindowAvailable(PayWindow))
            return false;
        posFk();
        return true;
    case TillFunction::Handover:
        if (!isSideWindowAvailable(HandoverWindow))
            return false;
        huanBan();
        return true;
    case TillFunction::Lock:
        if (!isSideWindowAvailable(LockWindow))
            return false;
        suoJi();
        return true;
    case TillFunction::CashDrawer:
        // The cash drawer never takes the key here.
        return false;
    }
    return false;
}

bool TF_Posxs::FormKeyDown(QKeyEvent* e)
{
    const int key = e->key();
    // An open line panel takes Esc, F5 and Enter; every other key goes on to its boxes
    // and triggers nothing else.
    auto panelKey = [&](bool pricePanel) {
        if (key == Qt::Key_Escape) {
            (pricePanel ? pricePanel_ : quantityPanel_).frame->hide();
            tbh_->setFocus();
            return true;
        }
        if (key == Qt::Key_F5 || isEnter(e)) {
            confirmLinePanel(pricePanel);
            return true;
        }
        return false;
    };
    // The quantity panel is checked before F1, so F1 does nothing while the quantity panel is
    // open. The price panel is checked after F1, so F1 still toggles the bottom area while the
    // price panel is open.
    if (quantityPanel_.frame->isVisible())
        return panelKey(false);
    if (key == Qt::Key_F1) {
        // F1 is taken even when the legend is hidden, and then it changes nothing.
        if (legend_->isVisibleTo(bottom_))
            showBottom(!bottom_->isVisible(), false);
        return true;
    }
    if (pricePanel_.frame->isVisible())
        return panelKey(true);

    bool taken = false;
    // Esc closes the till but still runs any functions bound to Esc below.
    if (key == Qt::Key_Escape) {
        reject();
        taken = true;
    }
    const int vk = virtualKeyForQtKey(key, e->modifiers());
    for (TillFunction f : keys_.functionsForKey(vk))
        taken = runFunction(f) || taken;
    if (taken)
        return true;

    // Enter: the search box searches, the quantity box hands back to the search box, the
    // result grid takes its focused goods.
    if (isEnter(e)) {
        QWidget* focus = focusWidget();
        if (focus == tbh_) {
            setFilterGoods(tbh_->text());
            return true;
        }
        if (focus == tsl_) {
            tbh_->setFocus();
            return true;
        }
        if (focus == goodsGrid_->view()) {
            selectGoods();
            return true;
        }
    }
    return false;
}

bool TF_Posxs::eventFilter(QObject* watched, QEvent* event)
{
    // Moving into the search or quantity box hides the goods grid and any open line panel.
    if (event->type() == QEvent::FocusIn && (watched == tbh_ || watched == tsl_)) {
        goodsGrid_->hide();
        hidePanels();
    } else if (event->type() == QEvent::MouseButtonPress
               && (watched == lineGrid_->view()->viewport() || watched == middle_)) {
        hidePanels();
    } else if (event->type() == QEvent::KeyPress && watched == tbh_) {
        // The search box takes digits, Latin letters (as capitals) and characters beyond
        // code 128; pasted and input-method text is taken whole.
        auto* k = static_cast<QKeyEvent*>(event);
        const QString text = k->text();
        // Only single printable characters are filtered. Backspace, control characters and
        // multi-character input pass through unchanged.
        if (text.size() == 1 && k->key() != Qt::Key_Backspace && text.at(0).unicode() >= 32) {
            const QChar c = text.at(0);
            const bool latin = (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
            // Latin letters are inserted as capitals and the original key press is swallowed. For
            // example, typing "ab12" shows "AB12".
            if (latin) {
                tbh_->insert(c.toUpper());
                return true;
            }
            // Other characters up to code 128 that are not digits are dropped. Digits and
            // characters beyond 128 reach the box.
            if (!c.isDigit() && c.unicode() <= 128)
                return true;
        }
    }
    return TFDialog::eventFilter(watched, event);
}
