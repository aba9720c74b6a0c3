/*
 * Fixes ExplPaths once from the program folder. Native paths end in "/" and DOS forms end in "\".
 * A DOS form starting with "/" counts as having no drive, so the work folder's DOS form then falls
 * back to its native path.
 */
#include "ExplPaths.h"

#include "PackageConstants.h"
#include "ProgramFolder.h"
#include "Settings.h"

namespace ksv {

ExplPaths ExplPaths::fromProgramFolder()
{
    ExplPaths paths;
    paths.programFolder = ProgramFolder::native();
    const QString dos = ProgramFolder::dos();
    paths.programFolderDos = dos.startsWith(QLatin1Char('/')) ? QString() : dos;
    paths.settingsFile = Settings::explorerSettingsFilePath();
    paths.workFolder = paths.programFolder + QStringLiteral("Sas_Zip/");
    paths.workFolderDos = paths.programFolderDos.isEmpty()
                              ? paths.workFolder
                              : paths.programFolderDos + QStringLiteral("Sas_Zip\\");
    paths.logFile = paths.programFolder + LogFileName;
    return paths;
}

} // namespace ksv
