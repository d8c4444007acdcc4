#pragma once

// ui/trade — the blocks the document windows share: the document window base, the
// partner panel and card, the goods picker with its quantity and line dialogs, the
// shortfall dialog, the barcode panel and the document print. It may use logic/*,
// ui/widgets, ui/blocks and the master-data windows (partner add and modify).

// TF_DocWindow: the base of the four document entry windows (purchase receipt TF_Cgjh,
// purchase return TF_Cgth, sales document TF_Spxs, customer return TF_Xsth).
//
// What it holds for every kind:
// - the number label (red, bold) and the lines, stored at once in the kind's line table
//   under the open number (doclines.h) and shown in a read-only grid on a shared query;
// - the partner box with its picker panel (partnerpanel.h) and the balance panel shown for
//   a partner other than the default one, with the "详细信息" drop-down;
// - the keyed warehouse, handler and account combos, the date (changing it renumbers the
//   document and moves its lines), the reference-number row, the note;
// - the amount-due label with its currency sign and the paid box (Money), the account
//   panel shown when the paid box takes the focus and the cash-and-bank setting is on;
// - the barcode panel (barcodepanel.h) adding one line per scan;
// - the buttons and the save pipeline: the checks in the kind's order, the shortfall
//   question, the confirmation, the posting, the automatic print and the next document;
// - closing with lines: "当前单据还未保存，是否保存？" Yes / No / Cancel;
// - print and preview of the document (docprint.h), the barcode-label queue and the export.
//
// A window derives from it, fills a DocWindowSpec, and provides its differences:
//
//     class TF_Cgjh : public TF_DocWindow {
//         TF_Cgjh() : TF_DocWindow(cgjhSpec()) { ...add its menu items... }
//     protected:
//         PostingResult postDocument(Database& db) override;   // required: gather, post
//         Money barcodePrice(const QString& goods) override;    // required: the line price of a scan
//         void addOldGoods() override;                          // F2: the goods picker
//         void addNewGoods() override;                          // F9: new goods
//         void modifyLine() override;                           // "修改": the line dialog
//         void askShortfall(Money shortfall) override;          // the shortfall dialog, if any
//         DocumentPrint documentPrint() override;               // template, variables, rows
//     };
//
// Activation: a showing of the window starts a new document; after a successful posting
// the save starts the next one itself (never through window activation, which Qt also
// signals when one of the window's own dialogs closes). The skip flag set by the print
// and the barcode-label commands only makes reactivate() leave the open document alone.
//
// The pickers and line dialogs reach the open document through the window registry
// (docWindow("TF_Cgjh")) and the public methods below.

#include "logic/core/datamodule.h"
#include "logic/core/ledger_books.h"
#include "logic/base/money.h"
#include "logic/core/rights.h"
#include "ui/blocks/tfdialog.h"
#include "ui/widgets/grid.h"
#include "logic/trade/doclines.h"
#include "ui/trade/docprint.h"
#include "ui/trade/docprints.h"
#include "ui/trade/partnerpanel.h"

#include <QDate>
#include <QVariantMap>
#include <optional>

class BarcodePanel;
class MoneyEdit;
class QComboBox;
class QDateEdit;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPushButton;
class QToolButton;
class QVBoxLayout;

// The checks of a save, each with its message; the kind gives their order.
enum class DocCheck { Lines, Partner, Handler, Warehouse };

struct DocWindowSpec {
    QString className;              // "TF_Cgjh"
    QString caption;                // "采购进货"
    QString title;                  // the big title over the document ("采购进货单")
    DocLineStore store;             // where the lines live
    QString headerTable;            // "jxc_jhd"
    QString headerNumber;           // "j_sn"
    QString prefix;                 // "CJ"
    QString numberLabelName;        // "jsn"
    QString linesQuery;             // "Q_Jhsp"
    QString linesStatement;         // the lines with their goods, one "?" for the number
    QList<GridColumn> lineColumns;
    QList<FooterCell> lineFooter;
    bool fillWidth = false;

    PartnerPanelSpec partnerPanel;
    QString partnerLabel;           // "供货商："
    QString partnerBoxName;         // "tghs"
    QString partnerHint;
    bool partnerBoxSearches = true; // a key released in the partner box opens the panel filtered by it
    QString warehouseLabel;         // "收货仓库："
    QString dateLabel;              // "收货日期："
    QString handlerWhere;           // "where u_cg<>0 and u_name<>'' and u_name is not null"
    QString payableLabel;           // "应付金额："
    QString payableName;            // "yfje"
    QString paidLabel;              // "实付金额："
    QString paidName;               // "tsfje"
    QString accountLabel;           // "同时选择付款账户："

