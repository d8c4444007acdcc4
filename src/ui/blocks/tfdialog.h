#pragma once

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QStringList>
#include <functional>
#include <optional>

class QBoxLayout;
class QPushButton;
class QSpacerItem;

// Base of the program's dialogs: formShow() runs each time the window is shown
// (the window sets itself up there), guarded() runs a database action so that
// a failure is shown to the operator instead of escaping the event loop, and
// setSaveKey() makes F5 run the dialog's save wherever the focus is (setSearchKey() F2 the
// search of a search window).
//
// Enter: in a small entry dialog (a save key and no list of its own, or setEnterSaves) Enter
// in the last input, and in a box named by addEnterSaveBox, confirms as F5 does, so a cashier
// who types the amount and presses Enter is done. No push button is the default by accident:
// only one made default on purpose (setDefault) answers Enter elsewhere. A box that gives
// Enter a meaning of its own (it takes the key) keeps it. A save key that deletes, replaces
// or resets stored data (setSaveKeyDestroys) never runs on Enter: only on F5 or its button,
// which ask first.
//
// Geometry: the first showing fits the window into the screen's work area (a 1024x768
// screen included) and centres it; when the window has set itself up (formShow) and its
// contents ask for more width than it was given (grids whose columns hold their texts
// whole), it widens as far as the screen has room, so a wider screen (1366x768) shows more
// whole. Every later showing puts it back exactly where the operator left it, with its
// size, so a kept window neither wanders nor creeps. A window is never narrower than its
// title bar needs to show its title whole, whatever title it takes.
class TFDialog : public QDialog {
    Q_OBJECT
public:
    explicit TFDialog(QWidget* parent = nullptr);

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    virtual void formShow() {}

    // The shared queries of the window, closed when it closes (not when it is minimised).
    void closeOnHide(const QStringList& queryNames) { closeOnHide_ << queryNames; }

    // F5 runs `save` (the dialogs see their keys before the boxes that ignore them).
    void setSaveKey(std::function<void()> save) { saveKey_ = std::move(save); }
    // The keys of the search windows: F2 runs `search` wherever the focus is, Esc closes and
    // Enter starts nothing (the search button, F2 and the presets do).
    void setSearchKey(std::function<void()> search) { searchKey_ = std::move(search); }
    // Whether Enter in the last input runs the save key; by default a dialog without a list of
    // its own does.
    void setEnterSaves(bool on) { enterSaves_ = on; }
    // Enter in `box` runs the save key as well, as in the last input: the box the entry is
    // typed into where it is not the last one (the amount of a receipt). Turns setEnterSaves on.
    void addEnterSaveBox(QWidget* box)
    {
        enterSaveBoxes_ << box;
        enterSaves_ = true;
    }
    // The save key deletes, replaces or resets stored data (a deletion, a clean-up, a year-end
    // closing, a restore, an import that replaces): Enter never runs it, whatever
    // setEnterSaves says, so a key pressed to finish typing cannot destroy data. F5 and the
    // dialog's button still run it.
    void setSaveKeyDestroys() { saveDestroys_ = true; }
    // The last box of the focus chain that takes typing (a text box, spin box or combo box
    // shown and enabled); nullptr when there is none.
    QWidget* lastInput() const;

    // The save and exit buttons in a right-aligned row at the end of the layout (after
    // `before`): the first runs `save`, as F5 does; the second closes the dialog, as Esc does.
    // Returns the save button.
    QPushButton* addSaveExitButtons(QBoxLayout* layout, const QString& saveCaption, const QString& saveName,
                                    const QString& exitCaption, const QString& exitName,
                                    const std::function<void()>& save, const QList<QPushButton*>& before = {});
    // Runs the action; a DbError (the transaction has rolled back) is shown with
    // the title "系统提示" and false is returned.
    bool guarded(const std::function<void()>& action);
    // Runs the action as guarded() does and returns its value; nullopt after a database error.
    template <class Action>
    auto guardedValue(Action&& action) -> std::optional<decltype(action())>
    {
        std::optional<decltype(action())> out;
        guarded([&] { out = action(); });
        return out;
    }

private:
    void fitIntoScreen();
    // Widens the window, on its first showing, towards the width its contents ask for.
    void growToContents();
    // Room in the layout for the title bar to show the title whole.
    void keepTitleWhole();
    bool enterSaves() const;
    // Enter that no box took: true when it was used.
    bool takeEnter();

    std::function<void()> saveKey_;
    std::optional<bool> enterSaves_;
    QList<QWidget*> enterSaveBoxes_;
    bool saveDestroys_ = false;
    std::function<void()> searchKey_;
    QByteArray geometry_; // where the window was when it was last hidden
    bool firstShowing_ = false;
    QSpacerItem* titleRoom_ = nullptr;
    QStringList closeOnHide_;
};

// The same outside a TFDialog.
bool runGuarded(const std::function<void()>& action, QWidget* parent = nullptr);
