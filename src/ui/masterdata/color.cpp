/*
 * Runs the director list as a picker: the chosen name goes back through handback::write on
 * DirectorChannel to the target registered under HandoffCaller. The list does not open by itself
 * when shown; shown() selects usage-count order and runs the quick search, and the two sort
 * buttons run it again. The add dialog inserts a director, reopens Q_Color and hands back a name.
 * The modify dialog renames a director and stays open on a duplicate. Both dialogs are built by
 * buildNameDialog and save only inside guarded().
 */
#include "ui/masterdata/color.h"

#include "logic/core/appstate.h"
#include "ui/blocks/combos.h"
#include "logic/core/handback.h"
#include "logic/core/textservice.h"
#include "logic/masterdata/lookuplists.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/windowregistry.h"
#include "ui/widgets/widgets.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

void refillDirectorCombo(QComboBox* combo, const QString& select)
{
    fillComboBox(F_DataModule->db(), combo, QStringLiteral("jxc_color"), QStringLiteral("color_name"),
                 QStringLiteral("id desc"), QStringLiteral("0"), QString());
    // findText returns -1 when no item matches, and index -1 leaves the combo with no selection.
    combo->setCurrentIndex(combo->findText(select, Qt::MatchExactly));
}

TF_Color::TF_Color(QWidget* parent)
    : TF_MasterList(parent)
{
    MasterListSpec s;
    s.className = QStringLiteral("TF_Color");
    s.caption = QStringLiteral("导演信息");
    s.queryName = QStringLiteral("Q_Color");
    // The first query waits for shown(), so the sort button is set before it runs.
    s.openOnShow = false;
    s.columns = {GridColumn::text(QStringLiteral("color_sn"), QStringLiteral("编号")),
                 GridColumn::text(QStringLiteral("color_name"), QStringLiteral("导演")),
                 GridColumn::number(QStringLiteral("color_click"), QStringLiteral("使用次数"), QStringLiteral("0"))};
    s.fillWidth = true;
    s.buttons = {ListButton::of(ListCommand::Add), ListButton::of(ListCommand::Delete),
                 ListButton::custom(QStringLiteral("确定"), QStringLiteral("btnOK"), [this] { btnOKClick(); }),
                 ListButton::of(ListCommand::Exit), ListButton::of(ListCommand::Modify)};
    s.quick.label = QStringLiteral("导演信息：");
    s.quick.boxName = QStringLiteral("tKey");
    s.quick.buttonName = QStringLiteral("btnSearch");
    s.quick.where = SearchWhere::Database;
    s.quick.sanitize = true;
    s.quick.statement = [this](const QString& key) {
        // One pattern is bound three times, once for each column. In SQL, escape '\\' names a
        // single backslash as the escape character.
        const QString like = likeContains(key);
        // The same order for equal keys each time: by id.
        const QString order = rSj_->isChecked() ? QStringLiteral("order by color_date desc,id")
                                                : QStringLiteral("order by color_click desc,id");
        return qMakePair(QStringLiteral("select * from jxc_color where color_name like ? escape '\\' or "
                                        "color_jm like ? escape '\\' or color_sn like ? escape '\\' ") +
                             order,
                         SqlParams{like, like, like});
    };
    // "确定" and a double click refill the caller's combo, also from an empty list (nothing
    // selected then).
    s.doubleClick = ListCommand::Custom;
    s.remove.order = {DeleteStep::Confirm};
    s.remove.keyField = QStringLiteral("color_sn");
    s.remove.confirmText = QStringLiteral("您确定要删除该导演信息吗！");
    s.remove.table = QStringLiteral("jxc_color");
    s.remove.keyColumn = QStringLiteral("color_sn");
    s.size = QSize(520, 420);

    // The buttons are made before build() and laid out after it, below the parts build() lays out.
    // Once the layout gives them the same parent widget, Qt's auto-exclusive radio buttons let
    // only one be checked.
    rCs_ = new QRadioButton(QStringLiteral("按使用次数排序"));
    rCs_->setObjectName(QStringLiteral("rCs"));
    rSj_ = new QRadioButton(QStringLiteral("按最后选中时间排序"));
    rSj_->setObjectName(QStringLiteral("rSj"));
    build(s);
    auto* sortLine = new QHBoxLayout;
    sortLine->addWidget(rCs_);
    sortLine->addWidget(rSj_);
    sortLine->addStretch();
    body()->addLayout(sortLine);
    // The statement reads rSj_ at each run, so a click applies the new order at once.
    connect(rCs_, &QRadioButton::clicked, this, [this] { runQuickSearch(); });
    connect(rSj_, &QRadioButton::clicked, this, [this] { runQuickSearch(); });
    // A double click on a row picks it just as "确定" does.
    connect(grid(), &TFGrid::rowDoubleClicked, this, [this] { btnOKClick(); });
}

void TF_Color::shown()
{
    // Every show starts again in usage-count order.
    rCs_->setChecked(true);
    runQuickSearch();
}

void TF_Color::setComValue()
{
    // The display text of color_name in the current row is written to whatever target is
    // registered for HandoffCaller.
    handback::write(DirectorChannel, HandoffCaller, grid()->displayText(grid()->currentRow(), QStringLiteral("color_name")));
}

