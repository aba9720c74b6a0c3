#pragma once

#include "IniDocument.h"

#include <QString>

#include <optional>

namespace ksv {

// What tells whether a file changed: its identity, size and modification time.
struct FileSignature
{
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    friend bool operator==(const FileSignature&, const FileSignature&) = default;

    static FileSignature of(const QString& nativePath);
};

// Reads the settings file only when it stands still: the file is the same before and after the
// read. Our own programs replace it whole by rename, but another program may be writing it in
// place; a read that overlapped such a write is thrown away (nothing) and the caller tries again a
// little later. A missing file reads as an empty document.
std::optional<IniDocument> readStableSettings(const QString& nativePath, FileSignature* signature);

} // namespace ksv
