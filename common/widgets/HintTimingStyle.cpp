/*
 * Overrides only the tooltip wake-up and fall-asleep delays with the class's constants, and leaves
 * every other style hint to the proxied style.
 */
#include "HintTimingStyle.h"

namespace ksv {

int HintTimingStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                               QStyleHintReturn* returnData) const
{
    switch (hint) {
    case SH_ToolTip_WakeUpDelay:
        return HintPauseMs;
    case SH_ToolTip_FallAsleepDelay:
        return HintShortPauseMs;
    default:
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}

} // namespace ksv
