#pragma once

#include <QString>
#include <QStringList>

// The desktop's default applications for MIME types, read and written in the freedesktop
// association files: "mimeapps.list" in $XDG_CONFIG_HOME, $XDG_CONFIG_DIRS, $XDG_DATA_HOME/
// applications and $XDG_DATA_DIRS/applications (the desktop-specific "<desktop>-mimeapps.list"
// first in each), then "defaults.list" and "mimeinfo.cache" of the application folders.
// Applications are named by their desktop file id ("org.gnome.FileRoller.desktop").
namespace ksv::MimeDefaults {

// The default application for mimeType as the association files give it: the first id of a
// [Default Applications] entry whose desktop file is installed, else the first installed one that
// declares the type (mimeinfo.cache). Empty when there is none. systemActions().defaultApplication()
// asks the desktop itself first on the real platform.
QString fromFiles(const QString& mimeType);

// Makes desktopId the default application for mimeType in $XDG_CONFIG_HOME/mimeapps.list: the
// key in [Default Applications] is replaced (or added, with the section when missing); every
// other line of the file stays as it was. False when the file cannot be written.
bool setDefault(const QString& mimeType, const QString& desktopId);

// The installed desktop file of an id (native path), empty when none: "kde-foo.desktop" is also
// found as "kde/foo.desktop".
QString desktopFile(const QString& desktopId);
// The application's name (the "Name" of its desktop entry); the id without ".desktop" when the
// file cannot be read.
QString applicationName(const QString& desktopId);

// The folders holding applications, most important first ($XDG_DATA_HOME/applications, then
// $XDG_DATA_DIRS/applications).
QStringList applicationFolders();

} // namespace ksv::MimeDefaults
