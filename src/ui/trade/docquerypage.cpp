/*
 * Keeps one process-wide table, created on first use, that maps a window class name to its page
 * maker; registering a name again replaces its maker, and a lookup of a name with no entry returns
 * nullptr.
 */
#include "ui/trade/docquerypage.h"

#include <QHash>

namespace {

QHash<QString, DocQueryPageMaker>& makers()
{
    static QHash<QString, DocQueryPageMaker> m;
    return m;
}

} // namespace

void registerDocQueryPage(const QString& windowClass, DocQueryPageMaker maker)
{
    makers().insert(windowClass, std::move(maker));
}

void clearDocQueryPages()
{
    makers().clear();
}

DocQueryPage* makeDocQueryPage(const QString& windowClass, QWidget* window)
{
    const auto it = makers().constFind(windowClass);
    return it == makers().cend() ? nullptr : (*it)(window);
}
