#pragma once

#include <QString>

namespace ksv {

// The files and folders of the add-on, fixed when its window starts.
struct ExplPaths
{
    QString programFolder;    // native, ends with "/"
    QString programFolderDos; // "C:\...\", empty when the folder lies outside every drive
    // "KESTRAVE.INI" of the program folder when that file exists (any case), else "KSV_EXPL.INI";
    // native.
    QString settingsFile;
    QString workFolder;    // native, programFolder + "Sas_Zip/"
    QString workFolderDos; // the work folder as the window and the log show it: DOS form with a
                           // trailing "\", the native form when no drive holds it
    QString logFile;       // native, programFolder + the suite's log file name

    // From the platform layer's program folder (KESTRAVE_HOME when set).
    static ExplPaths fromProgramFolder();
};

} // namespace ksv
