#pragma once

#include <QString>

namespace ksv {

// What the first command-line argument of the archive manager asks for: the archive and the
// page shown first. The prefixes are exactly two characters long: "-!" extract, "-&" convert
// between ZIP and self-extracting form.
struct ArchiveArgument
{
    enum class Page
    {
        None,
        Extract,
        Convert
    };
    Page page = Page::None;
    QString path;    // the archive, in its long DOS form when a drive holds it
    QString picture; // shown beside the pages: "Zip2Files.gif", "Zip2Exe.gif" or none

    // With a prefix the path is the rest of the argument in its long form; a path without any
    // "." gets ".ZIP", or ".EXE" when no such ZIP exists. Without a prefix the path is the whole
    // argument in its long form with its extension changed to ".ZIP".
    static ArchiveArgument resolve(const QString& argument);
};

} // namespace ksv
