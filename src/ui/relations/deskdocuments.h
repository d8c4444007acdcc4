#pragma once

// The documents tab of the supplier and customer desks and of the salesman desk. On the left
// the documents listed for the one partner or employee shown ("单据号", "仓库名称", "应付金额",
// "实付金额", "经办人", "单据类型"), with their count and the sums of the two amounts under
// them; on the right ("详细内容") the goods lines of the document clicked, none for a payment
// or a receipt. A mouse click on a document loads its lines, moving with the keys does not;
// a double click and the right-click item "查看单据(&Z)" ask for the document's preview.
// The two lists share the width by what their columns ask for with their texts whole (the
// room left over as 3 to 2, a shortfall from each in proportion to what it can give), until
// the operator drags the handle between them.
//
//     DeskDocumentsSpec s;
//     s.group = "采购/退货/付款记录";
//     s.kindField = "zflx";
//     s.documentsQuery = "Q_Ghszh1";
//     s.linesQuery = "Q_Ghszh2";
//     docs_ = new DeskDocuments(s, this);
//     connect(docs_, &DeskDocuments::previewRequested, this, &TF_Desk::btnChaKanClick);
//     docs_->list(partnerDocumentsStatement(kind, code));   // the documents, the first one's lines
//     docs_->documents()->sum("yfje");                       // the payable sum the footer shows

#include "logic/core/database.h"

#include <QPair>
#include <QSplitter>
#include <QString>

class QMenu;
class TFGrid;

struct DeskDocumentsSpec {
    QString group;             // the caption over the documents
    QString kindField;         // the column of the kind text ("zflx", "fktype")
    QString documentsQuery;
    QString linesQuery;
    bool redAmounts = false;   // the amounts and their sums in red
};

class DeskDocuments : public QSplitter {
    Q_OBJECT
public:
    DeskDocuments(const DeskDocumentsSpec& spec, QWidget* parent);

    TFGrid* documents() const { return docs_; }
    TFGrid* lines() const { return lines_; }
    QMenu* menu() const { return menu_; }
    // The number of the focused document ('' with none listed).
    QString focusedNumber() const;

    // Lists the documents of the statement, then the lines of the first one (none listed: no
    // lines). Throws DbError when the documents cannot be read.
    void list(const QPair<QString, SqlParams>& statement);
    // The lines of the document at the row (-1, a payment or a receipt: none); a failure is
    // shown.
    void showLines(int row);
    // Empties both lists.
    void close();

Q_SIGNALS:
    void previewRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void shareByNeed();

    bool dragged_ = false;
    DeskDocumentsSpec spec_;
    TFGrid* docs_ = nullptr;
    TFGrid* lines_ = nullptr;
    QMenu* menu_ = nullptr;
};
