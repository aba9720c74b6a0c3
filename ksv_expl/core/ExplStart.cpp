/*
 * Picks the start kind by testing the upper-cased first argument for substrings in a fixed order,
 * so "#DEL#!" wins over ".ZIP". pathOf drops the two-character prefix.
 */
#include "ExplStart.h"

namespace ksv {

ExplStart explStartFor(const QStringList& arguments)
{
    if (arguments.isEmpty())
        return ExplStart::RegisterVerbs;
    const QString first = arguments.first().toUpper();
    if (first.contains(QLatin1String("#DEL#!")))
        return ExplStart::RemoveAssociations;
    if (first.contains(QLatin1String(".ZIP")) || first.contains(QLatin1String(".EXE")))
        return ExplStart::ArchiveManager;
    return ExplStart::QuickBackup;
}

QString ExplArgument::pathOf(const QString& argument)
{
    return argument.mid(2);
}

} // namespace ksv
