/*
 * Finds the files of a folder that match one or more masks and returns them as full DOS paths.
 * ListKsvFile also stores them in the settings file as the numbered list of known query files.
 */
#include "QueryFolderScan.h"

#include "IniFile.h"
#include "NativePath.h"
#include "PackagePaths.h"
#include "Settings.h"
#include "SettingsKeys.h"

#include <QDir>

namespace ksv::QueryFolderScan {

QStringList matchingFiles(const QString& folder, const QString& mask)
{
    const QString native = NativePath::of(folder);
    // A folder that yields no native path or does not exist gives an empty list, so ListKsvFile
    // then writes nothing.
    if (native.isEmpty())
        return {};
    const QDir dir(native);
    if (!dir.exists())
        return {};
    const QStringList names =
        dir.entryList(mask.split(QLatin1Char(';'), Qt::SkipEmptyParts),
                      QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    // The prefix is built from the absolute path, so a relative folder still gives full entries.
    const QString prefix = AppendSlash(NativePath::toDos(dir.absolutePath()));
    QStringList out;
    out.reserve(names.size());
    for (const QString& name : names)
        out.append(prefix + name);
    return out;
}

QStringList ListKsvFile(const QString& settingsNativePath, const QString& folder, const QString& mask)
{
    const QStringList files = matchingFiles(folder, mask);
    if (files.isEmpty())
        return files;
    // The settings file is opened only after a match, so an empty scan leaves it untouched.
    IniFile settings(settingsNativePath);
    Settings::writeNumberedList(settings, SettingsKeys::KsvFile, files);
    return files;
}

} // namespace ksv::QueryFolderScan