void TF_Color::btnOKClick()
{
    setComValue();
    accept();
}

void TF_Color::addRow()
{
    // No row is selected here afterwards; the add dialog hands its name back itself.
    WindowRegistry::instance().show(QStringLiteral("TF_Color_Add"));
}

void TF_Color::modifyRow(int row)
{
    auto* dlg = WindowRegistry::instance().get<TF_Color_Modi>(QStringLiteral("TF_Color_Modi"));
    if (!dlg)
        return;
    // The raw code and name are passed; the dialog's formShow() puts the name in its box.
    const QString code = grid()->value(row, QStringLiteral("color_sn")).toString();
    dlg->setRow(code, grid()->value(row, QStringLiteral("color_name")).toString());
    if (execModal(dlg) == QDialog::Accepted)
        grid()->setCurrentRow(query().locate(QStringLiteral("color_sn"), code));
}

void TF_Color::afterDelete()
{
    // After a delete, the caller's combo is refilled with the row that is now current.
    setComValue();
}

// ---------------------------------------------------------------------------

namespace {

// The one-box dialogs of the look-up lists: a label, the box, "保存(F5)" and "退出(Esc)".
QLineEdit* buildNameDialog(TFDialog* dlg, const QString& label, int maxLength, const std::function<void()>& save)
{
    auto* root = new QVBoxLayout(dlg);
    auto* line = new QHBoxLayout;
    line->addWidget(new QLabel(label, dlg));
    auto* box = new QLineEdit(dlg);
    box->setObjectName(QStringLiteral("tname"));
    // The number given caps how many characters the box takes; the dialogs pass 16.
    setCharacterLimit(box, maxLength);
    line->addWidget(box, 1);
    root->addLayout(line);
    auto* btnSave = makeButton(QStringLiteral("保存(F5)"), QStringLiteral("btnSave"), dlg);
    auto* btnExit = makeButton(QStringLiteral("退出(Esc)"), QStringLiteral("btnExit"), dlg);
    addButtonRow(root, {btnSave, btnExit});
    // dlg is the context object, so the connection ends when the dialog is destroyed.
    QObject::connect(btnSave, &QPushButton::clicked, dlg, save);
    QObject::connect(btnExit, &QPushButton::clicked, dlg, &QDialog::reject);
    return box;
}

} // namespace

TF_Color_Add::TF_Color_Add(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Color_Add"));
    setWindowTitle(QStringLiteral("增加导演姓名"));
    tname_ = buildNameDialog(this, QStringLiteral("导演姓名："), 16, [this] { saveValue(); });
    setSaveKey([this] { saveValue(); });
}

void TF_Color_Add::formShow()
{
    // The box is emptied at each show, so an earlier entry never carries over.
    tname_->clear();
    tname_->setFocus();
}


void TF_Color_Add::saveValue()
{
    // Spaces alone are refused; the untrimmed text is what gets stored.
    if (tname_->text().trimmed().isEmpty()) {
        showInfo(QStringLiteral("导演姓名必须填写！"), this);
        return;
    }
    const bool ok = guarded([this] {
        addDirector(F_DataModule->db(), tname_->text());
        SharedQuery& q = F_DataModule->query(QStringLiteral("Q_Color"));
        // The reopen has to come first, so that row 0 is read from the refreshed rows.
        q.reopen();
        // The caller's combo selects the first row of the reopened list.
        handback::write(DirectorChannel, HandoffCaller, q.text(0, QStringLiteral("color_name")));
    });
    // If guarded() fails, the dialog stays open.
    if (ok)
        accept();
}

// ---------------------------------------------------------------------------

TF_Color_Modi::TF_Color_Modi(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Color_Modi"));
    setWindowTitle(QStringLiteral("修改导演信息"));
    tname_ = buildNameDialog(this, QStringLiteral("导演姓名："), 16, [this] { saveValue(); });
    setSaveKey([this] { saveValue(); });
}

void TF_Color_Modi::setRow(const QString& code, const QString& name)
{
    code_ = code;
    name_ = name;
}

void TF_Color_Modi::formShow()
{
    // The box shows the name given through setRow() each time the dialog opens.
    tname_->setText(name_);
    tname_->setFocus();
}


void TF_Color_Modi::saveValue()
{
    if (tname_->text().trimmed().isEmpty()) {
        showInfo(QStringLiteral("导演姓名必须填写！"), this);
        return;
    }
    // The result is read only when guarded() succeeded.
    DirectorRename result = DirectorRename::Done;
    const bool ok = guarded([this, &result] {
        result = renameDirector(F_DataModule->db(), code_, tname_->text());
        // The list is refreshed only when the rename went through, so a duplicate leaves it as it
        // was.
        if (result == DirectorRename::Done)
            F_DataModule->query(QStringLiteral("Q_Color")).reopen();
    });
    if (!ok)
        return;
    // A duplicate name keeps the dialog open so another name can be typed.
    if (result == DirectorRename::Duplicate) {
        showInfo(QStringLiteral("导演信息重复！"), this);
        return;
    }
    accept();
}
