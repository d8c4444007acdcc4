#pragma once

// DocQueryPage: the query page a return window shows on its second tab (the purchase
// return's "退货查询"): the saved returns by document, by goods and line by line.
//
// The page is built by the unit of the document queries and handed to the window through a
// maker registered at start, under the window's class name; a window whose maker is not
// registered yet shows its second tab empty and disabled.
//
//     registerDocQueryPage("TF_Cgth", [](QWidget* window) { return new CgthQueryPage(window); });
//     // in the window's constructor:
//     if (DocQueryPage* p = makeDocQueryPage("TF_Cgth", this)) ...
//
// The window calls the page at its activation (resetQuery), when it is asked to search
// (F2, the detail menu's "退货信息查询(&Y)", an opener's search key) and when it closes.

#include <QWidget>
#include <functional>

class DocQueryPage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // The window's activation: the advanced search's warehouse and operator filters cleared,
    // the documents view chosen, the period from the first day of last month to today. The
    // page's statements run when it is first shown, not while the entry tab is in front.
    virtual void resetQuery() = 0;
    // The key box ("供货商/单据号：").
    virtual void setSearchKey(const QString& key) = 0;
    // "查询(F2)": the search of the view shown.
    virtual void runSearch() = 0;
    // The window closes: the page's queries close.
    virtual void closeQueries() = 0;

Q_SIGNALS:
    // The page's "退出": the window is to close.
    void closeRequested();
};

using DocQueryPageMaker = std::function<DocQueryPage*(QWidget* window)>;

// Registers the maker of the query page of the window class (replacing an earlier one).
void registerDocQueryPage(const QString& windowClass, DocQueryPageMaker maker);
// Forgets every maker (tests).
void clearDocQueryPages();
// A new page for the window, or nullptr when no maker is registered.
DocQueryPage* makeDocQueryPage(const QString& windowClass, QWidget* window);
