/*
 * Runs the document lookup. The full list comes from the shared Q_Djcx1 query, and typed text
 * filters the rows already loaded in the grid. Each change of current row reloads the goods lines
 * of the selected document into Q_Djcx2, using the lines statement for that document's kind.
 * Previews read the selected document from the database through savedDocumentPrint. Both queries
 * are closed when the program hides the dialog.
 */
#include "ui/sales/djcx.h"

#include "logic/core/datamodule.h"
#include "logic/core/textservice.h"
#include "logic/sales/doclookup.h"
#include "ui/blocks/typingfilter.h"
#include "ui/trade/docprints.h"
#include "ui/widgets/grid.h"

#include <QBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TF_Djcx::TF_Djcx(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Djcx"));
    setWindowTitle(QStringLiteral("单据查询"));

    auto* explanation = new QLabel(QStringLiteral("单据查询可以查询系统中的所有有关库存操作的单据，包括：\n"
                                                  "采购进货单、采购退货单、销售单、销售退货单、库存调拨单、库存报损单、"
                                                  "库存报溢单等。"),
                                   this);
    explanation->setObjectName(QStringLiteral("lblExplain"));

    tname = new QLineEdit(this);
    tname->setObjectName(QStringLiteral("tname"));
    tname->setPlaceholderText(QStringLiteral("回车键开始查询"));
    tname->setToolTip(QStringLiteral("回车键开始查询"));
    installTypingFilter(tname);
    // The event filter on tname turns Return and Enter into a search.
    tname->installEventFilter(this);

    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        // With auto-default off, no button becomes the default when it gets focus, so Return
        // presses none of them.
        b->setAutoDefault(false);
        return b;
    };
    btnSearch3 = button("btnSearch3", QStringLiteral("查询(F2)"));
    btnChakan2 = button("btnChakan2", QStringLiteral("查看单据"));
    btn_Exit3 = button("btn_Exit3", QStringLiteral("退出"));
    connect(btnSearch3, &QPushButton::clicked, this, [this] { btnSearch3Click(); });
    connect(btnChakan2, &QPushButton::clicked, this, [this] { btnChakan2Click(); });
    connect(btn_Exit3, &QPushButton::clicked, this, &QDialog::reject);

    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("输入单据号、原始单号或备注信息进行查询："), this));
    search->addWidget(tname, 1);
    search->addWidget(btnSearch3);
    search->addWidget(btnChakan2);
    search->addWidget(btn_Exit3);

    cxGrid1 = new TFGrid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setColumns({GridColumn::text(QStringLiteral("djh"), QStringLiteral("单据号"), 130),
                         GridColumn::text(QStringLiteral("rq"), QStringLiteral("开单日期"), 90),
                         GridColumn::text(QStringLiteral("zflx"), QStringLiteral("单据类型"), 90),
                         GridColumn::text(QStringLiteral("ghskh"), QStringLiteral("供货商/客户"), 140),
                         GridColumn::text(QStringLiteral("ck_name"), QStringLiteral("仓库名称"), 90),
                         GridColumn::amount(QStringLiteral("yfje"), QStringLiteral("应付金额"), 100),
                         GridColumn::amount(QStringLiteral("sfje"), QStringLiteral("实付金额"), 100),
                         GridColumn::text(QStringLiteral("u_name"), QStringLiteral("经办人"), 70),
                         GridColumn::text(QStringLiteral("djh2"), QStringLiteral("原始单号"), 110),
                         GridColumn::text(QStringLiteral("dnote"), QStringLiteral("备注"), 160)});
    cxGrid1->setFooter({FooterCell::caption(QStringLiteral("djh"), QStringLiteral("单据合计：")),
                        FooterCell::count(QStringLiteral("rq"))});
    // The grid shows the shared Q_Djcx1 query directly, so filtering works on the rows that are
    // already loaded.
    cxGrid1->setModel(&list());
    connect(cxGrid1, &TFGrid::currentRowChanged, this, [this] { setDjDetail(); });
    connect(cxGrid1, &TFGrid::rowDoubleClicked, this, [this] { btnChakan2Click(); });

    xxnr = new QLabel(this);
    xxnr->setObjectName(QStringLiteral("xxnr"));

    cxGrid2 = new TFGrid(this);
    cxGrid2->setObjectName(QStringLiteral("cxGrid2"));
    cxGrid2->setColumns({GridColumn::text(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 100),
                         GridColumn::text(QStringLiteral("g_name"), QStringLiteral("商品名称"), 200),
                         GridColumn::text(QStringLiteral("dw_name"), QStringLiteral("单位"), 60),
                         GridColumn::text(QStringLiteral("gg_name"), QStringLiteral("主演主唱"), 120),
                         GridColumn::text(QStringLiteral("color_name"), QStringLiteral("导演"), 100),
                         GridColumn::number(QStringLiteral("sl"), QStringLiteral("数量"), QString(), 80)});
    cxGrid2->setFooter({FooterCell::captionCount(QStringLiteral("g_sn"), QStringLiteral("记录数：")),
                        FooterCell::sum(QStringLiteral("sl"), QString())});
    cxGrid2->setFillWidth(true);
    // The lines grid is bound to Q_Djcx2, which setDjDetail reopens for each selected document.
    cxGrid2->setModel(&lines());

    auto* root = new QVBoxLayout(this);
    root->addWidget(explanation);
    root->addLayout(search);
    root->addWidget(cxGrid1, 3);
    root->addWidget(xxnr);
    root->addWidget(cxGrid2, 2);
    resize(980, 640);
    // The dialog's search key (F2, as the caption says) runs the same search as the button.
    setSearchKey([this] { btnSearch3Click(); });
}

