#pragma once

#include "logic/purchasing/purchase_posting.h"
#include "logic/sales/sale_posting.h"
#include "ui/accounts/accounts_windows.h"
#include "ui/accounts/partneraccounts.h"
#include "ui/widgets/windowregistry.h"
#include "scriptedui.h"
#include "tradefixture.h"

// The trade shop with the account windows registered, and the documents the account
// windows list: a receipt from the supplier and a sale to the customer on March 10 whose
// shortfall stays owed, each posted as its window posts it.
class PartnerAccountsFixture : public TradeTest {
protected:
    static inline const QString Cj = QStringLiteral("CJ260310010001");
    static inline const QString Xs = QStringLiteral("XS260310010001");

    void SetUp() override
    {
        TradeTest::SetUp();
        registerAccountsWindows();
    }
    void TearDown() override
    {
        WindowRegistry::instance().clear();
        TradeTest::TearDown();
    }

    // The receipt Cj (its lines stored first) paid in cash, the rest owed.
    PurchaseReceipt owedReceipt(Money payable, Money paid)
    {
        PurchaseReceipt r;
        r.number = Cj;
        r.supplierSn = Supplier;
        r.warehouseSn = MainWh;
        r.handlerSn = Handler;
        r.date = QDate(2026, 3, 10);
        r.payable = payable;
        r.paid = paid;
        r.choice = ShortfallChoice::Owed;
        r.accountName = Cash;
        r.operatorName = "admin";
        return r;
    }
    // The sale Xs (its lines stored first) received in cash, the rest owed.
    Sale owedSale(Money receivable, Money received)
    {
        Sale s;
        s.number = Xs;
        s.customerSn = Customer;
        s.warehouseSn = MainWh;
        s.handlerSn = Handler;
        s.date = QDate(2026, 3, 10);
        s.receivable = receivable;
        s.received = received;
        s.choice = ShortfallChoice::Owed;
        s.accountName = Cash;
        s.operatorName = "admin";
        return s;
    }

    TF_PartnerAccounts* open(const QString& className)
    {
        auto* w = WindowRegistry::instance().get<TF_PartnerAccounts>(className);
        w->show();
        return w;
    }

    ScriptedUiScope ui;
};
