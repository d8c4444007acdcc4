#pragma once

// ui/pos — the till and membership windows. It may use logic/*, ui/widgets and ui/blocks;
// other subsystems' windows only through the window registry.

// The till TF_Posxs ("POS终端"): the cashier's full-screen, keyboard-driven sale screen.
//
// The sale in progress is a TillSale (logic/pos/till_sale.h): its lines live in jxc_lsxssp
// under the number shown in `gldjh`, the guide and warehouse are the two combos, the member
// is shown in the member panel. Goods are found by number, name or short code in the
// till's warehouse (`tbh`, Enter) and taken with the quantity in `tsl`; the line panels
// change quantity, price and rate; every function runs on the key stored for it in
// jxc_gnb (F5 always pays); the sale is hung in one transaction.
//
// Side windows — the hook for the payment, member pick, held sales, lock, handover,
// settings and the other till dialogs. The till knows them only by class name through the
// window registry, and a function whose window is not registered does nothing (its menu
// item is disabled). To plug one in, register its factory under the name below; it reaches
// the till through tillWindow() and the public methods of TF_Posxs:
//
//   "TF_Posxs_Fk"      pay (F5 / pay key, with lines). Before it is shown HandoffMode2 holds
//                      the member's balance; it reads sale() (or payable()) and, after
//                      posting, calls setInitValue({}) to start the next sale.
//   "TF_Posxs_SeleHy"  member key. It calls setMember() (std::nullopt removes the member)
//                      and reprices the stored lines; afterwards the till reloads its lines
//                      and total and shows the member panel when a member is on the sale.
//   "TF_Posxs_Jg"      unhang key and "挂账查询(&G)", only without lines. It calls
//                      setInitValue(number), setMember(), copies the held lines back; the
//                      till then reloads as after the member pick.
//   "TF_PosXs_Lock"    lock key.
//   "TF_Posxs_Hb"      handover key, only without lines. shiftStart() gives the shift start;
//                      leaving HandoffDocKind "1" closes the till.
//   "TF_Posxs_Syymx", "TF_PosKey" (then the keys and legend reload), "TF_PosPrinSet"
//                      (HandoffCaller "posxs"), "TF_Posxs_Kx", "TF_PwdModi", "TF_Posxs_Dyxp",
//                      "TF_Dhzp" (HandoffMode2 cleared first): the menu "系统功能(&Z)".
//   "TF_Posxs_Login"   the supervisor check before "TF_Posxs_Rk", "TF_Posxs_Ck" and
//                      "TF_Posxs_Th": it is given the title ("入款-柜长授权", ...) and sets
//                      SupervisorName on success; the target opens only then.

#include "logic/base/money.h"
#include "logic/pos/till_keys.h"
#include "logic/pos/till_sale.h"
#include "ui/blocks/tfdialog.h"

#include <QPointer>
#include <optional>

class MoneyEdit;
class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;
class QToolButton;
class TFGrid;

