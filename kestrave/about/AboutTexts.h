#pragma once

#include "HelpTexts.h"

#include <QString>

// The texts of the about box, in one place (the help window's are in HelpTexts.h).
namespace ksv::AboutTexts {

inline QString caption()
{
    return QStringLiteral("About");
}
// The product label: this prefix, then the program's file version when it has one.
inline QString productPrefix()
{
    return QStringLiteral("KESTRAVE ");
}
inline QString tagLine()
{
    return QStringLiteral("Compression - Backup Tool");
}
inline QString motto()
{
    return QStringLiteral("Reduce handlings of your daily DATA saving.");
}
inline QString updateGroup()
{
    return QStringLiteral("Update ");
}
inline QString webLink()
{
    return QStringLiteral("KESTRAVE WebSite");
}
inline QString okButton()
{
    return QStringLiteral("OK");
}

// Where the links lead. The project's addresses live under a reserved domain until it has a
// public one.
inline QString webAddress()
{
    return HelpTexts::webAddress();
}
inline QString mailAddress()
{
    return QStringLiteral("support@kestrave.example");
}
// A new message to the project, with the subject tag that sorts it into the right mailbox.
inline QString mailLink()
{
    return QStringLiteral("mailto:support@kestrave.example?subject=%5BKESTRAVE%5D");
}
inline QString linkFailed(const QString& address)
{
    return HelpTexts::linkFailed(address);
}

} // namespace ksv::AboutTexts
