#pragma once

#include "RegistryStore.h"

#include <QList>
#include <QString>

// The add-on's shell verbs: the registry values the system has always written under
// HKEY_CLASSES_ROOT, kept in the platform's store of registry keys (RegistryStore), and their
// Linux counterparts, the actions of the file managers (FileManagerActions) and the desktop's
// association of ZIP files.
//
//   registry value                           Linux
//   ".zip\" = the type owning ZIP files      the desktop's default application for application/zip
//   "zip_auto_file"                          kestrave-ksv_expl.desktop (ksv_expl's desktop entry)
//   "zip_auto_file\defaulticon\"             that entry's icon
//   the verbs' "...\command" keys            the file managers' actions, one per verb
namespace ksv::ShellAssociations {

inline const QString AutoFileType = QStringLiteral("zip_auto_file");
inline const QString ZipMimeType = QStringLiteral("application/zip");
// The desktop entry that stands for the file type "zip_auto_file".
inline const QString DesktopId = QStringLiteral("kestrave-ksv_expl.desktop");

// The commands, as the registry keeps them (program: the full path ksv_expl was started with).
// Only the folder verb puts the program path in quotes.
QString folderCommand(const QString& program);     // "program" -#"%1"
QString exeCommand(const QString& program);        // program -&"%1"
QString zipToExeCommand(const QString& program);   // program -&"%1"
QString zipToFilesCommand(const QString& program); // program -!"%1"
QString defaultIcon(const QString& program);       // program,0

// The file type that owns ZIP files: "zip_auto_file" when no application or ksv_expl does,
// else the other application's (its desktop id without ".desktop"), with the name to show.
struct ZipOwner
{
    QString type;
    QString name;
    bool other = false;
};
ZipOwner currentZipOwner();

// The values of a registration in the order they are written, for the file type chosen.
QList<RegistryStore::Value> registrationValues(const QString& program, const QString& type);
// The keys the removal deletes, in its order.
QStringList removedKeys();

// The desktop entry of "zip_auto_file".
QByteArray desktopEntry(const QString& program);

// The start without argument: writes the verbs, asks whether ksv_expl should own ZIP files when
// another application does (Yes makes it the desktop's default), writes the ZIP verbs under the
// owning type and exports the file-manager actions. The first write that fails stops the rest:
// it is written to the suite's log and standard error, nothing is shown. True when all went.
bool registerVerbs(const QString& program);
// "#DEL#!": toggles the ".ksv" default value (empty <-> "ksvfile"), deletes the verbs' keys and
// the exported actions, then says "Shell association DEactivated.". A failed write stops the
// sequence as above and the message is not shown. The association of ZIP files stays.
bool removeAssociations();

} // namespace ksv::ShellAssociations
