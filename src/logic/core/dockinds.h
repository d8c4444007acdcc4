#pragma once

// The kinds of saved documents and where each lives. The kind of a document is told by
// the first two characters of its number ("CJ260315010001" is a purchase receipt), so
// every window that shows documents of several kinds (the document lookup, the partner
// accounts, the goods movement ledger) finds the tables of a number here.

#include <QString>
#include <optional>
#include <vector>

// In the order the document lookup lists them.
enum class DocKind {
    Receipt = 1,       // CJ 采购进货单
    PurchaseReturn,    // CT 采购退货单
    SupplierPayment,   // GF supplier payment (or a bookkeeping row of the supplier account)
    Sale,              // XS 商品销售单
    CustomerReturn,    // XT 顾客退货单
    CustomerReceipt,   // KF customer receipt (or a bookkeeping row of the customer account)
    Transfer,          // DB 库存调拨单
    Loss,              // BS 商品报损单
    Overflow,          // BY 商品报溢单
};

struct DocKindInfo {
    DocKind kind;
    const char* prefix;          // "CJ"
    const char* headerTable;     // "jxc_jhd"
    const char* headerNumber;    // "j_sn"
    // The goods lines; nullptr for the payments, which have none.
    const char* linesTable;      // "jxc_jhsp"
    const char* linesNumber;     // "j_sn"
    const char* quantity;        // "jh_sl"
};

// Every kind, in the lookup's order.
const std::vector<DocKindInfo>& docKinds();
const DocKindInfo& docKindInfo(DocKind kind);
// The kind of a number by its first two characters; nullopt for any other prefix.
std::optional<DocKind> docKindOfNumber(const QString& number);
