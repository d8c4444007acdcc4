#pragma once

#include "ui/blocks/tfdialog.h"

class QLabel;

// The about box: a borderless picture; Esc or a click on it closes it.
class TF_About : public TFDialog {
    Q_OBJECT
public:
    explicit TF_About(QWidget* parent = nullptr);

    QLabel* Image1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
