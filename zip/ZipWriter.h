#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace ksv {

class ZipOperationHost;
struct FileToAdd;

// The writing half of the zip engine: adds files to an archive (compressed on all cores by the
// CompressionPipeline), deletes entries and sets the comment. Every change is written to a
// hidden temporary file beside the archive (ArchiveFileSource) and renamed over it only when
// complete and synced: a failure, a full disk or a cancel leaves the previous archive as it was.
// A self-extracting program is never updated in place.
class ZipWriter
{
public:
    struct AddRequest
    {
        QString archive;     // native path
        QString displayName; // the archive as the caller named it, for messages
        QStringList specifications;
        QStringList exclusions;
        QStringList storeSuffixes; // files stored without compression (suffix, any case)
        int level = 9;
        bool dirNames = false;
        bool recurse = false;
        bool hidden = false;
        bool update = false; // replace only newer or resized files; add new ones
        QString password;    // non-empty: every new entry is encrypted (AES-256)
    };

    explicit ZipWriter(ZipOperationHost& host);

    // Each returns 0, or the code of the failure that explains it.
    int add(const AddRequest& request);
    int remove(const QString& archive, const QString& displayName, const QStringList& specifications,
               bool exactNames);
    int setComment(const QString& archive, const QString& displayName, const QString& comment);

    // Entries added or deleted by the last operation.
    int successCount() const { return m_successCount; }

    // Whether an archive is a self-extracting program (a ZIP after a program).
    static bool isSelfExtracting(const QString& nativePath);

private:
    // Writes the archive with these files. When a file turns out unreadable during the writing,
    // nothing is written, *unreadable names the file and *reason says why.
    int writeArchive(const AddRequest& request, const QList<FileToAdd>& files, const QString& archiveAbsolute,
                     QString* unreadable, QString* reason);

    ZipOperationHost& m_host;
    int m_successCount = 0;
};

} // namespace ksv
