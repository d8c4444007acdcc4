// Every registered window on the small shop, shown on a 1024×768 screen (offscreen; --screen
// gives another, 1366x768 say): a line per window with its shown size and the least size its
// layout allows, marked "TOO BIG" when that least size does not fit the screen, and a picture
// of each window, and of each page of its tabs, in the output folder to look over by eye.
// Under each window (and page) the texts an operator cannot read whole are listed: a label cut
// short, two labels or boxes drawn over each other, a read-only box narrower than its text, an
// entry box squeezed below a few characters, grid cells cut short, a grid column beyond its
// view (the list scrolls sideways), a title wider than the window's title bar.
//
//   build/bench/window_shots [--out DIR] [--windows TF_A,TF_B] [--screen 1366x768]
//
// Windows that need a document or a partner handed over open empty; a window that asks
// a question while opening gets "Yes", file and print dialogs are cancelled.

#include "bigshop.h"
#include "windowbench.h"

#include "app/registerwindows.h"
#include "logic/base/clock.h"
#include "logic/core/appstate.h"
#include "logic/core/datamodule.h"
#include "logic/core/settings.h"
#include "ui/widgets/grid.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"
#include "ui/widgets/windowregistry.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>

#include <cstdio>

namespace {

// The offscreen platform's one screen (1024×768 unless --screen says otherwise), from a
// configuration file.
QString screenConfig(const QSize& size)
{
    const QString file = QDir::temp().filePath(QStringLiteral("tf_window_shots_screen.json"));
    QFile f(file);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(QStringLiteral(R"({"screens":[{"name":"s","x":0,"y":0,"width":%1,"height":%2,)"
                               R"("logicalDpiX":96,"logicalDpiY":96}]})")
                    .arg(size.width())
                    .arg(size.height())
                    .toUtf8());
    return file;
}

QSize screenAsked(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "--screen") == 0) {
            const QList<QByteArray> wh = QByteArray(argv[i + 1]).split('x');
            if (wh.size() == 2 && wh.at(0).toInt() > 0 && wh.at(1).toInt() > 0)
                return {wh.at(0).toInt(), wh.at(1).toInt()};
        }
    }
    return {1024, 768};
}

// The widest line of a text in a font.
int textWidth(const QFontMetrics& fm, const QString& text)
{
    int w = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        w = qMax(w, fm.horizontalAdvance(line));
    return w;
}

QString named(const QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// What the window, as it is shown now, does not let an operator read whole.
QStringList unreadable(QWidget* window)
{
    QStringList out;
    if (titleBarWidth(window) > window->width())
        out << QStringLiteral("title \"%1\" needs %2 px, the window is %3").arg(window->windowTitle())
                   .arg(titleBarWidth(window)).arg(window->width());
    QList<QWidget*> controls;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->window() != window)
            continue;
        if (isReadableControl(w))
            controls << w;
        const QFontMetrics fm = w->fontMetrics();
        if (auto* l = qobject_cast<QLabel*>(w)) {
            const QString t = l->text();
            if (t.isEmpty() || l->wordWrap() || !l->pixmap().isNull() || l->textFormat() == Qt::RichText ||
                (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(t)))
                continue;
            const int need = textWidth(fm, t) + 2 * l->margin();
            if (l->contentsRect().width() < need)
                out << QStringLiteral("label %1 \"%2\" is %3 px, needs %4").arg(named(l), t)
                           .arg(l->contentsRect().width()).arg(need);
        } else if (auto* e = qobject_cast<QLineEdit*>(w); e && isReadableControl(e)) {
            // A box draws its text a few pixels inside its frame.
            const int inside = e->contentsRect().width() - 8;
            if (e->isReadOnly() && fm.horizontalAdvance(e->text()) > inside)
                out << QStringLiteral("box %1 \"%2\" is %3 px inside, needs %4").arg(named(e), e->text())
                           .arg(inside).arg(fm.horizontalAdvance(e->text()));
            else if (!e->isReadOnly() && inside < fm.horizontalAdvance(QString(3, QChar(0x4E2D))))
                out << QStringLiteral("box %1 squeezed to %2 px").arg(named(e)).arg(e->width());
        } else if (auto* g = qobject_cast<TFGrid*>(w)) {
            QHeaderView* h = g->view()->horizontalHeader();
            const QFontMetrics cells(g->view()->font());
            const int viewport = g->view()->viewport()->width();
            const QList<int> rows = g->shownRows().mid(0, 100);
            for (const GridColumn& c : g->columns()) {
                const int logical = g->fieldColumn(c.field);
                if (logical < 0 || h->isSectionHidden(logical) || c.kind == ColumnKind::Check ||
                    c.kind == ColumnKind::Image)
                    continue;
                const int width = h->sectionSize(logical);
                if (h->sectionPosition(logical) + width > viewport)
                    out << QStringLiteral("grid %1 column %2 lies beyond the view (%3 px wide)").arg(named(g), c.caption)
                               .arg(viewport);
                int cut = 0, widest = 0;
                for (int r : rows) {
                    const int need = cells.horizontalAdvance(g->displayText(r, c.field)) + 6;
                    widest = qMax(widest, need);
                    cut += need > width;
                }
                if (cut > 0)
                    out << QStringLiteral("grid %1 column %2: %3 of %4 cells cut (%5 px, the widest needs %6)")
                               .arg(named(g), c.caption).arg(cut).arg(rows.size()).arg(width).arg(widest);
            }
        }
    }
    // Two controls of one parent drawn over each other.
    for (int i = 0; i < controls.size(); ++i) {
        for (int j = i + 1; j < controls.size(); ++j) {
            QWidget* a = controls.at(i);
            QWidget* b = controls.at(j);
            if (a->parentWidget() == b->parentWidget() && a->geometry().intersects(b->geometry()))
                out << QStringLiteral("%1 and %2 drawn over each other").arg(named(a), named(b));
        }
    }
    return out;
}

