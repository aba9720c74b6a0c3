#pragma once

#include "ZipEntry.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace ksv {

class ZipOperationHost;

// The reading half of the zip engine: the contents list of an archive, and the extraction and
// test of its entries. Every stored name passes the entry-path gate before a file is written;
// each entry's local header is compared with its directory record before it is trusted; an
// extracted file replaces an existing one only when it was extracted whole.
class ZipReader
{
public:
    struct Contents
    {
        QList<ZipEntry> entries;
        QString comment;
    };
    // The entries and comment of an archive (native path); empty when it cannot be read.
    static Contents readContents(const QString& nativePath);

    struct Request
    {
        QString archive;     // native path
        QString displayName; // the archive as the caller named it, for messages
        QString baseFolder;  // DOS or native; empty: the current folder
        QStringList specifications;
        bool exactNames = false; // specifications are stored names, taken literally
        bool dirNames = false;   // restore stored folders
        bool overwrite = false;  // replace existing files (else they are kept)
        QString password;        // asked for at the first encrypted entry when empty
    };

    ZipReader(ZipOperationHost& host, Request request);

    // Extracts (or, with testOnly, reads and checks) the entries the request names. Returns 0,
    // or the code of the last failure reported.
    int extract(bool testOnly);
    // Entries extracted, or tested good.
    int successCount() const { return m_successCount; }

private:
    int report(int code, const QString& text);

    ZipOperationHost& m_host;
    Request m_request;
    int m_successCount = 0;
    int m_lastError = 0;
};

} // namespace ksv