SharedQuery& TF_Djcx::list() const
{
    return F_DataModule->query(QStringLiteral("Q_Djcx1"), documentLookupStatement());
}

SharedQuery& TF_Djcx::lines() const
{
    // The query is created with the receipt lines statement, or an empty statement if there is
    // none; setDjDetail then opens it with the statement for the selected document's own kind.
    return F_DataModule->query(QStringLiteral("Q_Djcx2"),
                               documentLinesStatement(DocKind::Receipt).value_or(QString()));
}

void TF_Djcx::formShow()
{
    tname->clear();
    setInitValue();
}

void TF_Djcx::hideEvent(QHideEvent* event)
{
    TFDialog::hideEvent(event);
    // Only a hide caused by the program itself closes the queries. A spontaneous hide from the
    // window system, such as minimising, keeps them open, and without a data module there is
    // nothing to close.
    if (!event->spontaneous() && F_DataModule) {
        list().close();
        lines().close();
    }
}

bool TF_Djcx::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == tname && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            btnSearch3Click();
            // Returning true consumes the key so that it goes no further.
            return true;
        }
    }
    return TFDialog::eventFilter(watched, event);
}

void TF_Djcx::setInitValue()
{
    // Any earlier text filter is dropped before reloading, so the whole list shows again.
    cxGrid1->clearFilter();
    guarded([this] { list().openQuery(documentLookupStatement()); });
    setDjDetail();
}

void TF_Djcx::btnSearch3Click()
{
    const QString text = sanitizeText(tname->text().trimmed());
    cxGrid1->setFilter(GridFilter::anyContains(
        {QStringLiteral("djh"), QStringLiteral("djh2"), QStringLiteral("dnote")}, text));
    // When rows match, the first shown row becomes current so its lines appear. When none are
    // shown, the current row is not moved here, and setDjDetail still runs.
    const QList<int> shown = cxGrid1->shownRows();
    if (!shown.isEmpty())
        cxGrid1->setCurrentRow(shown.first());
    setDjDetail();
}

QString TF_Djcx::selectedNumber() const
{
    if (cxGrid1->rowCount() == 0)
        return QString();
    return cxGrid1->currentValue(QStringLiteral("djh")).toString();
}

void TF_Djcx::setDjDetail()
{
    const QString number = selectedNumber();
    // Only a grid with no rows closes the lines and clears the caption. When rows are present, the
    // caption is written even for an empty number.
    if (number.isEmpty() && cxGrid1->rowCount() == 0) {
        lines().close();
        xxnr->clear();
        return;
    }
    xxnr->setText(QStringLiteral("单据") + number + QStringLiteral("的详细内容："));
    const std::optional<DocKind> kind = docKindOfNumber(number);
    const std::optional<QString> statement = kind ? documentLinesStatement(*kind) : std::nullopt;
    // A number with no known kind, or a kind without a lines statement, closes the lines but keeps
    // the caption naming the document.
    if (!statement) {
        lines().close();
        return;
    }
    // The selected number is the only bound parameter of the kind's lines statement.
    guarded([&] { lines().openQuery(*statement, {number}); });
}

std::optional<DocumentPrint> TF_Djcx::selectedPrint()
{
    if (cxGrid1->rowCount() == 0)
        return std::nullopt;
    // The print is built from the saved document in the database, not from the grid row.
    return savedDocumentPrint(F_DataModule->db(), selectedNumber());
}

void TF_Djcx::btnChakan2Click()
{
    // The lookup also runs inside guarded, so a failure while reading the document is handled the
    // same way as one during the preview; an empty list previews nothing.
    guarded([this] {
        if (const std::optional<DocumentPrint> p = selectedPrint())
            p->report().preview(this);
    });
}