    QString balancePanelName;       // "RzPanel_Ghs1"
    QString balanceTitle;           // "供货商账目"
    QStringList balanceCaptions;    // "应付金额：", "实付金额：", "未付金额："
    QStringList balanceNames;       // "urlYfje", "urlSfje", "urlWfje"

    bool deleteStrayLines = true;   // the activation removes lines left under the number
    bool originalNumberRow = true;  // the reference-number row (shown by the setting OptOriginalDocNo)
    bool barcodeLabelItems = true;  // the print menu's two barcode-label items
    bool barcodePanel = true;
    // The amount-due label, the paid box and the account panel they open (a goods loan has
    // none: its lines carry no price).
    bool amountRow = true;
    bool addNewVisible = true;      // "新商品添加(F9)" shown
    // "添加商品条码到打印清单中(&Z)" ends in the slide-in notice and sets the skip flag (the
    // receipt); otherwise it ends in a message box and keeps the flag (the sale).
    bool labelQueueNotice = true;
    // F5 takes the partner while the partner panel shows (the sale and the returns); otherwise
    // F5 saves even then and only the panel's button takes a partner (the receipt).
    bool f5ConfirmsPartner = false;
    QString addOldCaption = QStringLiteral("老商品添加(F2)");
    QString addNewCaption = QStringLiteral("新商品添加(F9)");
    QString exitButtonName = QStringLiteral("btnExit");   // "退出(Esc)"

    QList<QPair<DocCheck, QString>> checks;
    QString confirmText;
};

class TF_DocWindow : public TFDialog {
    Q_OBJECT
public:
    explicit TF_DocWindow(const DocWindowSpec& spec, QWidget* parent = nullptr);

    const DocWindowSpec& spec() const { return spec_; }

    // --- The open document ---------------------------------------------------------
    QString number() const { return number_; }
    QString partnerSn() const { return partnerSn_; }
    // The partner box's text as shown (trimmed where the kind trims it).
    QString partnerText() const;
    QString warehouseSn() const;
    QString warehouseName() const;
    QString handlerSn() const;
    QString handlerName() const;
    QString accountName() const;
    QDate date() const;
    QString note() const;
    // The reference number; '' while its row is hidden.
    QString originalNumber() const;
    // The amount-due label: nullopt while it shows nothing.
    std::optional<Money> payable() const { return payable_; }
    // The label as a number ('' counts as 0).
    Money payableAmount() const { return payable_.value_or(Money()); }
    Money paid() const;
    void setPayable(std::optional<Money> value);
    void setPaid(Money value);
    // Adds to the amount due and sets the paid amount to it (a line of a return changed).
    void adjustPayable(Money delta);

    SharedQuery& linesQuery() const;
    TFGrid* linesGrid() const { return grid_; }
    int lineCount() const;
    // The current line: its id (0 when none) and its fields.
    qint64 currentLineId() const;
    QVariantMap currentLine() const;

    PartnerPanel* partnerPanel() const { return partnerPanel_; }
    BarcodePanel* barcodePanel() const { return barcodePanel_; }
    QMenu* detailMenu() const { return detailMenu_; }
    QMenu* gridMenu() const { return gridMenu_; }
    QMenu* printMenu() const { return printMenu_; }
    QMenu* inOutMenu() const { return inOutMenu_; }
    QFrame* balancePanel() const { return balancePanel_; }
    // The page holding the document (everything but the floating panels) and the window's
    // layout around it: a window with more pages moves the page into a tab widget.
    QWidget* documentPage() const { return page_; }
    QVBoxLayout* outerLayout() const { return outer_; }
    QFrame* accountPanel() const { return accountPanel_; }
    QString skipFlag() const { return skip_; }

    // --- Commands ---------------------------------------------------------------------
    // A fresh document: the activation without the skip flag (the window's showing, the
    // save after its posting).
    void startNewDocument();
    // The activation with the skip flag: when it is "1" it is reset and nothing changes.
    void reactivate();
    // The next activation keeps the lines stored under the number it takes (the quotation
    // desk writes a line under the next number before it shows the window).
    void keepStoredLinesOnce() { keepLinesOnce_ = true; }

