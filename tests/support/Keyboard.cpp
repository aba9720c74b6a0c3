/*
 * Shows a window, focuses a control as a mouse click would, and sends real key events to the
 * widget holding the focus.
 */
#include "support/Keyboard.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace ksv::test {

QWidget* focusAsByClick(QWidget& window, QWidget* control)
{
    window.show();
    if (!QTest::qWaitForWindowActive(&window))
        return nullptr;
    control->setFocus(Qt::MouseFocusReason);
    // The focus widget is returned rather than control, because the focus may land on another
    // widget.
    return QApplication::focusWidget();
}

void typeText(QWidget* target, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(target, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

} // namespace ksv::test
