/*
 * Gathers the user-visible texts of the small widgets as inline functions that each return a fresh
 * QString. ScheduleGroup takes its captions, labels, hints and weekday names from here. The spaces
 * and punctuation inside these strings are part of what the controls show.
 */
#pragma once

#include <QString>
#include <QStringList>

// The texts of the package's small widgets, in one place.
namespace ksv::WidgetTexts {

// Caption and prompt for the administrator password question.
inline QString adminPasswordCaption()
{
    return QStringLiteral("Administrator");
}
inline QString adminPasswordPrompt()
{
    return QStringLiteral("Administrator password:");
}

// Texts for the permanent zip password and auto-close settings.
inline QString permanentPasswordCaption()
{
    return QStringLiteral("Permanent Zip Password / AutoClose");
}
inline QString permanentPasswordLabel()
{
    return QStringLiteral("Permanent zip password:");
}
inline QString confirmPasswordLabel()
{
    return QStringLiteral("Type it again:");
}
inline QString autoCloseLabel()
{
    return QStringLiteral("Auto close after:");
}
inline QString secondsSuffix()
{
    // The leading space makes the text read "30 s" when it follows a number.
    return QStringLiteral(" s");
}
// Messages for a password entry that does not match and for a store that fails.
inline QString passwordsDiffer()
{
    return QStringLiteral("The two passwords differ.");
}
inline QString passwordNotStored()
{
    return QStringLiteral("The password could not be stored.");
}

// Labels for the self-extractor options.
inline QString sfxCaption()
{
    return QStringLiteral("Self-extractor options");
}
inline QString sfxTitle()
{
    return QStringLiteral("Window title:");
}
inline QString sfxFolder()
{
    return QStringLiteral("Default extraction folder:");
}
inline QString sfxOverwrite()
{
    return QStringLiteral("Overwrite existing files without asking");
}
inline QString sfxLockList()
{
    return QStringLiteral("The file list cannot be changed");
}
inline QString sfxAutorun()
{
    return QStringLiteral("Auto-run");
}
inline QString sfxEndMessage()
{
    return QStringLiteral("Report success at the end");
}
inline QString sfxMessage()
{
    return QStringLiteral("Show a message before extracting");
}
inline QString sfxMessageKind()
{
    return QStringLiteral("Message buttons:");
}
inline QString sfxMessageKinds()
{
    // Lists the three button choices with their numbers 1 to 3 in one line.
    return QStringLiteral("1: OK   2: OK and Cancel   3: Yes and No");
}
inline QString sfxMessageText()
{
    return QStringLiteral("Message:");
}
inline QString sfxRunFile()
{
    return QStringLiteral("Run a file after extraction");
}
inline QString sfxCommand()
{
    return QStringLiteral("Command:");
}
inline QString sfxIcon()
{
    return QStringLiteral("Icon file:");
}
inline QString sfxIconIndex()
{
    return QStringLiteral("Icon index:");
}

// The automation schedule group
inline QString scheduleCaption()
{
    // The caption of the schedule group box, trailing space included.
    return QStringLiteral("4. Automation Paramaters ");
}
inline QString allDays()
{
    return QStringLiteral("All Days ");
}
inline QString weekdaysMode()
{
    // The two mode captions differ only in spacing and the colon.
    return QStringLiteral("All ");
}
inline QString dayOfMonthMode()
{
    return QStringLiteral("All  :");
}
// ScheduleGroup indexes this list 0 to 6 for CheckBox1 to CheckBox7, so its order and count set
// which box shows which day.
inline QStringList weekdayNames()
{
    return {QStringLiteral("Monday"),  QStringLiteral("Tuesday"), QStringLiteral("Wednesday"),
            QStringLiteral("Thusday"), QStringLiteral("Friday"),  QStringLiteral("Saturday"),
            QStringLiteral("Sunday")};
}
inline QString timeCaption()
{
    return QStringLiteral(" Time  ");
}
inline QString onceAt()
{
    return QStringLiteral("Once at :");
}
inline QString each()
{
    return QStringLiteral("Each :");
}
inline QString from()
{
    return QStringLiteral("From :");
}
inline QString to()
{
    return QStringLiteral("to : ");
}
inline QString hourUnit()
{
    return QStringLiteral("h ");
}
inline QString minuteUnit()
{
    return QStringLiteral("mn");
}
// hourHint goes to the interval and window hour fields, firstHourHint to the once-at hour.
inline QString hourHint()
{
    return QStringLiteral("H");
}
inline QString firstHourHint()
{
    return QStringLiteral("Hours");
}
inline QString minuteHint()
{
    return QStringLiteral("Mn");
}
inline QString activated()
{
    return QStringLiteral("Activated");
}
inline QString background()
{
    return QStringLiteral("BackGround task");
}
inline QString backgroundHint()
{
    // Passed to Hints::set for the BackGround task box as it stands, leading "|" included.
    return QStringLiteral("|Run Data Saving but only a small information showed on taskbar.");
}
inline QString waitEnd()
{
    return QStringLiteral("Wait end");
}

} // namespace ksv::WidgetTexts
