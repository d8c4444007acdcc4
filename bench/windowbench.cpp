#include "windowbench.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QWidget>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

namespace winbench {

BenchUi* benchUi = nullptr;
bool traceStatements = false;

int BenchUi::execDialog(QDialog* d)
{
    if (onDialog)
        return onDialog(d);
    messages << QStringLiteral("dialog ") + d->objectName();
    return QDialog::Rejected;
}

namespace {

int traceSlow(unsigned, void*, void* stmt, void* nanoseconds)
{
    const qint64 ns = *static_cast<qint64*>(nanoseconds);
    if (ns > 2000000) {
        char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(stmt));
        std::fprintf(stderr, "%8.2f ms  %.300s\n", ns / 1e6, sql ? sql : "?");
        sqlite3_free(sql);
    }
    return 0;
}

} // namespace

void traceIfAsked(Database& db)
{
    if (traceStatements)
        sqlite3_trace_v2(db.handle(), SQLITE_TRACE_PROFILE, traceSlow, nullptr);
}

void bareSelect(Database& db, const QList<Statement>& statements)
{
    qint64 bytes = 0;
    for (const Statement& st : statements) {
        sqlite3_stmt* s = nullptr;
        const QByteArray sql = st.sql.toUtf8();
        if (sqlite3_prepare_v2(db.handle(), sql.constData(), -1, &s, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "bare select failed: %s\n  %.300s\n", sqlite3_errmsg(db.handle()), sql.constData());
            continue;
        }
        for (int i = 0; i < st.params.size(); ++i) {
            const QString v = st.params.at(i).toString();
            sqlite3_bind_text16(s, i + 1, v.utf16(), int(v.size() * 2), SQLITE_TRANSIENT);
        }
        const int n = sqlite3_column_count(s);
        while (sqlite3_step(s) == SQLITE_ROW) {
            for (int c = 0; c < n; ++c) {
                if (sqlite3_column_type(s, c) == SQLITE_TEXT)
                    bytes += sqlite3_column_bytes16(s, c);
                else
                    bytes += sqlite3_column_int64(s, c);
            }
        }
        sqlite3_finalize(s);
    }
    if (bytes == -1)
        std::puts("");
}

QList<Statement> statementsOpenedBy(TF_DataModule& dm, const std::function<void()>& step)
{
    dm.closeAllQueries();
    step();
    QList<Statement> out;
    for (const QString& name : dm.queryNames()) {
        SharedQuery& q = dm.query(name);
        if (q.isActive())
            out << Statement{q.statement(), q.params()};
    }
    return out;
}

void showWindow(QWidget* w)
{
    w->show();
    QApplication::processEvents();
}

void hideWindow(QWidget* w)
{
    w->hide();
    QApplication::processEvents();
}

void printRows(const char* title, const QList<Row>& rows, const char* floorName, double target)
{
    std::printf("\n%s\n", title);
    std::printf("  %-34s %10s %10s %10s %8s %9s\n", "", "median ms", floorName, "beyond ms", "ratio", "rows");
    for (const Row& r : rows) {
        std::printf("  %-34s %10.2f %10.2f %10.2f %8.2f %9d %s\n", qPrintable(r.name), r.window, r.floor,
                    r.window - r.floor, r.floor > 0 ? r.window / r.floor : 0.0, r.rows,
                    r.window - r.floor <= target ? "" : qPrintable(QStringLiteral("  <-- over %1 ms beyond").arg(target)));
    }
}

