#pragma once

// Real key events, sent the way a user's keyboard sends them: to the widget that has the focus
// (for a combo box that is the combo itself, not its line edit).

#include <QString>

class QWidget;

namespace ksv::test {

// Shows window, waits until it is active, gives control the focus as a mouse click would and
// returns the widget a keyboard's keys now reach (null when the window did not become active).
QWidget* focusAsByClick(QWidget& window, QWidget* control);

// Types text into target one character at a time; characters without a key of their own
// (accented letters) are sent as their text.
void typeText(QWidget* target, const QString& text);

} // namespace ksv::test
