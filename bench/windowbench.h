#pragma once

// What the parts of bench_windows share: the UI services that answer every question,
// the statements a window ran and their bare select, showing and hiding a window, and
// the table of medians the parts print.

#include "logic/core/database.h"
#include "logic/core/datamodule.h"
#include "ui/widgets/uiservices.h"

#include <QApplication>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QDialog;
class QWidget;

namespace winbench {

// Answers every question with Yes, cancels file and print dialogs, never blocks. A dialog
// shown modally goes to `onDialog` when one is set (the previews time themselves there).
class BenchUi : public UiServices {
public:
    QStringList messages;
    std::function<int(QDialog*)> onDialog;
    void information(const QString& text, const QString&, QWidget*) override { messages << text; }
    Answer question(const QString&, Buttons, const QString&, QWidget*) override { return Answer::Yes; }
    QString openFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&, const QString&) override
    {
        return {};
    }
    QString existingDirectory(QWidget*, const QString&, const QString&) override { return {}; }
    bool printDialog(QPrinter&, QWidget*) override { return false; }
    int execDialog(QDialog* d) override;
    void notice(const QString&) override {}
};

extern BenchUi* benchUi;

// The time the widgets spend painting while `on`, and per widget class (a scroll area's
// viewport counted as its area).
struct EventClock {
    bool on = false;
    double paintMs = 0;
    QHash<QString, double> paintBy;
};
extern EventClock eventClock;

// The benchmark's application: times the paint events for the event clock.
class BenchApp : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};

// --trace: statements that take over 2 ms, with their time, on stderr.
extern bool traceStatements;
void traceIfAsked(Database& db);

struct Statement {
    QString sql;
    SqlParams params;
};

// Reads every row and column of the statements with plain SQLite, each prepared, stepped
// to its end and finished: the floor of a window that shows those rows.
void bareSelect(Database& db, const QList<Statement>& statements);

// The shared queries a step opened: every query active after it whose rows were read by it.
QList<Statement> statementsOpenedBy(TF_DataModule& dm, const std::function<void()>& step);

void showWindow(QWidget* w);
void hideWindow(QWidget* w);

struct Row {
    QString name;
    double window = 0;
    double floor = 0;
    int rows = 0;
};

// The rows with their medians, floors and what lies beyond; `target` marks those over it.
void printRows(const char* title, const QList<Row>& rows, const char* floorName, double target = 100);

// Links the program's own folders (report templates, skins, pictures) into a copy of a
// shop, so that a window there finds them as it does beside the program.
void linkProgramFolders(const QString& copyDir);

// The goods with the most ledger rows (the stock detail opens on it).
QString bestseller(Database& db);
// What a window is handed before it opens (the stock detail: the goods with the most rows).
QString handoffFor(const QString& cls, Database& db);

// The windows the warm openings time, in the order they open.
QStringList listedWindows();

double median(std::vector<double> v);

// --- first openings in fresh processes (windows_first.cpp) ------------------------------

struct FirstOptions {
    QStringList only;       // the windows, or every listed one; "all" every registered one
    int rounds = 7;
    bool alltime = false;   // also the widest search ("所有时间") of a window with presets
    bool afterMain = false; // the skin applied and the main window shown first, as in the program
    QString against;        // a build folder whose libraries also open each window, in turns
};
void timeFirstOpenings(const QString& bigFile, const QString& smallFile, const FirstOptions& options);
// The children: a window's first opening (or its widest search) and the floor of what it read.
int firstWindowChild(const QStringList& args);
int firstFloorChild(const QStringList& args);

// --- previews (windows_previews.cpp) ----------------------------------------------------

void timePreviews(const QString& bigFile, int rounds);
int previewChild(const QStringList& args);
int previewZoomChild(const QStringList& args);

} // namespace winbench
