#pragma once

#include "RegistryStore.h"

#include <QList>
#include <QString>
#include <QStringList>

// Registration of query files with the desktop, done by the query editor at every start: the
// desktop's counterpart of the ".ksv" file type with its "open" and "Edit KSV file" verbs.
//
// Under the user's XDG data folder ($XDG_DATA_HOME, ~/.local/share):
//   mime/packages/kestrave-query.xml          the type application/x-kestrave-query for *.ksv
//   applications/kestrave-open-query.desktop  opens a query file with kestrave (the default)
//   applications/kestrave-ksv_pro.desktop     the query editor, with the action "Edit KSV file"
// and, in $XDG_CONFIG_HOME/mimeapps.list, kestrave as the type's default application unless the
// user chose another one. The five registry values go to the registry store (RegistryStore).
// Files are written only when their content changes; then the MIME and desktop databases are
// refreshed with update-mime-database and update-desktop-database when those tools exist.
namespace ksv::DesktopRegistration {

inline constexpr char MimeType[] = "application/x-kestrave-query";

struct Programs
{
    QString kestrave; // native path of the runner
    QString ksvPro;   // native path of the query editor
};

// The registry values, in the order they are written: "ksvfile\DefaultIcon",
// "ksvfile\SHELL\Edit KSV file\command", "ksvfile\SHELL\open\command", "ksvfile", ".ksv".
QList<RegistryStore::Value> registryValues(const Programs& programs);

// The files' contents.
QByteArray mimePackage();
QByteArray openEntry(const Programs& programs);
QByteArray editorEntry(const Programs& programs);

struct Outcome
{
    QStringList written;   // native paths of the files that changed
    QStringList refreshed; // the database tools started
    QStringList failed;    // files that could not be written
    bool registryWritten = false;
};

// Registers the type for these programs. Database tools start through the platform's system
// actions (recorded, not run, on the simulated platform).
Outcome registerQueryFiles(const Programs& programs);

} // namespace ksv::DesktopRegistration
