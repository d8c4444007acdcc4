#pragma once

// Directors: the list TF_Color (also the director picker of the goods editors), its add
// dialog TF_Color_Add and modify dialog TF_Color_Modi.
//
// An opener (goods add/modify dialog, new-goods dialog) registers once how its director
// combo takes a choice, and sets HandoffCaller before it shows the list:
//     handback::setTarget(DirectorChannel, "spxxgl_add", this,
//                         {{}, [this](const QString& name) { refillDirectorCombo(comColor, name); }});
//     HandoffCaller = "spxxgl_add";
//     WindowRegistry::instance().show("TF_Color");

#include "ui/blocks/masterlist.h"
#include "ui/blocks/tfdialog.h"

class QComboBox;
class QLineEdit;
class QRadioButton;

inline const QString DirectorChannel = QStringLiteral("director");

// Refills a director combo (every director's name, newest first, no blank item) and
// selects the item equal to `select` (none when absent).
void refillDirectorCombo(QComboBox* combo, const QString& select);

class TF_Color : public TF_MasterList {
    Q_OBJECT
public:
    explicit TF_Color(QWidget* parent = nullptr);

    QRadioButton* rCs() const { return rCs_; }
    QRadioButton* rSj() const { return rSj_; }
    // Refills the caller's combo with the current row's director.
    void setComValue();
    // "确定": refills the caller's combo and closes.
    void btnOKClick();

protected:
    void shown() override;
    void addRow() override;
    void modifyRow(int row) override;
    void afterDelete() override;

private:
    QRadioButton* rCs_;
    QRadioButton* rSj_;
};

class TF_Color_Add : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Color_Add(QWidget* parent = nullptr);
    void saveValue();

protected:
    void formShow() override;

private:
    QLineEdit* tname_;
};

class TF_Color_Modi : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Color_Modi(QWidget* parent = nullptr);
    // The row to edit (the list's current row).
    void setRow(const QString& code, const QString& name);
    void saveValue();

protected:
    void formShow() override;

private:
    QLineEdit* tname_;
    QString code_;
    QString name_;
};
