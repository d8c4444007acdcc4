#pragma once

// How the stock query windows (TF_Kccx, TF_Kccx2, TF_Kccx_Jth and their dialogs) build their
// pages, one way: a goods grid on its shared query, rows of command buttons, and the
// dialogs' forms of value labels.
//
//     QHBoxLayout* row = new QHBoxLayout;
//     addCommandRow(row, page, {{"修改数量", "btnModi1", [this] { modifyQuantity(); }}, ...},
//                   {{"退出", "btnExit1", [this] { reject(); }}});
//     TFGrid* grid = makeGoodsGrid(page, "cxGrid1", {text("g_sn", "商品编号", 90), ...},   // querycols
//                                  {FooterCell::count("g_name")}, &list);
//     QLabel* lblSn = makeValueLabel(this, "lblSn");
//     addValueRows(group, {{"商品编号：", lblSn}, {"商品名称：", lblName}});

#include "ui/widgets/grid.h"

#include <QList>
#include <QPair>
#include <QString>
#include <functional>

class QAbstractItemModel;
class QBoxLayout;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;

// A command button: caption, object name and what it runs (nothing: a button with a menu).
struct PageCommand {
    QString caption;
    QString objectName;
    std::function<void()> run;
};

// The buttons of the commands in the row, then a stretch and the trailing ones (the exit).
QList<QPushButton*> addCommandRow(QBoxLayout* row, QWidget* parent, const QList<PageCommand>& leading,
                                  const QList<PageCommand>& trailing = {});

// A goods grid with its object name, columns and footer, on the model.
TFGrid* makeGoodsGrid(QWidget* parent, const QString& objectName, const QList<GridColumn>& columns,
                      const QList<FooterCell>& footer, QAbstractItemModel* model);

// An empty label with its object name, for a value a dialog shows.
QLabel* makeValueLabel(QWidget* parent, const char* objectName);
// "caption value" lines from the first row of a grid on the group box; returns the grid.
QGridLayout* addValueRows(QGroupBox* group, const QList<QPair<QString, QWidget*>>& rows);
