#pragma once

#include <QProxyStyle>

// The program's look: Fusion, with one change. An option (a radio button) stretched by its
// layout over a wide row takes a click anywhere on its row, not only on its circle and text:
// a click beside a short option's text chooses it, as the row it stands on promises.
class ProgramStyle : public QProxyStyle {
public:
    ProgramStyle();
    QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const override;
};

// Sets the program's style on the application (the program and the tests alike).
void installProgramStyle();
