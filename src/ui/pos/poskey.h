#pragma once

// The till's key settings TF_PosKey ("快捷键设置"): one box per till function showing its
// key. The boxes stay disabled until "单击该按钮开始设置快捷键"; then releasing a key in a box
// (auto-repeat ignored) binds it at once, unless a function already holds it or the till
// keeps it (F5 pays, F1 helps), and a key without a name is ignored. "确定" rewrites the
// till's key legend; the till reads its keys again after the window closes.

#include "ui/blocks/tfdialog.h"

#include <QList>

class QLineEdit;

class TF_PosKey : public TFDialog {
    Q_OBJECT
public:
    explicit TF_PosKey(QWidget* parent = nullptr);

    void setKeyValkue(bool enabled);
    void btnStartClick();
    // A released key in the box of a function, as its virtual-key code.
    void saveValue(QLineEdit* box, const QString& functionName, int keyCode);
    void btnSaveClick();
    // The box of a function ("会员" is the member box txzhy).
    QLineEdit* box(const QString& functionName) const;

protected:
    void formShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct KeyBox {
        QString functionName;
        QLineEdit* box = nullptr;
    };
    QList<KeyBox> boxes_;
};
