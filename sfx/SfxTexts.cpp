/*
 * Supplies the self-extractor's user-visible texts, each built fresh on every call, some from
 * arguments such as a file name, folder or count. Lines inside a message are separated by '\r',
 * which matches the '\r'-joined problem list that extract passes to failures.
 */
#include "SfxTexts.h"

namespace ksv::SfxTexts {

QString defaultCaption()
{
    return QStringLiteral("Self-extracting archive");
}
QString noArchive(const QString& program)
{
    return QStringLiteral("This program holds no archive to extract: ") + program;
}
QString extractTo()
{
    return QStringLiteral("Extract to :");
}
QString browse()
{
    return QStringLiteral("...");
}
QString extract()
{
    return QStringLiteral("&Extract");
}
QString cancel()
{
    return QStringLiteral("&Cancel");
}
QString files()
{
    return QStringLiteral("Files :");
}
QString chooseFolder()
{
    return QStringLiteral("Extract to");
}
QString overwriteQuestion(const QString& file)
{
    // The question is asked once per existing file, with the target in display form.
    return QStringLiteral("The file ") + file +
           QStringLiteral(" already exists.\rDo you want to overwrite it ?");
}
QString passwordPrompt()
{
    return QStringLiteral("This archive is encrypted. Password :");
}
// The count is what the engine reported as extracted, which can be 0 when every existing file was
// kept.
QString success(int count, const QString& folder)
{
    return QString::number(count) + QStringLiteral(" file(s) extracted to ") + folder;
}
// good is the engine's success count and total the number of files handed to it; details holds the
// engine's messages.
QString failures(int good, int total, const QString& details)
{
    return QString::number(good) + QStringLiteral(" of ") + QString::number(total) +
           QStringLiteral(" file(s) extracted. Errors :\r") + details;
}
QString runCommand(const QString& command)
{
    return QStringLiteral("Run ") + command + QStringLiteral(" now ?");
}
QString commandFailed(const QString& command)
{
    return QStringLiteral("Cannot start ") + command;
}
QString cannotCreateFolder(const QString& folder)
{
    return QStringLiteral("Cannot create the folder ") + folder;
}
QString nothingSelected()
{
    return QStringLiteral("No file selected.");
}
QString usage()
{
    // The "dir" option named here is the valued option that main declares, and it takes effect
    // only when the archive allows changes.
    return QStringLiteral("Usage: PROGRAM [--console] [--dir FOLDER]\n"
                          "Extracts the archive this program carries. --console works without a window;\n"
                          "--dir chooses the folder when the archive allows it.\n");
}

} // namespace ksv::SfxTexts
