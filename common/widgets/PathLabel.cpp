/*
 * Draws a label's text so that it fits the width it is given. paintEvent asks shownText for the
 * string to draw in the contents rectangle. shownText returns the whole text when it fits. With
 * setShortenAtSeparators on, it next tries dropping middle folders of a "\" path, and last it
 * elides with the mode given at construction. The size policy and hints let layouts make the label
 * narrower than its text.
 */
#include "PathLabel.h"

#include <QPainter>

namespace ksv {

PathLabel::PathLabel(Qt::TextElideMode mode, QWidget* parent) : QLabel(parent), m_mode(mode)
{
    // With an Ignored horizontal policy the layout may give the label any width, so a long path is
    // shortened instead of widening the window.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

QSize PathLabel::minimumSizeHint() const
{
    return {20, fontMetrics().height()};
}

QSize PathLabel::sizeHint() const
{
    return {fontMetrics().horizontalAdvance(text()), fontMetrics().height()};
}

void PathLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = contentsRect();
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    p.setFont(font());
    p.drawText(r, int(alignment()) | Qt::TextSingleLine, shownText(r.width()));
}

QString PathLabel::shownText(int width) const
{
    const QFontMetrics fm = fontMetrics();
    const QString whole = text();
    if (fm.horizontalAdvance(whole) <= width)
        return whole;
    if (m_atSeparators) {
        const QStringList parts = whole.split(QLatin1Char('\\'));
        // At least three parts are needed (drive, one folder, last name) for there to be a folder
        // to drop. For "C:\A\B\f.zip" (four parts), keep goes 2 then 1, trying "C:\...\B\f.zip"
        // and then "C:\...\f.zip".
        if (parts.size() > 2) {
            const QString dots = QStringLiteral("...");
            // Drop folders after the drive, from the left, until the rest fits.
            for (qsizetype keep = parts.size() - 2; keep >= 1; --keep) {
                const QString shortened = parts.first() + QLatin1Char('\\') + dots + QLatin1Char('\\') +
                                          parts.mid(parts.size() - keep).join(QLatin1Char('\\'));
                if (fm.horizontalAdvance(shortened) <= width)
                    return shortened;
            }
        }
    }
    // This is reached when separators are off, the path has fewer than three parts, or even
    // "drive\...\last" is too wide.
    return fm.elidedText(whole, m_mode, width);
}

} // namespace ksv
