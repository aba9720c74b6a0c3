#pragma once

#include <QString>

// The texts of the help window that every program shares, and the project's web address that
// the about boxes link to.
namespace ksv::HelpTexts {

// The project's addresses live under a reserved domain until it has a public one.
inline QString webAddress()
{
    return QStringLiteral("https://www.kestrave.example/");
}
// No program could open a link: the user learns the address instead.
inline QString linkFailed(const QString& address)
{
    return QStringLiteral("No program could open %1.\rPlease open it yourself.").arg(address);
}

// The help window
inline QString helpCaption()
{
    return QStringLiteral("KESTRAVE Help");
}
inline QString helpCaptionWithTopic(const QString& title)
{
    return QStringLiteral("KESTRAVE Help - %1").arg(title);
}
inline QString helpTopicMissing(int topic)
{
    return QStringLiteral(
               "The help page %1 cannot be found.\rThe help folder \"help\" should lie beside the program.")
        .arg(topic);
}
inline QString helpContents()
{
    return QStringLiteral("Contents");
}
inline QString helpBack()
{
    return QStringLiteral("Back");
}
inline QString helpClose()
{
    return QStringLiteral("Close");
}

} // namespace ksv::HelpTexts
