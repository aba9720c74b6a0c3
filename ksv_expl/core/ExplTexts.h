#pragma once

#include <QString>

// The add-on's own texts at start-up: the title, the file-type question and notices of the
// shell verbs, the about box. Kept in one place.
namespace ksv::ExplTexts {

// The application's title.
inline QString applicationTitle()
{
    return QStringLiteral("KSV_EXPLO");
}
// The help context of the about box's "HELP" button.
inline constexpr int AboutHelpContext = 219;

// Registration and removal of the shell verbs
inline QString zipOwnerQuestion(const QString& currentType)
{
    return currentType + QStringLiteral(" is currently associated with your *.Zip files.\r") +
           QStringLiteral("Do you wish a file association *.Zip with KSV_EXPLO ?");
}
inline QString removalCaption()
{
    return QStringLiteral("Info");
}
inline QString removalDone()
{
    return QStringLiteral("Shell association DEactivated.");
}
// A write of the association sequence failed: the sequence stopped there (log line).
inline QString associationWriteFailed(const QString& what, const QString& file)
{
    return QStringLiteral("-Shell association : ") + what + QStringLiteral(" cannot be written (") + file +
           QStringLiteral(") ---> ERRORS !");
}

// The archive manager is a separate part of the add-on; a build without it says so.
inline QString archiveManagerMissing(const QString& argument)
{
    return QStringLiteral("The archive manager is not available in this version of KSV_EXPLO.\r"
                          "The archive \"") +
           argument + QStringLiteral("\" cannot be opened.");
}

// About box
inline QString aboutCaption()
{
    return QStringLiteral("About");
}
inline QString aboutProductPrefix()
{
    return QStringLiteral("KSV_EXPLO ");
}
inline QString aboutTagLine()
{
    return QStringLiteral("Daily Compression and DATA Saving tool");
}
inline QString aboutClose()
{
    return QStringLiteral("Close");
}
inline QString aboutHelp()
{
    return QStringLiteral("HELP");
}
inline QString aboutWebLink()
{
    return QStringLiteral("KESTRAVE WebSite");
}

} // namespace ksv::ExplTexts