class TF_Posxs : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Posxs(QWidget* parent = nullptr);

    // --- The sale as it stands ------------------------------------------------------
    // Number, guide and warehouse keys, member and lines (as last read).
    TillSale sale() const;
    QString saleNumber() const { return sale_.number; }
    const std::vector<TillLine>& lines() const { return sale_.lines; }
    int lineCount() const { return int(sale_.lines.size()); }
    // The sale's one total (two decimals); nullopt without lines.
    std::optional<Money> total() const { return sale_.total(); }
    // What the customer pays: the total cut to the till's payable decimals (OptPosDecimals).
    Money payable() const;
    // The member on the sale; nullopt without one.
    const std::optional<TillMember>& member() const { return sale_.member; }
    // The shift start "yyyy-MM-dd HH:mm:ss", taken at each opening of the till.
    QString shiftStart() const { return shiftStart_; }
    const TillKeys& keys() const { return keys_; }
    // The focused line's id, 0 without lines.
    qint64 currentLineId() const;

    // --- Operations -------------------------------------------------------------------
    // Each opening: key legend, shift start, company name, expired specials and old held
    // sales cleared, then a new sale.
    void FormActivate();
    // Starts a sale: an empty number takes the next "XS" number; a given one (the unhang)
    // shows the lines stored under it.
    void setInitValue(const QString& saleNumber);
    // Attaches the member (its six labels, HandoffMode2 := its balance), or removes it.
    void setMember(const std::optional<TillMember>& member);
    // Reopens the lines of the sale (Q_Posxs).
    void reloadLines();
    // The total label: updateBottomHjje also sets the status pane ("待销售状态" without a
    // line, "销售状态" with lines); updateBottomJe only the total. Both show the sale's one
    // total, so the payable never depends on which ran last, and "0" without a line.
    void updateBottomHjje();
    void updateBottomJe();
    // Reads the key codes (loadKey) and rewrites the key legend from them.
    void loadKey();
    void refreshKeyLegend();
    // The goods search (Enter in the search box) and taking the focused result.
    void setFilterGoods(const QString& key);
    void selectGoods();
    // Line keys.
    void delCurrRec();
    void delAllRec();
    void posYxsp();       // the quantity panel of the focused line
    void posXgdj();       // the price and discount panel
    void btnSaveClick();  // confirm the quantity panel
    void btnOKClick();    // confirm the price and discount panel
    void hidePanels();
    // Hang, and the entries into the side windows (see above).
    void posGD();
    void posJG();
    void posHy();
    void posFk();
    void huanBan();
    void suoJi();
    // The member panel's close button.
    void btnCloseClick();
    // The key dispatcher; true when the key was taken.
    bool FormKeyDown(QKeyEvent* event);
    // Closing: the question when the sale has lines; false keeps the window open.
    bool FormClose();
    void reject() override;

    QMenu* menu() const { return menu_; }

protected:
    void formShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    QFrame* buildLinePanel(bool pricePanel);
    void showBottom(bool visible, bool memberPanel);
    void showMemberLabels();
    void setStatus(bool selling);
    void placePanel(QFrame* panel, QWidget* anchor);
    void openLinePanel(bool pricePanel);
    void confirmLinePanel(bool pricePanel);
    // Runs a function of the dispatcher; true when it did something.
    bool runFunction(TillFunction f);
    // Opens a side window by class name; false when it is not registered.
    bool openSideWindow(const QString& className, const QString& title = {});
    void openSupervised(const QString& title, const QString& className);
    void afterMemberWindow();
    void chooseFont();
    void applyFontSize(int size);
    void updateMenu();
    bool isSideWindowAvailable(const QString& className) const;

    TillSale sale_;
    TillKeys keys_;
    QString shiftStart_;
    qint64 panelLineId_ = 0;

    QLabel* gldjh_ = nullptr;
    QComboBox* comUser_ = nullptr;
    QComboBox* comCk_ = nullptr;
    QLabel* warehouseLabel_ = nullptr;
    QLabel* posName_ = nullptr;
    QLabel* compName_ = nullptr;
    QToolButton* btnMenu_ = nullptr;
    QMenu* menu_ = nullptr;
    TFGrid* lineGrid_ = nullptr;
    QFrame* middle_ = nullptr;
    QLabel* hjje_ = nullptr;
    QLineEdit* tbh_ = nullptr;
    MoneyEdit* tsl_ = nullptr;
    QPushButton* btnHelp1_ = nullptr;
    QPushButton* btnHelp2_ = nullptr;
    TFGrid* goodsGrid_ = nullptr;
    QFrame* bottom_ = nullptr;
    QFrame* legend_ = nullptr;
    QFrame* memberPanel_ = nullptr;
    QList<QLabel*> legendKeys_;
    QLabel* hyBh_ = nullptr;
    QLabel* hyName_ = nullptr;
    QLabel* hlName_ = nullptr;
    QLabel* hlZk_ = nullptr;
    QLabel* hyJf_ = nullptr;
    QLabel* hyZhye_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* clock_ = nullptr;
    QTimer* clockTimer_ = nullptr;

    struct LinePanel {
        QFrame* frame = nullptr;
        QLabel* name = nullptr;
        QLabel* oldQuantity = nullptr;
        MoneyEdit* quantity = nullptr;
        MoneyEdit* price = nullptr;
        MoneyEdit* rate = nullptr;
    };
    LinePanel quantityPanel_;   // RzPanel_Spsl
    LinePanel pricePanel_;      // RzPanel_Xgdj
};

// The till, once it has been created (nullptr otherwise): how its side windows reach it.
TF_Posxs* tillWindow();