    // Reopens the lines; setButtons() shows "修改", "删除", "打印" while there are lines.
    void reloadLines();
    virtual void setButtons();
    // The amount due from the stored lines (round(sum, 2) without the discount goods); the
    // paid box takes the same amount. Runs after every change of the lines but the picker's.
    virtual void updateBottomJe();
    // After the goods picker copied its rows: amount due := the unrounded sum of every line,
    // the currency sign shown, paid := that amount, the focus to the handler combo.
    void takePickedTotal();

    // "保存(F5)": checks, shortfall, confirmation, posting, next document. True when posted.
    bool btnOKClick();
    // Enter in the barcode box: one line of the goods at its proposed price.
    void addBarcodeLine(const QString& code);
    // "删除": the current line after "您确定要删除当前选中的商品吗！".
    void btnDelClick();
    // Date change: renumbers to the date's next number and moves the lines.
    void dateCgChange();
    // The partner chosen in the panel (or set by code).
    void choosePartner(const QString& code, const QString& name);
    // Shows the partner panel, filtered by the partner box's text when asked (a key
    // released in the box); the button beside the box shows it as it was filtered last.
    void showPartnerPanel(bool filterByBox = true);

    // Print with the print dialog (skip flag "1"), preview, the barcode-label queue.
    void btnPrin_WClick();
    void btnPrin_XClick();
    void btnPrin_ZClick();
    // The document's report as printed now.
    TFReport documentReport();
    // The document's print header as the window stands (docprints.h): the partner as the
    // box shows it, warehouse, date, note, handler, the amounts due and paid in capital
    // numerals (yf, sf), the kind's line table.
    TradePrint tradePrint();
    // What every kind prints (tradeDocumentPrint), from the window as it stands: the report
    // `reportName` over the rows of `rowsStatement` (one "?" for the number).
    DocumentPrint standardPrint(const QString& reportName, const QString& rowsStatement);
    // Prints `copies` copies after the print dialog; false when cancelled or without lines.
    bool printDj(int copies);
    // "导出…到Excel(&X)": the lines grid into a workbook.
    void btnExportClick();
    // Readies the grid's menu as it pops up: the window's items, then the barcode panel's
    // toggle, captioned after what it will do.
    void prepareGridMenu();
    QAction* barcodeToggleAction() const { return barcodeToggle_; }

    // Closing: the question when there are lines; false keeps the window open.
    bool formClose();

    // A window of another subsystem opened from a document window or its dialogs: false when
    // it is not registered yet, or when the operator's role does not allow the command (the
    // refusal is shown then).
    static bool mayOpen(const QString& className, std::optional<Command> command);
    void reject() override;

protected:
    // The posting of the kind, from the window's controls. Throws DbError.
    virtual PostingResult postDocument(Database& db) = 0;
    // The unit price of a line added by barcode.
    virtual Money barcodePrice(const QString& goods) = 0;
    virtual void addOldGoods() {}
    virtual void addNewGoods() {}
    virtual void modifyLine() {}
    // Runs when the save finds a shortfall (due - paid > 0): set HandoffPayKind. Default:
    // no dialog, no choice.
    virtual void askShortfall(Money shortfall);
    // The template, variables and rows of the document's print.
    virtual DocumentPrint documentPrint() = 0;
    // After a successful posting, before the next document starts: the automatic print.
    virtual void afterPosting(const PostingResult& result);
    // Window keys; true when taken. The default is the purchase receipt's set.
    virtual bool handleKey(QKeyEvent* event);
    // Before the grid's menu pops up, after the line items and links were enabled.
    virtual void aboutToShowGridMenu() {}
    // The window is closing for good (its queries are closed after this).
    virtual void closing() {}
    // Extra set-up of a new document, after the common steps.
    virtual void activated() {}
    // The document's partner was set: the default one by a new document, or a chosen one.
    virtual void partnerChanged() {}

