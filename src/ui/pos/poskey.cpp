/*
 * Lets the cashier bind a key to each till function: the constructor lays out one read-only box
 * per entry of Boxes, and formShow fills each box with the key name stored for its function, then
 * disables them all. btnStartClick enables the boxes, and eventFilter turns each released key in a
 * box into a virtual-key code for saveValue. saveValue stores the binding through saveTillKey and
 * reacts to its outcome. btnSaveClick only refreshes the open till's legend and closes; each
 * binding has already been written as its key was released.
 */
#include "ui/pos/poskey.h"

#include "logic/core/datamodule.h"
#include "logic/core/keynames.h"
#include "logic/pos/till_settings.h"
#include "ui/pos/posxs.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The boxes in their places: box name, label, the function whose key it holds.
struct BoxEntry {
    const char* name;
    const char* label;
    const char* function;
};
// Twelve entries, laid out three to a row in the constructor; the function string is the name
// stored with the key and looked up by box().
constexpr BoxEntry Boxes[] = {
    {"tfk", "付款：", "付款"},     {"tsl", "数量：", "数量"},         {"tqx", "钱箱：", "钱箱"},
    {"tgd", "挂单：", "挂单"},     {"tjg", "解挂：", "解挂"},         {"tsc", "删除：", "删除"},
    {"tqq", "全清：", "全清"},     {"tyxsp", "已选商品数量：", "已选商品数量"},
    {"thb", "换班：", "换班"},     {"txzhy", "选择会员：", "会员"},   {"tsj", "锁机：", "锁机"},
    {"txgzk", "修改折扣：", "修改折扣"},
};

Database& keysDb()
{
    // Every read and write of the key bindings goes through the data module's one database.
    return F_DataModule->db();
}

} // namespace

TF_PosKey::TF_PosKey(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_PosKey"));
    setWindowTitle(QStringLiteral("快捷键设置"));
    auto* root = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    int i = 0;
    // Each entry takes two grid columns, label then box; for example entry 4 (tjg) lands at row
    // 4/3 = 1, with its label in column (4%3)*2 = 2 and its box in column 3.
    for (const BoxEntry& e : Boxes) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QString::fromLatin1(e.name));
        box->setReadOnly(true);
        // The dialog's eventFilter sees every key in the box, so the read-only box never shows
        // typed text.
        box->installEventFilter(this);
        const int row = i / 3;
        const int col = (i % 3) * 2;
        grid->addWidget(new QLabel(QString::fromUtf8(e.label), this), row, col, Qt::AlignRight);
        grid->addWidget(box, row, col + 1);
        // boxes_ keeps the order of Boxes, so boxes_.first() is the pay box tfk.
        boxes_.append({QString::fromUtf8(e.function), box});
        ++i;
    }
    root->addLayout(grid);
    root->addWidget(new QLabel(QStringLiteral("快捷键不能设置成数字键或字母键，请选用各功能键！"), this));
    root->addWidget(new QLabel(QStringLiteral("(默认F5为“付款”的快捷键，上下方向键为选择记录键！)"), this));
    auto* start = makeButton(QStringLiteral("单击该按钮开始设置快捷键"), QStringLiteral("btnStart"), this);
    connect(start, &QPushButton::clicked, this, &TF_PosKey::btnStartClick);
    auto* save = makeButton(QStringLiteral("确定"), QStringLiteral("btnSave"), this);
    connect(save, &QPushButton::clicked, this, &TF_PosKey::btnSaveClick);
    auto* exit = makeButton(QStringLiteral("退出"), QStringLiteral("btnExit"), this);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addWidget(start);
    row->addStretch();
    row->addWidget(save);
    row->addWidget(exit);
    root->addLayout(row);
}

QLineEdit* TF_PosKey::box(const QString& functionName) const
{
    for (const KeyBox& b : boxes_) {
        if (b.functionName == functionName)
            return b.box;
    }
    // A function name not among the twelve gives null, so callers must check the result.
    return nullptr;
}

void TF_PosKey::formShow()
{
    // If loading fails, guarded stops the filling, yet the boxes are still disabled below.
    guarded([this] {
        for (const KeyBox& b : boxes_)
            b.box->setText(getFunctionKeyName(keysDb(), b.functionName));
    });
    // Boxes stay disabled until btnStartClick, so just opening the window cannot rebind a key.
    setKeyValkue(false);
}

void TF_PosKey::setKeyValkue(bool enabled)
{
    for (const KeyBox& b : boxes_)
        b.box->setEnabled(enabled);
}

void TF_PosKey::btnStartClick()
{
    setKeyValkue(true);
    // Boxes is a fixed non-empty table, so first() always has an element.
    boxes_.first().box->setFocus();
}

bool TF_PosKey::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses and releases are handled here; all other events take the usual path.
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return TFDialog::eventFilter(watched, event);
    for (const KeyBox& b : boxes_) {
        if (b.box != watched)
            continue;
        auto* e = static_cast<QKeyEvent*>(event);
        // Tab moves between the boxes; every other key is taken on its release.
        if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab)
            return false;
        if (event->type() == QEvent::KeyRelease && !e->isAutoRepeat())
            saveValue(b.box, b.functionName, virtualKeyForQtKey(e->key(), e->modifiers()));
        // Both the press and the release are consumed, so the key does nothing else in the dialog.
        return true;
    }
    return TFDialog::eventFilter(watched, event);
}

void TF_PosKey::saveValue(QLineEdit* box, const QString& functionName, int keyCode)
{
    // Zero means virtualKeyForQtKey gave no code for the key, so nothing is stored.
    if (keyCode == 0)
        return;
    TillKeyBinding b;
    // When the store throws, guarded reports it and the box keeps its old text.
    if (!guarded([&] { b = saveTillKey(keysDb(), functionName, keyCode); }))
        return;
    switch (b.outcome) {
    case TillKeyBinding::Outcome::Taken:
        showInfo(tillKeyTakenText(b.holder), this);
        break;
    case TillKeyBinding::Outcome::Stored:
        box->setText(b.keyName);
        break;
    case TillKeyBinding::Outcome::NoName:
        break;
    }
}

void TF_PosKey::btnSaveClick()
{
    // The till is only refreshed if it is already open; tillWindow does not open it.
    if (TF_Posxs* till = tillWindow())
        till->refreshKeyLegend();
    accept();
}
