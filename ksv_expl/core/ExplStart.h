#pragma once

#include <QString>
#include <QStringList>

namespace ksv {

// What one start of ksv_expl does, decided by its first argument alone.
enum class ExplStart
{
    RegisterVerbs,      // no argument: register the file-manager verbs, show the about box
    RemoveAssociations, // "#DEL#!" anywhere, in any case: remove them
    ArchiveManager,     // ".ZIP" or ".EXE" anywhere, in any case (a folder named like one too)
    QuickBackup,        // anything else: the quick folder backup of the folder after "-#"
};

// The decision, in the order the program has always taken it. arguments: the command line
// without the program itself; only the first one counts.
ExplStart explStartFor(const QStringList& arguments);

// The two-character prefixes the verbs put in front of the path ("-#" folder, "-&" conversion,
// "-!" extraction) and what follows them.
namespace ExplArgument {
inline const QString FolderPrefix = QStringLiteral("-#");
inline const QString ConvertPrefix = QStringLiteral("-&");
inline const QString ExtractPrefix = QStringLiteral("-!");
// The argument without its first two characters.
QString pathOf(const QString& argument);
} // namespace ExplArgument

} // namespace ksv
