/*
 * Turns the manager's first command-line argument into the page to open, its picture and the
 * archive path, resolved to its long form.
 */
#include "ArchiveArgument.h"

#include "ManagerPaths.h"
#include "ManagerTexts.h"

namespace ksv {

ArchiveArgument ArchiveArgument::resolve(const QString& argument)
{
    ArchiveArgument result;
    if (argument.isEmpty())
        return result;
    const bool extract = argument.startsWith(QLatin1String("-!"));
    const bool convert = argument.startsWith(QLatin1String("-&"));
    if (!extract && !convert) {
        // Without a prefix the extension is always replaced: PACK.EXE becomes PACK.ZIP.
        result.path = ManagerPaths::changeExtension(ManagerPaths::longForm(argument), QStringLiteral(".ZIP"));
        return result;
    }
    result.page = extract ? Page::Extract : Page::Convert;
    result.picture = extract ? ManagerTexts::pictureExtract() : ManagerTexts::pictureConvert();
    QString path = ManagerPaths::longForm(argument.mid(2));
    // The test looks for a dot anywhere in the path, folders included. "-!C:\DATA\SETUP" gives
    // C:\DATA\SETUP.ZIP when that exists, else C:\DATA\SETUP.EXE.
    if (!path.contains(QLatin1Char('.'))) {
        path += QStringLiteral(".ZIP");
        if (!ManagerPaths::fileExists(path))
            path = ManagerPaths::changeExtension(path, QStringLiteral(".EXE"));
    }
    result.path = path;
    return result;
}

} // namespace ksv