// The picture of the window as it is shown now, with its findings printed under its line.
void look(QWidget* window, const QString& file, const QString& page)
{
    window->grab().save(file);
    for (const QString& f : unreadable(window))
        std::printf("    %s%s\n", page.isEmpty() ? "" : qPrintable(QStringLiteral("[%1] ").arg(page)), qPrintable(f));
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screenConfig(screenAsked(argc, argv))).toUtf8());
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPointSize(10);
    QApplication::setFont(font);
    Clock::setFixed(QDateTime(bigshop::today(), QTime(10, 30, 0)));
    resetApplicationState();
    CurrentOperatorName = QStringLiteral("admin");
    CurrentRoleSn = QStringLiteral("100001");
    installUiServices(std::make_unique<winbench::BenchUi>());

    const QStringList args = QCoreApplication::arguments();
    QString out = QDir::temp().filePath(QStringLiteral("tf_window_shots"));
    const int o = args.indexOf(QStringLiteral("--out"));
    if (o > 0 && o + 1 < args.size())
        out = args.at(o + 1);
    QDir().mkpath(out);
    QStringList only;
    const int w = args.indexOf(QStringLiteral("--windows"));
    if (w > 0 && w + 1 < args.size())
        only = args.at(w + 1).split(QLatin1Char(','));

    const QString smallFile = bigshop::database(bigshop::small(), bigshop::cacheDir());
    registerAllWindows();
    bigshop::ProgramCopy copy(smallFile);
    TF_DataModule dm(copy.dir());
    F_DataModule = &dm;
    dm.openMainDatabase();
    loadSettings(dm.db());

    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    std::printf("screen %dx%d, pictures in %s\n", screen.width(), screen.height(), qPrintable(out));
    int tooBig = 0;
    for (const QString& cls : WindowRegistry::instance().classNames()) {
        if (!only.isEmpty() && !only.contains(cls))
            continue;
        QDialog* d = WindowRegistry::instance().get(cls);
        if (!d)
            continue;
        d->show();
        QApplication::processEvents();
        const QSize shown = d->frameGeometry().size();
        const QSize least = d->minimumSizeHint().expandedTo(d->minimumSize());
        const bool fits = least.width() <= screen.width() && least.height() <= screen.height()
            && shown.width() <= screen.width() && shown.height() <= screen.height();
        if (!fits)
            ++tooBig;
        std::printf("%-32s shown %4dx%-4d least %4dx%-4d %s\n", qPrintable(cls), shown.width(), shown.height(),
                    least.width(), least.height(), fits ? "" : "TOO BIG");
        look(d, QDir(out).filePath(cls + QStringLiteral(".png")), {});
        // Each page of the tabs shown, the first page last as the window opened on it.
        for (QTabWidget* tabs : d->findChildren<QTabWidget*>()) {
            if (!tabs->isVisible())
                continue;
            const int opened = tabs->currentIndex();
            for (int i = 0; i < tabs->count(); ++i) {
                if (i == opened || !tabs->isTabEnabled(i))
                    continue;
                tabs->setCurrentIndex(i);
                QApplication::processEvents();
                look(d, QDir(out).filePath(QStringLiteral("%1-%2-%3.png").arg(cls, named(tabs)).arg(i)),
                     named(tabs) + QLatin1Char(' ') + tabs->tabText(i));
            }
            tabs->setCurrentIndex(opened);
            QApplication::processEvents();
        }
        d->hide();
        QApplication::processEvents();
        WindowRegistry::instance().destroyAll();
    }
    std::printf("%d window(s) do not fit\n", tooBig);
    return tooBig == 0 ? 0 : 1;
}
