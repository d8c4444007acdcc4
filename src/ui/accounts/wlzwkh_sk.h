#pragma once

// The customer receipt "收款单(客户)" (TF_WlzwKh_SK), its choice dialog "选择收款方式"
// (TF_Wlzwkh_Skfs) and its two shortfall dialogs: TF_Wlzwkh_Sk_Chae2 for the automatic
// allocation ("yh", "qk") and TF_WlzwKh_Sk_Chae for one sale ("yfk", "yh", "qk", with a
// reminder date). How an account window opens them: settlementwindow.h.

#include "ui/accounts/settlementwindow.h"
#include "ui/trade/shortfall.h"

class TF_WlzwKh_SK : public SettlementWindow {
    Q_OBJECT
public:
    explicit TF_WlzwKh_SK(QWidget* parent = nullptr);
};

class TF_Wlzwkh_Skfs : public SettlementChooser {
    Q_OBJECT
public:
    explicit TF_Wlzwkh_Skfs(QWidget* parent = nullptr);
};

class TF_Wlzwkh_Sk_Chae2 : public ShortfallDialog {
    Q_OBJECT
public:
    explicit TF_Wlzwkh_Sk_Chae2(QWidget* parent = nullptr);
};

class TF_WlzwKh_Sk_Chae : public ShortfallDialog {
    Q_OBJECT
public:
    explicit TF_WlzwKh_Sk_Chae(QWidget* parent = nullptr);
};
