#pragma once

#include <QDateTime>
#include <QWidget>

class QLabel;
class QTimer;

// The slide-in notice: rises 100 pixels at the bottom right of the work area,
// holds three seconds, sinks out of sight and hides. It never takes the focus.
class TF_Tips : public QWidget {
    Q_OBJECT
public:
    explicit TF_Tips(QWidget* parent = nullptr);

    // Shows the program's notice with the text (creating it on first use) and returns at once.
    static void showTip(const QString& text);
    static TF_Tips* instance();

    QString tipMsg;
    QString shownText() const;
    int step() const { return Step; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void timer1Tick();
    void timer2Tick();
    QRect workArea() const;

    QLabel* Label1;
    QTimer* Timer1;
    QTimer* Timer2;
    int Step = 1;
    int speed = 2;
    QDateTime ShowBeginTime;
};
