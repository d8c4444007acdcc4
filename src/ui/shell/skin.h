#pragma once

#include "ui/blocks/tfdialog.h"

#include <QStringList>

class QComboBox;
class QPushButton;

// The skin chooser. A skin is a Qt style sheet skinfiles/<name>.qss in the program
// folder, applied to the whole application. Choosing a skin in the list applies it
// at once; "确定更换" stores it in jxc_skin, and the main window applies the stored
// skin at every start.
class TF_Skin : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Skin(QWidget* parent = nullptr);

    // The 29 skin names in list order; "Blue" is the default.
    static const QStringList& skinNames();
    static QString defaultSkin() { return QStringLiteral("Blue"); }

    // Applies the skin of that name to the whole application. When its style sheet is
    // missing or unreadable (or the name is no plain file name), the look stays as it
    // was, the operator is told so, and false is returned.
    bool ChangeSkin(const QString& skinName);
    // The skin applied last ('' before any).
    QString currentSkin() const { return current_; }

    void btnOKClick();

    QComboBox* comSkin;
    QPushButton* btnOK;

protected:
    void formShow() override;

private:
    void comSkinChange(int index);

    QString current_;
};

// The style sheet of a skin in the program folder: its text, or not ok with the
// reason when the file is missing or unreadable or the name is no plain file name.
struct SkinSheet {
    bool ok = false;
    QString text;
    QString reason;
};
// The skin's style sheet, followed by the rules every skin shares (skinCommonRules).
SkinSheet readSkinSheet(const QString& programDir, const QString& skinName);
QString skinCommonRules();
