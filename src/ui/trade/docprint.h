#pragma once

// The print of a trade document: a report template of the kind (report/<name>.html, the
// window's built-in layout when the file is missing), the document's variables and one
// detail row per line.
//
// The built-in layout is the one the program ships in its report folder, compiled in
// (":/report/<name>.html"), unless the kind gives its own.
//
//     DocumentPrint p;
//     p.reportName = "cgjh";
//     p.variables = {{"comName", CompanyName}, {"yf", getAmountInWords(payable)}, ...};
//     p.statement = "select a.*,b.g_name,... from jxc_jhsp a,jxc_goods b where ... and j_sn=? order by a.id";
//     p.params = {number};
//     p.numberFields = {{"jh_dj", ",0.00"}, {"jh_zje", ",0.00"}, {"jh_sl", ""}};
//     p.sums = {{"jh_sl", "sumSl", ""}, {"jh_zje", "sumZje", ",0.00"}};
//     TFReport rep = p.report();           // rows carry xh (1, 2, ...) and the fields, numbers formatted
//     rep.preview(this);  rep.print(this, copies);  rep.exportPdf(path);

#include "logic/core/database.h"
#include "logic/core/ledger_books.h"
#include "logic/masterdata/partner_store.h"
#include "ui/widgets/report.h"

#include <QList>
#include <QString>
#include <QVariantMap>

struct DocumentPrint {
    struct NumberField {
        QString field;
        QString format;          // display format ('' shortest decimal)
    };
    struct Sum {
        QString field;
        QString variable;        // the variable that receives the formatted total
        QString format;
    };
    // A field of each row computed as the exact product of two others, before the sums.
    struct Product {
        QString field;
        QString factor1;
        QString factor2;
    };

    QString reportName;
    QString builtIn;             // '' the shipped layout of reportName
    QVariantMap variables;
    QString statement;           // the detail rows; values bound ('' for a print without rows)
    QVariantList params;
    QList<Product> products;
    QList<NumberField> numberFields;
    QList<Sum> sums;

    // Reads the rows and builds the report. Throws DbError.
    TFReport report() const;
};

// The layout shipped as report/<name>.html, as compiled into the program ('' when none).
QString shippedReportLayout(const QString& reportName);

