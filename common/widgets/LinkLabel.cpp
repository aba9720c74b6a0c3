/*
 * Makes a QLabel look and act like a link: it emits clicked() when a left-button press and release
 * both happen over the label, or when Space, Return or Enter is pressed while it has the focus.
 * m_pressed carries the press over to the release.
 */
#include "LinkLabel.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace ksv {

LinkLabel::LinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    QPalette blue = palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    setPalette(blue);
    setCursor(Qt::PointingHandCursor);
    // With TabFocus the label takes the focus only from Tab, not from a mouse click, so the keys
    // below work only after tabbing to it.
    setFocusPolicy(Qt::TabFocus);
}

void LinkLabel::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // A click counts when the button goes up over the label it went down on.
    const bool click =
        m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // This is cleared on every release, so a later release with no new press cannot count as a
    // click.
    m_pressed = false;
    QLabel::mouseReleaseEvent(event);
    if (click)
        emit clicked();
}

void LinkLabel::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit clicked();
        return;
    }
    QLabel::keyPressEvent(event);
}

} // namespace ksv
