#include "ui/blocks/tfdialog.h"

#include "logic/core/database.h"
#include "ui/widgets/uiservices.h"

#include <QKeyEvent>
#include <QShowEvent>

TFDialog::TFDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

void TFDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        formShow();
}

void TFDialog::keyPressEvent(QKeyEvent* event)
{
    if (saveKey_ && event->key() == Qt::Key_F5) {
        saveKey_();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TFDialog::guarded(const std::function<void()>& action)
{
    return runGuarded(action, this);
}

bool runGuarded(const std::function<void()>& action, QWidget* parent)
{
    try {
        action();
        return true;
    } catch (const ValueError& e) {
        showInfo(e.message(), parent);
        return false;
    } catch (const DbError& e) {
        showInfo(QStringLiteral("数据库操作失败，本次操作没有保存。\n") + e.message(), parent);
        return false;
    }
}
