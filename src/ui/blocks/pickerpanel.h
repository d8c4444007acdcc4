#pragma once

// PickerPanel: a hidden panel with a grid that picks a goods item or a partner for a box
// of the window (the statistics windows, the desks, the reference lists, the search
// dialogs). The box it serves shows it: every edit of the box shows the panel and filters
// its grid to the rows where any of the given fields contains the box's trimmed text
// (case ignored; a shared query filters in SQL), and the button beside the box shows it
// too. "确定(F5)" or a double click takes the current row: its name goes into the box, the
// panel hides and picked() is announced; "退出(Esc)" hides it. An optional tick box
// ("查询全部供货商") writes its text ("全部供货商") into the box, hides the panel and
// announces allChosen(); an optional "修改(F9)" runs a command of the window on the row.
//
//     PickerPanel* p = new PickerPanel(PickerPanelSpec::suppliers("RzPanel_Ghs"), this);
//     p->attach(tghs, btnGhs);                      // the box and its button
//     connect(p, &PickerPanel::picked, this, [this, p] {
//         HandoffKey = p->value("ghs_sn");  search();
//     });
//     p->open();        // at activation: the query takes its statement, runs when first shown
//     p->close();       // when the window closes
//
// The panel floats over its host (placed under the box, kept inside the host and never
// larger than it) unless the window puts it into a layout (setFloating(false)). The keys
// F5, Esc and F9 belong to the panel while it is shown, wherever the focus is in the host.

#include "ui/widgets/grid.h"

#include <QFrame>
#include <QPointer>
#include <QStringList>
#include <functional>

class QAbstractButton;
class QCheckBox;
class QLineEdit;
class QPushButton;
class SharedQuery;

struct PickerPanelSpec {
    QString panelName;                // "RzPanel_Ghs"
    QString gridName;                 // "cxGrid_Ghs"
    QString queryName;                // the shared query ("Q_Ghsxx")
    QString statement;                // '' the query's own statement
    QList<GridColumn> columns;
    QStringList filterFields;         // OR of "contains", case ignored
    QString takeField;                // the field written into the box when a row is taken
    QString allCaption;               // "查询全部供货商" ('' no tick box)
    QString allName;                  // the tick box's object name
    QString allText;                  // "全部供货商", written into the box
    QString okCaption = QStringLiteral("确定(F5)");
    QString okName = QStringLiteral("btnPickOk");
    QString exitCaption = QStringLiteral("退出(Esc)");
    QString exitName = QStringLiteral("btnPickExit");
    QString modifyCaption;            // "修改(F9)" ('' no modify)
    QString modifyName;
    // The button beside the box filters by the box's text (else it shows the last filter).
    bool buttonFilters = true;
    // The filter stays from one opening (open()) to the next.
    bool keepFilter = false;
    QSize size = QSize(620, 260);

    // The goods in use except "00000000", on a query of the window's own name.
    static PickerPanelSpec goods(const QString& panelName, const QString& queryName);
    // Suppliers (Q_Ghsxx) and customers (Q_Khxx): code and name, the short code searched.
    static PickerPanelSpec suppliers(const QString& panelName);
    static PickerPanelSpec customers(const QString& panelName);
};

class PickerPanel : public QFrame {
    Q_OBJECT
public:
    // host: the widget the panel floats over (its parent).
    PickerPanel(const PickerPanelSpec& spec, QWidget* host);

    const PickerPanelSpec& spec() const { return spec_; }
    TFGrid* grid() const { return grid_; }
    QCheckBox* allBox() const { return all_; }
    QLineEdit* box() const { return box_; }
    SharedQuery& query() const;

    // A box the panel serves and the button beside it. One panel can serve several boxes
    // (the tabs of a window): it writes into the box that showed it last.
    void attach(QLineEdit* box, QAbstractButton* button = nullptr);
    // The panel takes a place in the window's layout instead of floating over the host.
    void setFloating(bool on) { floating_ = on; }
    // A command run by "修改(F9)" (only with rows).
    void setModify(std::function<void()> modify) { modify_ = std::move(modify); }

    // Points the query at its statement (it runs when the grid is first shown) and, unless
    // the filter is kept, clears the filter.
    void open();
    void close();

    void showPanel();
    void hidePanel();
    bool isShown() const { return isVisible(); }
    // Filters the rows by the text (trimmed).
    void filter(const QString& text);
    // "确定(F5)": takes the current row (nothing without rows). True when a row was taken.
    bool take();
    // The current row's value.
    QVariant value(const QString& field) const;

Q_SIGNALS:
    void picked();
    void allChosen();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    PickerPanelSpec spec_;
    QWidget* host_;
    TFGrid* grid_;
    QCheckBox* all_ = nullptr;
    QPointer<QLineEdit> box_;
    std::function<void()> modify_;
    bool floating_ = true;
};
