/*
 * The tip-of-the-day dialog reads its texts from jxc_mryt and its startup switch from jxc_txdisp.
 * formShow picks a tip in rotation, showTip makes it the current tip and records it in the table,
 * and the previous and next buttons step from it by id, wrapping at either end. currentTipId_ is
 * the state they share: stepping starts from it, so before any tip is shown, next gives the lowest
 * id. Leaving through 退出 or Esc stores the switch.
 */
#include "ui/shell/mryt.h"

#include "logic/base/clock.h"
#include "logic/core/datamodule.h"
#include "ui/widgets/keypreview.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

TF_Mryt::TF_Mryt(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Mryt"));
    setWindowTitle(QStringLiteral("每日一贴"));
    setMinimumSize(442, 158);

    auto* bulb = new QLabel(this);
    bulb->setObjectName(QStringLiteral("Image1"));
    bulb->setPixmap(QPixmap(QStringLiteral(":/pictures/icons/dialog-information.png")));
    auto* group = new QGroupBox(QStringLiteral("操作提示"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    lMsg = new QLabel(group);
    lMsg->setObjectName(QStringLiteral("lMsg"));
    lMsg->setWordWrap(true);
    lMsg->setFixedWidth(290);
    lMsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lMsg->setMinimumHeight(48);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(lMsg);

    chkDisp = new QCheckBox(QStringLiteral("启动时显示"), this);
    chkDisp->setObjectName(QStringLiteral("chkDisp"));
    btnPrev = new QPushButton(QStringLiteral("上一贴"), this);
    btnPrev->setObjectName(QStringLiteral("btnPrev"));
    btnNext = new QPushButton(QStringLiteral("下一贴"), this);
    btnNext->setObjectName(QStringLiteral("btnNext"));
    btnExit = new QPushButton(QStringLiteral("退出"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    // No button becomes the dialog's default, so Enter presses none of them on its own.
    for (QPushButton* b : {btnPrev, btnNext, btnExit})
        b->setAutoDefault(false);
    connect(btnPrev, &QPushButton::clicked, this, &TF_Mryt::btnPrevClick);
    connect(btnNext, &QPushButton::clicked, this, &TF_Mryt::btnNextClick);
    connect(btnExit, &QPushButton::clicked, this, &TF_Mryt::btnExitClick);

    auto* top = new QHBoxLayout;
    top->addWidget(bulb, 0, Qt::AlignTop);
    top->addWidget(group, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(chkDisp);
    bottom->addStretch();
    bottom->addWidget(btnPrev);
    bottom->addWidget(btnNext);
    bottom->addWidget(btnExit);
    auto* root = new QVBoxLayout(this);
    root->addLayout(top);
    root->addLayout(bottom);

    // Esc anywhere in the window is "退出"; the close box stores nothing.
    new KeyPreview(this, [this](QKeyEvent* e) {
        if (e->key() != Qt::Key_Escape)
            return false;
        btnExitClick();
        return true;
    });
}

void TF_Mryt::formShow()
{
    // Reset before the query, so an empty or failing table leaves the id "0" and the switch off.
    currentTipId_ = QStringLiteral("0");
    chkDisp->setChecked(false);
    QString id;
    QString text;
    guarded([&] {
        Database& db = F_DataModule->db();
        // Only the exact text "1" turns the switch on; any other value, or no row, leaves it off.
        if (db.queryScalar(QStringLiteral("select t_mryt from jxc_txdisp")) == QLatin1String("1"))
            chkDisp->setChecked(true);
        // The first two tips by state ("0" before "1") and id: the first one unless it
        // was already shown on another day, in which case the second one.
        const QList<QVariantMap> candidates =
            db.selectRows(QStringLiteral("select id,mr_ts,mr_rq from jxc_mryt order by mr_state,id limit 2"));
        if (candidates.isEmpty())
            return;
        const QString firstDate = candidates.first().value(QStringLiteral("mr_rq")).toString();
        const QVariantMap* chosen = nullptr;
        // Example with tips 1, 2 and 3: tip 1 was shown on an earlier day and tip 2 yesterday, so
        // tip 2 has state "1". The query returns tip 1 (state "0", old date) and tip 3 (state "0",
        // no date). Tip 1's date is neither empty nor today, so tip 3 is chosen. A first tip dated
        // today is shown again on the same day.
        if (firstDate.isEmpty() || firstDate == Clock::todayText())
            chosen = &candidates.first();
        else if (candidates.size() > 1)
            chosen = &candidates.at(1);
        if (chosen) {
            id = chosen->value(QStringLiteral("id")).toString();
            text = chosen->value(QStringLiteral("mr_ts")).toString();
        } else {
            text = db.queryScalar(QStringLiteral("select mr_ts from jxc_mryt order by id limit 1"));
            id = db.queryScalar(QStringLiteral("select id from jxc_mryt order by id limit 1"));
        }
    });
    if (id.isEmpty()) {
        // No tip at all: an empty page; the switch is still stored on leaving.
        lMsg->clear();
        return;
    }
    showTip(id, text);
}

void TF_Mryt::showTip(const QString& id, const QString& text)
{
    // Set before the updates so they mark this id; it stays set even if the writes fail.
    currentTipId_ = id;
    guarded([&] {
        Database& db = F_DataModule->db();
        Transaction t(db);
        // Clearing every mr_state first leaves the chosen id as the only "1" row. The three
        // updates commit together.
        db.execSql(QStringLiteral("update jxc_mryt set mr_state='0'"));
        db.execSql(QStringLiteral("update jxc_mryt set mr_state='1',mr_rq=? where id=?"),
                   {Clock::todayText(), currentTipId_.toLongLong()});
        // The switch is also stored each time a tip is shown, not only on leaving.
        db.execSql(QStringLiteral("update jxc_txdisp set t_mryt=?"),
                   {chkDisp->isChecked() ? QStringLiteral("1") : QStringLiteral("0")});
        t.commit();
    });
    lMsg->setText(text);
}

void TF_Mryt::btnNextClick()
{
    QList<QVariantMap> rows;
    guarded([&] {
        Database& db = F_DataModule->db();
        // The smallest id above the current one; with none above, the lowest id. Example: with ids
        // 2, 5 and 9, current 9 gives no row, so 2 is shown, and current "0" gives 2.
        rows = db.selectRows(QStringLiteral("select id,mr_ts from jxc_mryt where id>? order by id limit 1"),
                             {currentTipId_.toLongLong()});
        if (rows.isEmpty())
            rows = db.selectRows(QStringLiteral("select id,mr_ts from jxc_mryt order by id limit 1"));
    });
    // An empty table or a failed query leaves the current tip and text unchanged.
    if (!rows.isEmpty())
        showTip(rows.first().value(QStringLiteral("id")).toString(), rows.first().value(QStringLiteral("mr_ts")).toString());
}

void TF_Mryt::btnPrevClick()
{
    QList<QVariantMap> rows;
    guarded([&] {
        Database& db = F_DataModule->db();
        // Mirror of btnNextClick: with ids 2, 5 and 9, current 2 finds nothing below it and wraps
        // to 9.
        rows = db.selectRows(QStringLiteral("select id,mr_ts from jxc_mryt where id<? order by id desc limit 1"),
                             {currentTipId_.toLongLong()});
        if (rows.isEmpty())
            rows = db.selectRows(QStringLiteral("select id,mr_ts from jxc_mryt order by id desc limit 1"));
    });
    if (!rows.isEmpty())
        showTip(rows.first().value(QStringLiteral("id")).toString(), rows.first().value(QStringLiteral("mr_ts")).toString());
}

void TF_Mryt::storeSwitch()
{
    guarded([&] {
        // The value goes into every row of jxc_txdisp; when the table has no row, nothing is
        // stored.
        F_DataModule->db().execSql(QStringLiteral("update jxc_txdisp set t_mryt=?"),
                                   {chkDisp->isChecked() ? QStringLiteral("1") : QStringLiteral("0")});
    });
}

void TF_Mryt::btnExitClick()
{
    storeSwitch();
    // The dialog closes whether or not the switch was stored.
    accept();
}
