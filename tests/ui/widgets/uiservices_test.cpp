#include "ui/widgets/uiservices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The message box on the screen, looked at and closed as soon as it is up.
int shownBoxWidth(const std::function<void()>& show)
{
    int width = -1;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->isVisible())
                continue;
            width = box->width();
            box->buttons().first()->click();
        }
    });
    show();
    return width;
}

} // namespace

// A message box is wide enough for its title in a title bar's bold font beside the window's
// icon and its buttons, however short its message.
TEST(MessageBox, TitleShowsWhole)
{
    QtUiServices services;
    QFont bold = QApplication::font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    const int titleBarButtons = 3 * 28 + 24;
    const struct {
        QString title;
        QString text;
        bool question;
    } cases[] = {{"系统提示", "好", false},
                 {"商品信息（商品报损）", "保存成功！", false},
                 {"信息提醒", "删除？", true}};
    for (const auto& c : cases) {
        const int width = shownBoxWidth([&] {
            if (c.question)
                services.question(c.text, UiServices::Buttons::YesNo, c.title, nullptr);
            else
                services.information(c.text, c.title, nullptr);
        });
        EXPECT_GE(width, QFontMetrics(bold).horizontalAdvance(c.title) + titleBarButtons) << c.title.toStdString();
    }
}
