#pragma once

#include "logic/purchasing/purchase_posting.h"
#include "ui/purchasing/cgth.h"
#include "ui/purchasing/cgth_add.h"
#include "ui/trade/docquerypage.h"
#include "receiptfixture.h"

#include <QTabWidget>
#include <QToolButton>

// The receipt fixture's shop with a second supplier 华纳唱片 ("100002") and the purchase
// return window. Receipts are posted through the receipt's own posting.
class ReturnTest : public ReceiptTest {
protected:
    static inline const QString Warner = QStringLiteral("100002");
    static inline const QString R1 = QStringLiteral("CT260315010001");
    static inline const QString R2 = QStringLiteral("CT260315010002");

    void SetUp() override
    {
        ReceiptTest::SetUp();
        addSupplier(Warner, "华纳唱片", "HNCP", "021-5555", "上海");
    }
    void TearDown() override
    {
        clearDocQueryPages();
        ReceiptTest::TearDown();
    }

    // The return window, shown (its activation has run, again when it was showing).
    TF_Cgth* openReturn()
    {
        auto* w = WindowRegistry::instance().get<TF_Cgth>("TF_Cgth");
        w->hide();
        w->show();
        QApplication::processEvents();
        return w;
    }
    int returnLines(const QString& number) { return count("jxc_thsp", "gl_djh=?", {number}); }

    struct Line {
        QString goods;
        Money price;
        Money qty;
    };
    // A receipt of the supplier on 2026-03-01 into the main warehouse, posted.
    void postReceipt(const QString& number, const QString& supplier, const QList<Line>& lines, Money paid,
                     ShortfallChoice choice = ShortfallChoice::None)
    {
        Money payable;
        for (const Line& l : lines) {
            receiptLine(number, l.goods, l.price, l.qty);
            payable += l.price * l.qty;
        }
        PurchaseReceipt rc;
        rc.number = number;
        rc.supplierSn = supplier;
        rc.warehouseSn = MainWh;
        rc.handlerSn = Handler;
        rc.date = QDate(2026, 3, 1);
        rc.payable = payable;
        rc.paid = paid;
        rc.choice = choice;
        rc.accountName = Cash;
        rc.note = "三月进货";
        rc.operatorName = "admin";
        postPurchaseReceipt(db(), rc);
    }
    // Lines written under the open return as the goods picker writes them, then taken in.
    void pickLines(TF_Cgth* w, const QList<Line>& lines)
    {
        for (const Line& l : lines)
            addDocumentLine(db(), PurchaseReturnLineStore, w->number(), l.goods, l.price, l.qty, "admin");
        w->takePickedLines();
    }
    // A stand-in for the purchase query, registered under its class name: it runs `body`
    // while it is shown.
    void registerQuery(std::function<void()> body)
    {
        WindowRegistry::instance().add("TF_Cgth_Zdth", [] {
            auto* d = new QDialog;
            d->setObjectName("TF_Cgth_Zdth");
            return d;
        });
        ui->onDialog([body](QDialog* d) {
            body();
            return QDialog::Accepted;
        });
    }
};
