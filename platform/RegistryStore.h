#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace ksv {

// The registry keys the system writes under HKEY_CLASSES_ROOT (the ".ksv" file type, the shell
// verbs of the add-on) kept in one INI file, "hkcr.ini" in $XDG_CONFIG_HOME/kestrave/: one
// section per key path ("[.ksv]", "[KSVFile\shell\open\command]"), a key's default value under
// the name "@", other values under their names. Key paths and value names compare without
// regard to case, as in the registry. The desktop itself never reads this file: the programs
// register with the desktop separately (shared-mime-info, desktop entries); the store keeps
// what the system's rules write so that tests and the programs can read it back.
class RegistryStore
{
public:
    // A value to write; an empty name is the key's default value.
    struct Value
    {
        QString keyPath;
        QString name;
        QString data;
    };

    // Native path of the store.
    static QString filePath();

    // Writes the values in one atomic write, creating the keys that are missing. False when the
    // store could not be written (reported once through WriteFailures).
    static bool write(const QList<Value>& values);
    static bool setDefaultValue(const QString& keyPath, const QString& data);
    // The value, or nullopt when the key or the value does not exist.
    static std::optional<QString> read(const QString& keyPath, const QString& name = {});
    // Removes the key with its values and every key below it ("a\b" goes with "a").
    static bool removeKey(const QString& keyPath);
};

} // namespace ksv
