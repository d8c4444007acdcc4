#pragma once

// ClassChooser: a read-only class box ("所有类别" at first) whose click shows a panel with
// the goods class tree over the window. "确定" or a double click on a class puts its name
// into the box, hides the panel and reports the class; "退出" hides the panel. The class a
// search takes is the one selected in the tree (the root: no class code).
//
//     auto* lb = new ClassChooser(QStringLiteral("tsplb"), this);   // the window hosts the panel
//     connect(lb, &ClassChooser::chosen, this, [this] { search(); });
//     lb->reset();                   // tree re-read, root selected, "所有类别"
//     lb->classCode();               // gc_sn of the selected class, '' for the root
//
// One panel can serve several boxes (a window whose pages each have a class box over one
// tree): addBox() makes another box; the panel writes into the box that showed it and
// reports that box by chosenFor().

#include "ui/blocks/goodsclasstree.h"

#include <QWidget>

class QFrame;
class QLineEdit;
class QPushButton;

class ClassChooser : public QWidget {
    Q_OBJECT
public:
    // host: the window the panel is drawn over.
    ClassChooser(const QString& boxName, QWidget* host);

    QLineEdit* box() const { return box_; }
    GoodsClassTree* tree() const { return tree_; }
    QFrame* panel() const { return panel_; }

    // The tree re-read with the root selected, and every box "所有类别".
    void reset();
    QLineEdit* addBox(const QString& boxName, QWidget* parent);
    // The box's class: '' while it reads "所有类别", else the tree's current class.
    QString classCode(const QLineEdit* box) const;
    void showPanelFor(QLineEdit* box);
    QString classCode() const { return tree_->currentClass().sn; }
    QString text() const;
    void showPanel();
    void hidePanel();
    // "确定": takes the tree's current class.
    void choose();

Q_SIGNALS:
    void chosen(const GoodsClass& c);
    void chosenFor(QLineEdit* box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* host_;
    QLineEdit* box_;
    QFrame* panel_;
    GoodsClassTree* tree_;
    QList<QLineEdit*> boxes_;
    QLineEdit* active_ = nullptr;
};
