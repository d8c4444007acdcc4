#pragma once

// The gift list TF_Zpgl ("赠品管理"): the exchanged gift lines of a period, searched by the
// gift's number, short code or name, with the member (empty for an ordinary customer); its
// own print "兑换赠品信息", the export, and "兑换赠品", which opens the exchange and lists
// again afterwards.

#include "ui/blocks/querypanel.h"

class TF_Zpgl : public TF_QueryWindow {
    Q_OBJECT
public:
    explicit TF_Zpgl(QWidget* parent = nullptr);

    void btnDhzpClick();

protected:
    void formShow() override;
};