void linkProgramFolders(const QString& copyDir)
{
    // The benchmark lies in bench/ of the program folder.
    const QDir program(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
    for (const QString& name : {QStringLiteral("report"), QStringLiteral("skinfiles"), QStringLiteral("picture")}) {
        if (program.exists(name))
            QFile::link(program.absoluteFilePath(name), QDir(copyDir).filePath(name));
    }
}

QString bestseller(Database& db)
{
    return db.queryScalar(
        QStringLiteral("select g_sn from jxc_goodslist group by g_sn order by count(*) desc,g_sn limit 1"));
}

QString handoffFor(const QString& cls, Database& db)
{
    return cls == QLatin1String("TF_Kccx_Mx") ? bestseller(db) : QString();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0.0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

QStringList listedWindows()
{
    return {
        // Master-data lists and pickers.
        QStringLiteral("TF_Spxxgl"), QStringLiteral("TF_Khgl"), QStringLiteral("TF_Ghsgl"), QStringLiteral("TF_Ckgl"),
        QStringLiteral("TF_User"), QStringLiteral("TF_User2"), QStringLiteral("TF_Color"), QStringLiteral("TF_Dwgl"),
        QStringLiteral("TF_Djbz"), QStringLiteral("TF_Khgl_Type"), QStringLiteral("TF_Ghsgl_Type"),
        QStringLiteral("TF_Zone"),
        // Administration.
        QStringLiteral("TF_Admin"), QStringLiteral("TF_Role"), QStringLiteral("TF_ViewLog"),
        // Barcode labels: the queue and the layout.
        QStringLiteral("TF_Tmdy"), QStringLiteral("TF_Tmset"),
        QStringLiteral("TF_Backup"), QStringLiteral("TF_Backup2"), QStringLiteral("TF_Xtcs"), QStringLiteral("TF_Guide"),
        QStringLiteral("TF_Fdsz"), QStringLiteral("TF_FdExport"),
        // Purchasing: the receipt and the return with their goods pickers.
        QStringLiteral("TF_Cgjh"), QStringLiteral("TF_Cgjh_Add"), QStringLiteral("TF_Cgth"),
        QStringLiteral("TF_Cgth_Add"),
        // Sales: the sale and its goods picker.
        QStringLiteral("TF_Spxs"), QStringLiteral("TF_Spxs_Add"),
        // The document lookup: every document of the nine kinds.
        QStringLiteral("TF_Djcx"),
        // Stock: the stock query (all warehouses), the simple lookup and the reference lists.
        QStringLiteral("TF_Kccx"), QStringLiteral("TF_Kccx2"), QStringLiteral("TF_Kccx_Jth"),
        // The stock detail of the goods with the most ledger rows.
        QStringLiteral("TF_Kccx_Mx"),
        // Accounts: the partner account windows (their ledger tab; the other tabs below).
        QStringLiteral("TF_WlzwGhs"), QStringLiteral("TF_WlzwKh"),
        // Point of sale: the goods price adjustment view.
        QStringLiteral("TF_Sptj"),
        // Point of sale: the POS reports, the gift list and the gift exchange.
        QStringLiteral("TF_Posxs_Lsz"), QStringLiteral("TF_Posxs_Rj"), QStringLiteral("TF_Posxs_Hy"),
        QStringLiteral("TF_Posxs_Sytj"), QStringLiteral("TF_Zpgl"), QStringLiteral("TF_Dhzp"),
        QStringLiteral("TF_Posxs_Ph"), QStringLiteral("TF_Posxs_Tj"),
        // Statistics: purchases and sales of the month over the goods ledger, and the ranking.
        QStringLiteral("TF_Spcgtj"), QStringLiteral("TF_Spxstj"), QStringLiteral("TF_Spxsph"),
        // The business analysis: the overview of today over the documents, stock and payments.
        QStringLiteral("TF_Yyfx"),
        // The salesman statistics: documents of the month, all salesmen.
        QStringLiteral("TF_Ywycgtj"), QStringLiteral("TF_Ywyxstj"),
        // Accounts: the cash and bank journal, expenses and income, fixed assets.
        QStringLiteral("TF_Xjyh"), QStringLiteral("TF_Fyjsr"), QStringLiteral("TF_Gdzc"),
        // The financial reports (the partner balances tab) and the year-end closing's list.
        QStringLiteral("TF_Cwbb"), QStringLiteral("TF_Nzjs"),
        // Partner relations: the contract manager, the quotation desk, the partner and salesman desks.
        QStringLiteral("TF_Htgl"), QStringLiteral("TF_Bjgl"), QStringLiteral("TF_GhsZhgl"), QStringLiteral("TF_Khzhgl"),
        QStringLiteral("TF_Ywygl"),
        // Point of sale: the till's supervisor check, returns, cash in and out, handover and lists;
        // the back office's cash in and out.
        QStringLiteral("TF_Posxs_Login"), QStringLiteral("TF_Posxs_Th"), QStringLiteral("TF_Posxs_Thje"),
        QStringLiteral("TF_Posxs_Rk"), QStringLiteral("TF_Posxs_Ck"), QStringLiteral("TF_Posxs_Hb"),
        QStringLiteral("TF_Posxs_Syymx"), QStringLiteral("TF_Posxs_Dyxp"), QStringLiteral("TF_Posxs_Crk"),
        QStringLiteral("TF_Posxs_Crk_Add"),
        // Goods loans: the desk, the loan entry and its goods picker of the loan's warehouse.
        QStringLiteral("TF_Khjhgl"), QStringLiteral("TF_Khjhgl_Jh"), QStringLiteral("TF_Khjhgl_Jh_Add"),
        // The day's reminders: collections due, goods reminders and the stock alarm.
        QStringLiteral("TF_Sjtx"),
    };
}

} // namespace winbench
