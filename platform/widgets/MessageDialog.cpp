/*
 * Builds a fixed-size message box with the kind's icon on the left, the text beside it and,
 * beneath both, one push button for each button asked for, in the order given. Text with at least
 * two lines holding "-->" becomes a two-column HTML table so the arrows line up in any font; any
 * other text is shown plain with its line breaks unified. Clicking a button stores it as the
 * answer and accepts. Escape or closing the window goes through reject, which puts back the safe
 * answer chosen when the dialog was built.
 */
#include "MessageDialog.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace ksv {

namespace {

// Plain has no icon: it maps to SP_CustomBase, which the constructor reads as "show no icon".
QStyle::StandardPixmap iconOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Information:
        return QStyle::SP_MessageBoxInformation;
    case MessageKind::Warning:
        return QStyle::SP_MessageBoxWarning;
    case MessageKind::Error:
        return QStyle::SP_MessageBoxCritical;
    case MessageKind::Confirmation:
        return QStyle::SP_MessageBoxQuestion;
    case MessageKind::Plain:
        break;
    }
    // SP_CustomBase is also what any value outside the listed cases gets, so such a kind shows no
    // icon either.
    return QStyle::SP_CustomBase;
}

const QLatin1String kArrow("-->");

} // namespace

// The "&" gives the caption a keyboard mnemonic (Alt plus the letter); OK and Cancel have none.
// None yields an empty caption.
QString MessageDialog::buttonCaption(Button button)
{
    switch (button) {
    case Button::Ok:
        return QStringLiteral("OK");
    case Button::Cancel:
        return QStringLiteral("Cancel");
    case Button::Abort:
        return QStringLiteral("&Abort");
    case Button::Retry:
        return QStringLiteral("&Retry");
    case Button::Ignore:
        return QStringLiteral("&Ignore");
    case Button::Yes:
        return QStringLiteral("&Yes");
    case Button::No:
        return QStringLiteral("&No");
    case Button::None:
        break;
    }
    return QString();
}

// Example: "Size --> 10\n\nName --> x" has two arrow lines, so it becomes three table rows: "Size"
// | "--> 10", an empty full-width row, then "Name" | "--> x". The format pointer may be null, and
// then only the text is returned.
QString MessageDialog::shownText(const QString& text, Qt::TextFormat* format)
{
    QString plain = text;
    // "\r\n" is replaced before lone "\r", so a Windows line end becomes one "\n" and not two.
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = plain.split(QLatin1Char('\n'));
    int arrows = 0;
    for (const QString& line : lines)
        arrows += line.contains(kArrow) ? 1 : 0;
    // A single arrow line has nothing to line up with, so it stays plain text.
    if (arrows < 2) {
        if (format)
            *format = Qt::PlainText;
        return plain;
    }
    // Spaces line the arrows up only in a fixed-pitch font: a table does it in any font.
    QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\">");
    for (const QString& line : lines) {
        const qsizetype at = line.indexOf(kArrow);
        // A line without an arrow spans both columns; a blank line gets a non-breaking space so
        // its row keeps a line's height.
        if (at < 0) {
            html += QStringLiteral("<tr><td colspan=\"2\">") +
                    (line.trimmed().isEmpty() ? QStringLiteral("&nbsp;") : line.toHtmlEscaped()) +
                    QStringLiteral("</td></tr>");
        } else {
            // The left cell takes the text before the arrow and the right cell the arrow and
            // everything after it, each trimmed and HTML-escaped.
            html += QStringLiteral("<tr><td style=\"padding-right:12px\">") +
                    line.left(at).trimmed().toHtmlEscaped() + QStringLiteral("</td><td>") +
                    line.mid(at).trimmed().toHtmlEscaped() + QStringLiteral("</td></tr>");
        }
    }
    html += QStringLiteral("</table>");
    if (format)
        *format = Qt::RichText;
    return html;
}

MessageDialog::MessageDialog(MessageKind kind, const QString& caption, const QString& text,
                             const Buttons& buttons, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("MessageDialog"));
    setWindowTitle(caption);
    // m_safe is the answer Dialogs::safeAnswer picks from the buttons; it is also the answer when
    // no button is clicked.
    m_safe = Dialogs::safeAnswer(buttons);
    m_answer = m_safe;

    auto* grid = new QGridLayout(this);
    // SetFixedSize makes the dialog take its layout's size hint and keeps the user from resizing
    // it.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(14);

    const QStyle::StandardPixmap pixmap = iconOf(kind);
    if (pixmap != QStyle::SP_CustomBase) {
        auto* icon = new QLabel(this);
        icon->setObjectName(QStringLiteral("icon"));
        const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        icon->setPixmap(style()->standardIcon(pixmap, nullptr, this).pixmap(size, size));
        grid->addWidget(icon, 0, 0, Qt::AlignTop);
    }

    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("text"));
    Qt::TextFormat format = Qt::PlainText;
    m_text->setText(shownText(text, &format));
    m_text->setTextFormat(format);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Long lines wrap at about two thirds of the screen; short texts keep their lines.
    const int widest = m_text->sizeHint().width();
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    // Example: a 1920-pixel-wide screen gives a limit of 1280, a 500-pixel screen gives max(400,
    // 333) = 400, and no screen at all gives 800.
    const int limit = screen ? qMax(400, screen->availableGeometry().width() * 2 / 3) : 800;
    if (widest > limit) {
        m_text->setWordWrap(true);
        m_text->setMinimumWidth(limit);
    }
    grid->addWidget(m_text, 0, 1);

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (const Button b : buttons) {
        auto* button = new QPushButton(buttonCaption(b), this);
        button->setObjectName(QStringLiteral("button") + buttonName(b));
        // With autoDefault, whichever button has focus is pressed by Enter.
        button->setAutoDefault(true);
        connect(button, &QPushButton::clicked, this, [this, b] {
            m_answer = b;
            accept();
        });
        row->addWidget(button);
        m_buttons.append({button, b});
    }
    if (!m_buttons.isEmpty()) {
        // The first button given is the default and has focus, so Enter picks it until focus
        // moves.
        m_buttons.constFirst().first->setDefault(true);
        m_buttons.constFirst().first->setFocus();
    }
    grid->addLayout(row, 1, 0, 1, 2);
}

// Escape and the title bar's close button both land here, so the answer is always the safe one
// rather than a button clicked earlier.
void MessageDialog::reject()
{
    m_answer = m_safe;
    QDialog::reject();
}

} // namespace ksv
