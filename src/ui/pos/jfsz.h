#pragma once

// The points rule TF_Jfsz ("积分设置"): the money spent per point earned and whether the
// remainder that made no whole point carries over to the next purchase.

#include "ui/blocks/tfdialog.h"

class MoneyEdit;
class QCheckBox;

class TF_Jfsz : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Jfsz(QWidget* parent = nullptr);
    void saveValue();

protected:
    void formShow() override;

private:
    MoneyEdit* tmfje_;
    QCheckBox* chkLj_;
};
