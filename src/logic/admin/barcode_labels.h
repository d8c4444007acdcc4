#pragma once

// Barcode labels: the queue of goods whose labels are wanted (jxc_tm, one row per goods
// with the number of labels) and the one label layout (jxc_tmdy).
//
//     switch (checkLabelGoods(db, typed)) { ... }          // the entry row's checks
//     queueLabels(db, "10000001", 3);                        // a new row, or 3 more labels
//     setLabelCount(db, rowId, 5);  removeQueuedGoods(db, "10000001");
//     LabelLayout l = loadLabelLayout(db);  saveLabelLayout(db, l);
//
// The receipt and the sale queue a goods through queueBarcodeLabel (trade/doclines.h).

#include "logic/core/database.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The label queue as the list shows it (Q_Tm): rows whose goods still exists, in the
// order they were added, with the goods' name, barcode and retail price.
QString labelQueueStatement();
// The goods offered by the picker (Q_Goods8): in use, with a barcode, not "00000000".
QString labelGoodsStatement();

enum class LabelGoodsCheck {
    NoNumber,        // "请输入商品编号！"
    UnknownGoods,    // "系统中没有所查询的商品，请核对后输入！"
    Queued,          // already in the queue: "商品编号已经存在，是否累加条码数量？"
    New,
};
inline const QString LabelNoNumberText = QStringLiteral("请输入商品编号！");
inline const QString LabelUnknownGoodsText = QStringLiteral("系统中没有所查询的商品，请核对后输入！");
inline const QString LabelQueuedQuestion = QStringLiteral("商品编号已经存在，是否累加条码数量？");
inline const QString LabelCountText = QStringLiteral("数量必须大于0！");
inline const QString LabelDeleteQuestion = QStringLiteral("您确定要删除选中的商品条码吗？");

// The goods number exactly as stored (a barcode is not looked up); the text is taken as
// given, so the caller trims and normalises it first. A blocked goods or one without a
// barcode is found too.
LabelGoodsCheck checkLabelGoods(Database& db, const QString& goodsSn);

// A count typed into a count box: a whole number above 0 (at most 4 digits); nullopt for
// an empty box, 0, a negative number or anything else.
std::optional<int> labelCount(const QString& text);

// Queues the goods with that many labels, or adds them to its queued count. One row per goods.
void queueLabels(Database& db, const QString& goodsSn, int count);
// The count of one queue row (by id); count above 0.
void setLabelCount(Database& db, qint64 rowId, int count);
void removeQueuedGoods(Database& db, const QString& goodsSn);

struct QueuedLabel {
    QString goodsSn;
    QString name;
    QString barcode;    // g_sptm, '' when the goods has none
    int count = 0;
};
// The queue in its order, goods that no longer exist left out.
std::vector<QueuedLabel> queuedLabels(Database& db);

// The texts of the layout's barcode types, by the index stored in tm_codetype.
const QStringList& labelBarcodeTypeNames();

// Text alignment of the title and the footer (tm_titlealign, tm_footalign).
enum class LabelAlign { Centre = 0, Left = 1, Right = 2 };

// The label layout, the one row of jxc_tmdy. Sizes of the paper in millimetres, offsets
// and heights in pixels of the layout (1/96 inch). The defaults are the seeded row.
struct LabelLayout {
    int width = 100;            // tm_width: the paper, one row of labels
    int height = 30;            // tm_height
    int perRow = 1;             // tm_num
    int padding = 150;          // tm_padding: from one label's start to the next's (2 or more a row)
    bool titleShown = true;     // tm_titledisp
    QString title = QStringLiteral("Orvane软件标题");
    int titleLeft = 2;
    int titleTop = 2;
    int titleSpacing = 2;       // tm_titlepadding: between the lines of the title
    int titleAlign = 0;         // LabelAlign
    QString code = QStringLiteral("1234567890");   // tm_code: the test label's content
    int codeLeft = 2;
    int codeTop = 50;
    int codeHeight = 50;
    int codeType = 14;          // index into labelBarcodeTypeNames(): "bcCodeEAN13"
    bool codeShown = true;      // tm_codedisp: the text under the bars
    bool footShown = true;      // tm_footdisp
    QString foot = QStringLiteral("Orvane软件脚注");
    int footLeft = 2;
    int footTop = 100;
    int footSpacing = 2;
    int footAlign = 0;

    bool operator==(const LabelLayout&) const = default;
};

// The stored layout; the defaults when the table has no row.
LabelLayout loadLabelLayout(Database& db);
// Writes all 22 columns into the first row (a new row when there is none). One transaction.
void saveLabelLayout(Database& db, const LabelLayout& layout);
