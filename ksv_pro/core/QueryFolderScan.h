#pragma once

#include <QString>
#include <QStringList>

// The scan of the query folder that fills the list of known query files (ListKsvFile).
namespace ksv::QueryFolderScan {

// The files (not folders) of folder (DOS or native path) whose names match mask ("*.ksv";
// several masks separated by ";"), without regard to case, hidden ones included, as
// folder + "\" + name in DOS form, in name order.
QStringList matchingFiles(const QString& folder, const QString& mask);

// ListKsvFile: when files match, writes them to the settings file as [KsvFile] n0, n1, ... in
// that order (keys beyond the new count stay: they keep the history's other entries) and
// returns them; when none matches, writes nothing and returns an empty list.
QStringList ListKsvFile(const QString& settingsNativePath, const QString& folder, const QString& mask);

} // namespace ksv::QueryFolderScan
