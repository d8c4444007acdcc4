#pragma once

// The supplier payment "付款单(供货商)" (TF_WlzwGhs_FuKuan), its choice dialog "选择付款方式"
// (TF_WlzwGhs_FK1) and its two shortfall dialogs: TF_WlzwGhs_Fukuan_Chae for the automatic
// allocation ("yh", "qk") and TF_Wlzwghs_Fukuan_Chae2 for one receipt ("yfk", "yh", "qk",
// with a reminder date). How an account window opens them: settlementwindow.h.

#include "ui/accounts/settlementwindow.h"
#include "ui/trade/shortfall.h"

class TF_WlzwGhs_FuKuan : public SettlementWindow {
    Q_OBJECT
public:
    explicit TF_WlzwGhs_FuKuan(QWidget* parent = nullptr);
};

class TF_WlzwGhs_FK1 : public SettlementChooser {
    Q_OBJECT
public:
    explicit TF_WlzwGhs_FK1(QWidget* parent = nullptr);
};

class TF_WlzwGhs_Fukuan_Chae : public ShortfallDialog {
    Q_OBJECT
public:
    explicit TF_WlzwGhs_Fukuan_Chae(QWidget* parent = nullptr);
};

class TF_Wlzwghs_Fukuan_Chae2 : public ShortfallDialog {
    Q_OBJECT
public:
    explicit TF_Wlzwghs_Fukuan_Chae2(QWidget* parent = nullptr);
};
