/*
 * Keeps registry-like values in an INI file, one section per normalised key path. The empty value
 * name is mapped to "@". write applies all values inside one IniFile::update, read parses the file
 * afresh on each call, and removeKey drops a key's section and its subkeys' sections. The
 * functions keep no state of their own, so every call goes back to the file.
 */
#include "RegistryStore.h"

#include "IniDocument.h"
#include "IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace ksv {

namespace {

const QString kDefaultValueName = QStringLiteral("@");

QString valueName(const QString& name)
{
    return name.isEmpty() ? kDefaultValueName : name;
}

// "KSVFile/shell//open\" and "KSVFile\shell\open" are one key.
QString normalisedPath(const QString& keyPath)
{
    // Both separators become backslashes, and empty components are dropped, which removes doubled,
    // leading and trailing separators.
    return QString(keyPath)
        .replace(QLatin1Char('/'), QLatin1Char('\\'))
        .split(QLatin1Char('\\'), Qt::SkipEmptyParts)
        .join(QLatin1Char('\\'));
}

} // namespace

QString RegistryStore::filePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/kestrave/hkcr.ini");
}

bool RegistryStore::write(const QList<Value>& values)
{
    const QString path = filePath();
    // The folder is created first so the store can be written on first use.
    QDir().mkpath(QFileInfo(path).absolutePath());
    IniFile store(path);
    bool named = true;
    const bool written = store.update([&](IniDocument& doc) {
        for (const Value& v : values)
            named = doc.setValue(normalisedPath(v.keyPath), valueName(v.name), v.data) && named;
    });
    // The result is false when the file write failed or when any setValue returned false.
    return written && named;
}

bool RegistryStore::setDefaultValue(const QString& keyPath, const QString& data)
{
    return write({{keyPath, {}, data}});
}

std::optional<QString> RegistryStore::read(const QString& keyPath, const QString& name)
{
    const IniDocument doc = IniDocument::fromFile(filePath());
    QString data;
    if (!doc.value(normalisedPath(keyPath), valueName(name), &data))
        return std::nullopt;
    return data;
}

bool RegistryStore::removeKey(const QString& keyPath)
{
    const QString key = normalisedPath(keyPath);
    IniFile store(filePath());
    return store.update([&](IniDocument& doc) {
        for (const QString& section : doc.sections()) {
            // The comparison ignores case, and the appended backslash makes "a" remove "a\b" but
            // not "ab".
            if (section.compare(key, Qt::CaseInsensitive) == 0 ||
                section.startsWith(key + QLatin1Char('\\'), Qt::CaseInsensitive))
                doc.removeSection(section);
        }
    });
}

} // namespace ksv
