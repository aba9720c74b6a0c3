#pragma once

#include <QString>
#include <QStringView>

namespace ksv {

// The one gate every path that comes from an archive or a container passes before anything is
// written: the ZIP engine's extraction (and so the self-extractor), the split container's
// restore (and so the restore program and the restore window). "\" and "/" both separate.
//
// A name written below a destination folder is refused when it is empty, holds a NUL character
// (the system would cut the name there), is absolute ("/etc/x", "\x"), starts with a drive
// ("c:x", "c:\x"), or has a ".." component (blanks around it included: " .. " is ".." on the
// system the archives come from). A file's name must end in a name: "data/." and "data/" name
// folders. A stored full DOS path written where it names must be a complete DOS path
// ("c:\data\a.txt") whose rest passes the same rules.
class EntryPath
{
public:
    enum class Refusal
    {
        None,
        Empty,
        NulCharacter,
        Absolute,
        Drive,
        ParentFolder,
        NoFileName,
        NotDosAbsolute,
    };
    enum class Kind
    {
        File,
        Folder
    };

    // A stored name written below a destination folder.
    static Refusal checkRelative(QStringView name, Kind kind = Kind::File);
    // A stored complete DOS path written where it names ("c:\data\a.txt").
    static Refusal checkDosAbsolute(QStringView name);
    static bool isSafeRelative(QStringView name, Kind kind = Kind::File)
    {
        return checkRelative(name, kind) == Refusal::None;
    }

    // The path below the destination folder of a name that passed checkRelative: "/" separators,
    // without "." components, repeated separators or a trailing separator.
    static QString relative(QStringView name);
    // Why a name was refused, in a few words (for the diagnostics).
    static QString reason(Refusal refusal);
};

} // namespace ksv
