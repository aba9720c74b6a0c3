/*
 * Splits a hint at its first bar into a tooltip part and a status-tip part, turns carriage returns
 * into line breaks, and stores the whole hint as the "hint" property for of() to read back.
 */
#include "Hints.h"

#include "HintTimingStyle.h"

#include <QAction>
#include <QVariant>
#include <QWidget>

namespace ksv::Hints {

namespace {

QString shown(QString text)
{
    // "\r\n" is replaced first, so that it becomes one line break instead of two.
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

} // namespace

QString shortPart(const QString& hint)
{
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    // Only the first bar splits: "Open|Opens|x" gives "Open" as the short part and "Opens|x" as
    // the long part.
    return bar < 0 ? hint : hint.left(bar);
}

QString longPart(const QString& hint)
{
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.mid(bar + 1);
}

void set(QWidget* widget, const QString& hint)
{
    widget->setProperty("hint", hint);
    widget->setToolTip(shown(shortPart(hint)));
    // An empty hint restores the default tooltip duration (-1).
    widget->setToolTipDuration(hint.isEmpty() ? -1 : HintTimingStyle::HintHidePauseMs);
    // The status bar has one line.
    widget->setStatusTip(shown(longPart(hint)).replace(QLatin1Char('\n'), QLatin1Char(' ')));
}

void set(QAction* action, const QString& hint)
{
    action->setProperty("hint", hint);
    action->setToolTip(shown(shortPart(hint)));
    action->setStatusTip(shown(longPart(hint)).replace(QLatin1Char('\n'), QLatin1Char(' ')));
}

QString of(const QWidget* widget)
{
    return widget->property("hint").toString();
}

} // namespace ksv::Hints
