/*
 * The handler picker lists employees through the shared query Q_User and passes the chosen name
 * back to the window that opened it on the handback channel "handler". An opener registers its
 * combo with registerHandlerCombo under a tag. On confirm, btnOKClick writes the current row's
 * name for the tag held in HandoffCaller, and the registered callback refills that combo with
 * refillHandlerCombo and selects the name. handlerCondition sets both which employees a combo
 * lists and which tags get an answer: a tag it does not know gets no write. Adding or modifying
 * goes through the employee dialogs, and the current row then moves onto the saved employee.
 */
#include "ui/masterdata/user2.h"

#include "logic/core/appstate.h"
#include "ui/blocks/combos.h"
#include "logic/core/handback.h"
#include "ui/masterdata/user.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

QString handlerCondition(const QString& tag)
{
    if (tag == QLatin1String("th"))
        return QStringLiteral("where u_cg<>0 and u_name<>'' and u_name is not null");
    if (tag == QLatin1String("kcdb") || tag == QLatin1String("bsby"))
        return QStringLiteral("where u_kc<>0 and u_name<>'' and u_name is not null");
    return {};
}

void refillHandlerCombo(QComboBox* combo, const QString& tag, const QString& select)
{
    const QString where = handlerCondition(tag);
    // An unknown tag returns before the fill, so the combo keeps its items and its selection
    // unchanged.
    if (where.isEmpty())
        return;
    fillCxComboBoxKeyedWhere(F_DataModule->db(), combo, QStringLiteral("jxc_user"), QStringLiteral("u_name"),
                             QStringLiteral("u_sn"), QStringLiteral("id"), where, {}, AddHandlerItem);
    // Only an employee the combo lists can be selected; the last item is never chosen here.
    int index = combo->findText(select, Qt::MatchExactly);
    if (index == combo->count() - 1)
        index = -1;
    combo->setCurrentIndex(index);
}

void registerHandlerCombo(const QString& tag, QComboBox* combo)
{
    // combo and tag are captured by value so the callback still holds them after
    // registerHandlerCombo returns. The inner lambda captures by reference only for the call it
    // makes straight away.
    handback::setTarget(HandlerChannel, tag, combo, {{}, [combo, tag](const QString& name) {
                            runGuarded([&] { refillHandlerCombo(combo, tag, name); }, combo);
                        }});
}

// ---------------------------------------------------------------------------

TF_User2::TF_User2(QWidget* parent)
    : TF_MasterList(parent)
{
    MasterListSpec s;
    s.className = QStringLiteral("TF_User2");
    s.caption = QStringLiteral("选择经办人");
    s.queryName = QStringLiteral("Q_User");
    s.columns = employeeColumns();
    s.footer = employeeFooter();
    s.fillWidth = true;
    s.quick.label = QStringLiteral("请输入员工信息查询：");
    s.quick.boxName = QStringLiteral("tkey");
    s.quick.buttonName = QStringLiteral("btnSearch");
    s.quick.buttonCaption = QStringLiteral("查询");
    // EveryChange refilters the grid on each edit of tkey, which is why addRow may have to clear
    // the box before it can find a new employee.
    s.quick.trigger = QuickSearchSpec::Trigger::EveryChange;
    s.quick.fields = employeeSearchFields();
    s.buttons = {ListButton::of(ListCommand::Add, QStringLiteral("添加(F8)"), QStringLiteral("btnAdd")),
                 ListButton::of(ListCommand::Modify, QStringLiteral("修改(F9)"), QStringLiteral("btnModi")),
                 ListButton::custom(QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), [this] { btnOKClick(); }),
                 ListButton::of(ListCommand::Exit, QStringLiteral("取消(Esc)"), QStringLiteral("btnCancel"))};
    // The double click confirms (below), also on an empty grid's refill rule.
    s.doubleClick = ListCommand::Custom;
    s.size = QSize(720, 440);
    build(s);
    // A double click takes the same path as F5 and the 确定 button, so it also writes the name back
    // and closes.
    connect(grid(), &TFGrid::rowDoubleClicked, this, [this] { btnOKClick(); });
}

void TF_User2::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_F5:
        btnOKClick();
        return;
    case Qt::Key_F8:
        run(ListCommand::Add);
        return;
    case Qt::Key_F9:
        run(ListCommand::Modify);
        return;
    default:
        break;
    }
    TF_MasterList::keyPressEvent(event);
}

void TF_User2::btnOKClick()
{
    // HandoffCaller is read at confirm time, so the answer goes to whichever opener set it last
    // before showing the picker.
    const QString tag = HandoffCaller;
    if (!handlerCondition(tag).isEmpty()) {
        const QString name = grid()->rowCount() > 0
                                 ? grid()->value(grid()->currentRow(), QStringLiteral("u_name")).toString()
                                 : QString();
        handback::write(HandlerChannel, tag, name);
    }
    accept();
}

void TF_User2::addRow()
{
    // The new employee becomes the current row, so that a following confirm picks it.
    const QString code = showEmployeeAdd();
    if (code.isEmpty())
        return;
    int row = query().locate(QStringLiteral("u_sn"), code);
    // locate gives a negative row when the code is not among the rows the filter shows.
    if (row < 0 && searchBox()) {
        // The filter hides the new employee: show every row again.
        searchBox()->clear();
        row = query().locate(QStringLiteral("u_sn"), code);
    }
    grid()->setCurrentRow(row);
}

void TF_User2::modifyRow(int row)
{
    const qint64 id = grid()->value(row, QStringLiteral("id")).toLongLong();
    // The row is found again by id rather than reused, since the saved record is looked up afresh
    // in the query.
    if (showEmployeeModify(id))
        grid()->setCurrentRow(query().locate(QStringLiteral("id"), id));
}
