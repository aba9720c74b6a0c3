/*
 * Holds the administrator program's user-visible texts as inline functions that return
 * QStringLiteral values, so the dialog code asks for each text by function and the wording lives
 * in one header. Most feature texts come in pairs: a check-box label that allows the feature, and
 * an "Off:" line that tells what an unticked box forbids. The remaining texts cover the features
 * group, the password group, its status lines and entry fields, the buttons, and the messages for
 * a mismatch, a wrong password, a failed save and unsaved changes.
 */
#pragma once

#include <QString>

// The texts of ksv_admin, in one place.
namespace ksv::AdminTexts {

inline QString caption()
{
    return QStringLiteral("Personalization / Limitation(s)");
}
inline QString introduction()
{
    return QStringLiteral("Ticked features are allowed in Kestrave. Untick a feature to forbid it.");
}
inline QString featuresGroup()
{
    return QStringLiteral("Features");
}

// One line per administrator flag: the feature the tick allows, and what an unticked box forbids.
inline QString screenSaver()
{
    // The & before a letter marks the Qt keyboard mnemonic. No two texts in this header use the
    // same letter (S, F, o, E, A, D, n, P, C, L, w, T, R, v), so a new label should take a letter
    // not yet used here.
    return QStringLiteral("&Screen saver during a backup");
}
// Each Off text matches the feature text just above it and has the same shape: "Off: " followed by
// the effect of an unticked box.
inline QString screenSaverOff()
{
    return QStringLiteral("Off: the screen saver is switched off while Kestrave runs.");
}
inline QString explorer()
{
    return QStringLiteral("&Free-space label opens the destination");
}
inline QString explorerOff()
{
    return QStringLiteral("Off: a click on the free-space label does nothing.");
}
inline QString format()
{
    return QStringLiteral("F&ormatting a floppy or ZIP disk");
}
inline QString formatOff()
{
    return QStringLiteral("Off: the format buttons, F5 and F6 refuse.");
}
inline QString queries()
{
    return QStringLiteral("&Editing queries");
}
inline QString queriesOff()
{
    // The two adjacent literals join into one string inside QStringLiteral, so the result contains
    // no line break between them.
    return QStringLiteral("Off: Kestrave does not offer the query editor, and the query editor closes "
                          "after a wrong administrator password.");
}
inline QString automaticLaunch()
{
    return QStringLiteral("&Automatic launch box");
}
inline QString automaticLaunchOff()
{
    return QStringLiteral("Off: the \"Automatic launch\" box cannot be changed.");
}
inline QString deleteHistory()
{
    return QStringLiteral("&Deleting the destination history");
}
inline QString deleteHistoryOff()
{
    return QStringLiteral("Off: the \"-\" button beside the destination refuses.");
}
inline QString newFolders()
{
    return QStringLiteral("Creating &new folders from the destination");
}
inline QString newFoldersOff()
{
    return QStringLiteral("Off: Enter, F12 and the free-space label create no folder.");
}
inline QString permanentPassword()
{
    return QStringLiteral("&Permanent zip password and auto close");
}
inline QString permanentPasswordOff()
{
    return QStringLiteral("Off: the menu item \"Permanent Zip Password / AutoClose\" refuses.");
}
inline QString cutAndRestore()
{
    return QStringLiteral("&Cutting a file onto disks, restoring split files");
}
inline QString cutAndRestoreOff()
{
    return QStringLiteral("Off: F7 and F8 do nothing.");
}
inline QString logMenu()
{
    return QStringLiteral("&Log menu");
}
inline QString logMenuOff()
{
    return QStringLiteral("Off: the \"LOG file report\" menu is disabled, and a long log is reset at "
                          "quit without a question.");
}

inline QString passwordGroup()
{
    return QStringLiteral("Administrator password");
}
inline QString passwordExplanation()
{
    // The sentence names two features whose limits the password does not lift, so its wording must
    // change along with that rule.
    return QStringLiteral("Whoever types it when Kestrave opens lifts the limits for that session "
                          "(except history deletion and folder creation), and only they may open "
                          "this program.");
}
inline QString noPasswordSet()
{
    // Only one of this text and passwordSet describes the current state, depending on whether a
    // password exists.
    return QStringLiteral("No administrator password is set.");
}
inline QString passwordSet()
{
    return QStringLiteral("An administrator password is set.");
}
inline QString newPassword()
{
    return QStringLiteral("New pass&word:");
}
inline QString newPasswordAgain()
{
    return QStringLiteral("&Type it again:");
}
inline QString removePassword()
{
    return QStringLiteral("&Remove the administrator password");
}
inline QString save()
{
    return QStringLiteral("Sa&ve");
}
inline QString cancel()
{
    return QStringLiteral("Cancel");
}

inline QString passwordsDiffer()
{
    return QStringLiteral("The two passwords differ.");
}
inline QString wrongPassword()
{
    return QStringLiteral("Wrong administrator password.");
}
inline QString notSaved(const QString& file)
{
    // The carriage return \r separates the two sentences. arg replaces %1 with the given file
    // name, so an empty name leaves "saved in ." in the message.
    return QStringLiteral("The limits could not be saved in %1.\rThe file is unchanged.").arg(file);
}
inline QString saveChanges()
{
    return QStringLiteral("Save the changes ?");
}

} // namespace ksv::AdminTexts