    void formShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    QLabel* numberLabel() const { return numberLabel_; }
    QLineEdit* partnerBox() const { return partnerBox_; }
    QComboBox* warehouseCombo() const { return comCk_; }
    QComboBox* handlerCombo() const { return comUser_; }
    QComboBox* accountCombo() const { return comYhzh_; }
    QDateEdit* dateBox() const { return dateCg_; }
    MoneyEdit* paidBox() const { return paidBox_; }
    QPushButton* addOldButton() const { return btnAddOld_; }
    QPushButton* addNewButton() const { return btnAddNew_; }
    QLineEdit* noteBox() const { return tnote_; }
    // The currency sign beside the amount due.
    QLabel* currencySign() const { return lFlag_; }
    // Room for a kind's own controls: a command button after another one, a small button
    // beside the handler combo or the note box.
    void insertCommand(QWidget* after, QWidget* button);
    void addBesideHandler(QWidget* w);
    void addBesideNote(QWidget* w);
    // Sets the skip flag ("1": the next reactivate() leaves the document).
    void setSkipFlag(const QString& flag) { skip_ = flag; }
    // A menu item that opens a window of a later subsystem: enabled only once that window is
    // registered, checked each time the detail, import-export or grid menu shows.
    void addLink(QAction* item, const QString& className);
    // A grid menu item enabled only while the document has lines.
    void addLineItem(QAction* item) { lineItems_ << item; }
    // Enables each link by whether its window is registered now.
    void updateLinks();
    // Opens a window of the partner's accounts or documents: the partner's hand-off value
    // (HandoffKey for a supplier, HandoffCustomer for a customer) := the document's partner,
    // HandoffCaller := caller, HandoffMode := mode (when given), HandoffDocKind := the trimmed
    // partner box; afterwards they are cleared, the partner's hand-off value is put back and
    // the side's partner list reopened. False (nothing shown) while the window is not
    // registered or the role refuses the command.
    bool openPartnerWindow(const QString& className, std::optional<Command> command, const QString& caller,
                           const QString& mode = {});

private:
    void buildUi();
    void activate();
    bool runChecks();
    void showBalancePanel();
    void hideAccountPanel();
    void showGridMenu(const QPoint& globalPos);

    DocWindowSpec spec_;
    QString number_;
    QString partnerSn_;
    std::optional<Money> payable_;
    QString skip_ = QStringLiteral("0");
    bool keepLinesOnce_ = false;
    bool activating_ = false;

    QVBoxLayout* outer_ = nullptr;
    QWidget* page_ = nullptr;
    QHBoxLayout* commands_ = nullptr;
    QHBoxLayout* handlerLine_ = nullptr;
    QHBoxLayout* noteLine_ = nullptr;
    QLabel* numberLabel_ = nullptr;
    QLineEdit* partnerBox_ = nullptr;
    QComboBox* comCk_ = nullptr;
    QComboBox* comUser_ = nullptr;
    QComboBox* comYhzh_ = nullptr;
    QDateEdit* dateCg_ = nullptr;
    QLabel* sn2Label_ = nullptr;
    QLineEdit* tsn2_ = nullptr;
    QLineEdit* tnote_ = nullptr;
    QLabel* payableLabel_ = nullptr;
    QLabel* lFlag_ = nullptr;
    MoneyEdit* paidBox_ = nullptr;
    QFrame* balancePanel_ = nullptr;
    QList<QLabel*> balanceLabels_;
    QMenu* detailMenu_ = nullptr;
    QFrame* accountPanel_ = nullptr;
    PartnerPanel* partnerPanel_ = nullptr;
    BarcodePanel* barcodePanel_ = nullptr;
    TFGrid* grid_ = nullptr;
    QMenu* gridMenu_ = nullptr;
    QAction* barcodeToggle_ = nullptr;
    QList<QPair<QAction*, QString>> links_;   // menu items and the window each opens
    QList<QAction*> lineItems_;               // grid items enabled only with lines
    QPushButton* btnAddOld_ = nullptr;
    QPushButton* btnAddNew_ = nullptr;
    QToolButton* btnInOut_ = nullptr;
    QMenu* inOutMenu_ = nullptr;
    QPushButton* btnModi_ = nullptr;
    QPushButton* btnDel_ = nullptr;
    QToolButton* btnPrin_ = nullptr;
    QMenu* printMenu_ = nullptr;
};

// A menu item, or a sub-menu, with its object name.
QAction* addMenuItem(QMenu* menu, const QString& caption, const QString& name);
QMenu* addSubmenu(QMenu* menu, const QString& caption, const QString& name);

// The document window registered under the class name, once it has been created
// (nullptr otherwise): how the pickers and line dialogs reach the open document.
TF_DocWindow* docWindow(const QString& className);
