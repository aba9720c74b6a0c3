/*
 * Lists an archive's contents and extracts or tests its entries, reporting everything through a
 * ZipOperationHost. extract reads the central directory twice, once with ZipDirectory to check
 * each entry's local header and once through libzip to read the data, and requires both to agree
 * on the entry count because records are looked up by libzip index. Selected entries are checked,
 * decrypted when needed, written through AtomicFile beside their target and committed only when
 * whole, then synced together once. m_successCount and m_lastError accumulate over the run.
 */
#include "ZipReader.h"

#include "WinZipAesReader.h"
#include "ZipDirectory.h"
#include "ZipHandles.h"
#include "ZipLog.h"
#include "ZipOperationHost.h"
#include "ZipPaths.h"
#include "ZipReadSource.h"
#include "ZipTexts.h"

#include "AtomicFile.h"
#include "Dialogs.h"
#include "EntryPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <memory>
#include <sys/stat.h>
#include <sys/time.h>
#include <vector>

namespace ksv {

namespace {

// Each read from an entry moves at most 256 KiB, and progress is reported once per block.
constexpr qint64 ExtractBlock = 256 << 10;

// Sets both access and modification time to mtime, in whole seconds; a failure is ignored.
void setModificationTime(const QString& nativePath, std::time_t mtime)
{
    struct timeval times[2];
    times[0].tv_sec = mtime;
    times[0].tv_usec = 0;
    times[1] = times[0];
    ::utimes(QFile::encodeName(nativePath).constData(), times);
}

} // namespace

ZipReader::Contents ZipReader::readContents(const QString& nativePath)
{
    Contents contents;
    // A missing path, a folder or an archive that cannot be opened all give empty contents rather
    // than an error.
    if (nativePath.isEmpty() || !QFileInfo(nativePath).isFile())
        return contents;
    int error = 0;
    const ZipArchivePtr za = ZipReadSource::open(nativePath, &error);
    if (!za) {
        qCDebug(lcZip) << "cannot list" << nativePath << "libzip error" << error;
        return contents;
    }
    int commentLength = 0;
    if (const char* comment = zip_get_archive_comment(za.get(), &commentLength, 0))
        contents.comment = QString::fromUtf8(comment, commentLength);
    const zip_int64_t count = zip_get_num_entries(za.get(), 0);
    contents.entries.reserve(count);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        // An entry libzip cannot stat is left out, so the list can be shorter than the archive's
        // entry count.
        if (zip_stat_index(za.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0)
            continue;
        ZipEntry entry;
        entry.FileName = QString::fromUtf8(st.name);
        entry.CompressedSize = static_cast<qint64>(st.comp_size);
        entry.UncompressedSize = static_cast<qint64>(st.size);
        entry.DateTime = QDateTime::fromSecsSinceEpoch(st.mtime);
        entry.CRC32 = st.crc;
        entry.CompressionMethod = st.comp_method;
        entry.EncryptionMethod = st.encryption_method;
        entry.Encrypted = st.encryption_method != ZIP_EM_NONE;
        contents.entries.append(entry);
    }
    return contents;
}

ZipReader::ZipReader(ZipOperationHost& host, Request request) : m_host(host), m_request(std::move(request)) {}

int ZipReader::report(int code, const QString& text)
{
    // Remembers the last nonzero code, so extract can return it even after messages that do not
    // stop the run.
    if (code != 0)
        m_lastError = code;
    return m_host.report(code, text);
}

int ZipReader::extract(bool testOnly)
{
    const QString& archive = m_request.archive;
    const QString& shownName = m_request.displayName;
    if (archive.isEmpty())
        return report(ZipCode::NoArchiveName, ZipTexts::noArchiveName());
    if (!QFileInfo::exists(archive))
        return report(ZipCode::BadArchive, ZipTexts::badArchive(shownName, QStringLiteral("file not found")));
    // The directory is read on its own first: each entry's local header is compared with its
    // directory record before the entry is trusted.
    QFile archiveFile(archive);
    if (!archiveFile.open(QIODevice::ReadOnly))
        return report(ZipCode::BadArchive, ZipTexts::badArchive(shownName, archiveFile.errorString()));
    const auto layout = ZipDirectory::read(archiveFile);
    if (!layout)
        return report(ZipCode::BadArchive, ZipTexts::badArchive(shownName, layout.status().message()));
    QList<ZipDirectory::Record> records;
    {
        ZipDirectory::Walker walker(layout->directory);
        ZipDirectory::Record record;
        while (walker.next(record))
            records.append(record);
    }
    int openError = 0;
    const ZipArchivePtr za = ZipReadSource::open(archive, &openError);
    if (!za) {
        ZipError error(openError);
        return report(ZipCode::BadArchive,
                      ZipTexts::badArchive(shownName, QString::fromLocal8Bit(error.text())));
    }
    // records.at(item.index) below relies on both readings listing the entries in the same order;
    // differing counts refuse the archive outright.
    if (records.size() != zip_get_num_entries(za.get(), 0))
        return report(
            ZipCode::BadArchive,
            ZipTexts::badArchive(shownName, QStringLiteral("entry count differs from the directory")));
    qCDebug(lcZip) << (testOnly ? "testing" : "extracting from") << archive << records.size() << "entries";

    QString base;
    if (!testOnly) {
        // Only extraction needs a destination: an empty result falls back to the current
        // directory, and a relative one is made absolute against it.
        base = ZipPaths::toNative(m_request.baseFolder);
        if (base.isEmpty())
            base = QDir::currentPath();
        base = QDir::cleanPath(QDir::current().absoluteFilePath(base));
        QDir().mkpath(base);
    }

    struct Item
    {
        zip_uint64_t index;
        QString name;
        zip_stat_t st;
    };
    QList<Item> items;
    qint64 total = 0;
    // Exact names are looked up in a set: a self-extractor passes every name it extracts.
    const QStringList& specifications = m_request.specifications;
    // With exact names but no specifications, entryMatches is used instead and takes every entry.
    const bool exactNames = m_request.exactNames && !specifications.isEmpty();
    const QSet<QString> chosen =
        exactNames ? QSet<QString>(specifications.cbegin(), specifications.cend()) : QSet<QString>();
    const zip_int64_t count = zip_get_num_entries(za.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        Item item;
        item.index = static_cast<zip_uint64_t>(i);
        if (zip_stat_index(za.get(), item.index, 0, &item.st) != 0)
            continue;
        item.name = QString::fromUtf8(item.st.name);
        if (exactNames ? !chosen.contains(item.name)
                       : !ZipPaths::entryMatches(specifications, m_request.exactNames, item.name))
            continue;
        // The planned byte total is the sum of the uncompressed sizes of the selected entries.
        total += static_cast<qint64>(item.st.size);
        items.append(item);
    }
    m_host.batchPlanned(items.size(), total);

    QByteArray password = m_request.password.toUtf8();
    // The user is asked at most once per run, on the first encrypted entry, and only if no
    // password was given; a cancelled prompt leaves password empty, so every encrypted entry is
    // then refused.
    bool asked = !m_request.password.isEmpty();
    std::vector<char> buffer(static_cast<std::size_t>(ExtractBlock));
    bool cancelled = false;
    QList<qsizetype> unsynced; // indexes in items of the files written with a later sync
    for (const Item& item : items) {
        if (!m_host.keepGoing()) {
            cancelled = true;
            break;
        }
        // Stored names ending in "/" are folders.
        const bool isFolder = item.name.endsWith(QLatin1Char('/'));
        // A name matters only where a file is written.
        if (!testOnly) {
            const EntryPath::Refusal refusal = EntryPath::checkRelative(
                item.name, isFolder ? EntryPath::Kind::Folder : EntryPath::Kind::File);
            if (refusal != EntryPath::Refusal::None) {
                qCDebug(lcZip) << "entry refused:" << item.name << "-" << EntryPath::reason(refusal);
                report(ZipCode::UnsafeName, ZipTexts::unsafeName(item.name));
                continue;
            }
        }
        const QString relative = EntryPath::relative(item.name);
        // A local header that disagrees with its directory record skips the entry, in tests too.
        const QString mismatch =
            ZipDirectory::localHeaderMismatch(archiveFile, *layout, records.at(item.index));
        if (!mismatch.isEmpty()) {
            report(ZipCode::DamagedEntry, ZipTexts::damagedEntry(item.name, mismatch));
            continue;
        }
        if (isFolder) {
            // A folder holds no data: its good headers are all a test can check.
            if (testOnly)
                ++m_successCount;
            else if (m_request.dirNames)
                QDir(base).mkpath(relative);
            continue;
        }
        QString target;
        if (!testOnly) {
            // Without dirNames only the last name component is kept: "docs/a.txt" goes to
            // base/a.txt.
            target = m_request.dirNames ? base + QLatin1Char('/') + relative
                                        : base + QLatin1Char('/') + relative.section(QLatin1Char('/'), -1);
            // A skipped existing file counts neither as a failure nor as a success.
            if (QFileInfo::exists(target) && !m_request.overwrite) {
                report(ZipCode::Info, ZipTexts::skippedExisting(ZipPaths::toDisplay(target)));
                continue;
            }
        }
        // fileStarted comes before the encryption checks, so an entry refused below still has its
        // start event.
        m_host.fileStarted(item.name, static_cast<qint64>(item.st.size));

        const bool encrypted = item.st.encryption_method != ZIP_EM_NONE;
        // An encryption this library cannot read (the strong-encryption flag, unknown methods) is
        // refused before it is opened: opening it would fail anyway, and not cleanly.
        if (encrypted && !zip_encryption_method_supported(item.st.encryption_method, 0)) {
            report(ZipCode::DamagedEntry,
                   ZipTexts::damagedEntry(item.name, QStringLiteral("encryption method not supported")));
            continue;
        }
        if (encrypted && !asked) {
            asked = true;
            if (const auto answer = dialogs().password(ZipTexts::passwordCaption(),
                                                       ZipTexts::extractPasswordPrompt(item.name)))
                password = answer->toUtf8();
        }
        if (encrypted && password.isEmpty()) {
            report(ZipCode::WrongPassword, ZipTexts::wrongPassword(item.name));
            continue;
        }
        const ZipFilePtr zf(
            zip_fopen_index_encrypted(za.get(), item.index, 0, encrypted ? password.constData() : nullptr));
        if (!zf) {
            const int code = zip_error_code_zip(zip_get_error(za.get()));
            if (code == ZIP_ER_WRONGPASSWD || code == ZIP_ER_NOPASSWD)
                report(ZipCode::WrongPassword, ZipTexts::wrongPassword(item.name));
            else
                report(ZipCode::DamagedEntry,
                       ZipTexts::damagedEntry(item.name, QString::fromLocal8Bit(zip_strerror(za.get()))));
            // Clears the archive's error so that the next entry's failure is read fresh.
            zip_error_clear(za.get());
            continue;
        }

        // Written beside the target and renamed when complete, so that a damaged entry or a
        // cancel never leaves half a file in place of an existing one.
        std::unique_ptr<AtomicFile> out;
        // Creates the AtomicFile for target and returns whether it opened; on failure it has
        // already discarded the file and reported CreateError, so callers only skip the entry. It
        // runs again when the AES retry restarts the file.
        const auto createOutput = [&]() {
            out = std::make_unique<AtomicFile>(target);
            // New files are synced together once the batch is done (a file that replaces an old
            // one is synced at once), so that thousands of small files cost one sync.
            out->setSync(AtomicFile::Sync::Later);
            Status opened = out->open();
            // A link already in the destination is followed only while it stays below the base.
            if (opened && QFileInfo(target).isSymLink()) {
                // Canonical paths are compared, so a link resolving to base itself or anything
                // below it is allowed, and any other landing refuses the entry.
                const QString folder = QFileInfo(base).canonicalFilePath();
                const QString landing =
                    QFileInfo(QFileInfo(out->targetPath()).absolutePath()).canonicalFilePath();
                if (landing != folder && !landing.startsWith(folder + QLatin1Char('/')))
                    opened = Status(EPERM, QStringLiteral("a link leads outside the destination folder"));
            }
            if (!opened) {
                out->discard();
                qCDebug(lcZip) << "entry not written:" << item.name << "-" << opened.message();
                report(ZipCode::CreateError,
                       ZipTexts::cannotCreate(ZipPaths::toDisplay(target), opened.message()));
            }
            return opened.isOk();
        };
        // In a test nothing is created and out stays null, so the loop below only reads and checks
        // the data.
        if (!testOnly) {
            QDir().mkpath(QFileInfo(target).absolutePath());
            if (!createOutput())
                continue;
        }
        bool good = true;
        // libzip refuses AES entries written without a CRC (by other programs) with a false CRC
        // error; those are read again by our own AES reader, which checks their authentication code.
        std::unique_ptr<WinZipAesReader> aes;
        bool retried = false;
        // Reads block by block until the data ends, an error occurs or the user cancels.
        for (;;) {
            const zip_int64_t n = aes ? aes->read(buffer.data(), static_cast<qint64>(buffer.size()))
                                      : zip_fread(zf.get(), buffer.data(), buffer.size());
            // The retry happens at most once per entry, only for a CRC error on an entry
            // WinZipAesReader::applies to. Partial output is discarded and, when extracting, a
            // fresh file is opened, so the entry restarts from zero with a second fileStarted.
            if (n < 0 && !aes && !retried && WinZipAesReader::applies(item.st) &&
                zip_error_code_zip(zip_file_get_error(zf.get())) == ZIP_ER_CRC) {
                retried = true;
                aes = std::make_unique<WinZipAesReader>();
                if (out)
                    out->discard();
                if (aes->open(za.get(), item.index, item.st, password) == WinZipAesReader::Outcome::Ok &&
                    (!out || createOutput())) {
                    m_host.fileStarted(item.name, static_cast<qint64>(item.st.size));
                    continue;
                }
            }
            // A failed AES open or output reopen also lands here with aes set, so the message
            // follows the AES reader's outcome; any outcome other than a wrong password or damage
            // is reported as an AES entry whose CRC cannot be verified.
            if (n < 0) {
                const int code = aes ? 0 : zip_error_code_zip(zip_file_get_error(zf.get()));
                if (aes && aes->outcome() == WinZipAesReader::Outcome::WrongPassword)
                    report(ZipCode::WrongPassword, ZipTexts::wrongPassword(item.name));
                else if (aes && aes->outcome() == WinZipAesReader::Outcome::Damaged)
                    report(ZipCode::DamagedEntry,
                           ZipTexts::damagedEntry(item.name, QStringLiteral("authentication failed")));
                else if (aes)
                    report(ZipCode::AesCrcUnverifiable, ZipTexts::aesCrcUnverifiable(item.name));
                else if (code == ZIP_ER_WRONGPASSWD)
                    report(ZipCode::WrongPassword, ZipTexts::wrongPassword(item.name));
                else
                    report(ZipCode::DamagedEntry,
                           ZipTexts::damagedEntry(item.name,
                                                  QString::fromLocal8Bit(zip_file_strerror(zf.get()))));
                good = false;
                break;
            }
            if (n == 0)
                break;
            if (out && !out->write(buffer.data(), n))
                break; // reported when the file is committed

            m_host.fileProgress(item.name, n);
            // A cancel inside a file marks it not good, so its partial output is discarded rather
            // than committed.
            if (!m_host.keepGoing()) {
                cancelled = true;
                good = false;
                break;
            }
        }
        aes.reset();
        if (out) {
            // An existing file is replaced only by an entry extracted whole.
            if (good) {
                if (const Status committed = out->commit(); !committed) {
                    report(ZipCode::CreateError,
                           ZipTexts::cannotCreate(ZipPaths::toDisplay(target), committed.message()));
                    good = false;
                }
            }
            if (!good) {
                out->discard();
            } else {
                // The pointer difference gives this item's index in items, since the loop walks
                // items by reference.
                unsynced.append(&item - items.constData());
                setModificationTime(target, item.st.mtime);
                zip_uint8_t system = 0;
                zip_uint32_t attributes = 0;
                // Permission bits are taken only from Unix-made entries, from the high 16 bits of
                // the external attributes: 0x81A40000 gives 0644. Zero bits are not applied.
                if (zip_file_get_external_attributes(za.get(), item.index, 0, &system, &attributes) == 0 &&
                    system == ZIP_OPSYS_UNIX && ((attributes >> 16) & 0777) != 0)
                    ::chmod(QFile::encodeName(target).constData(), (attributes >> 16) & 0777);
            }
        }
        // In a test good alone counts the entry; when extracting it also means the commit
        // succeeded.
        if (good)
            ++m_successCount;
        if (cancelled)
            break;
    }
    // One sync for the files written above; should it fail, none of them counts as extracted.
    if (!unsynced.isEmpty()) {
        // A single sync covers all new files; on failure each one is reported by its entry name
        // and taken back out of the success count.
        if (const Status synced = AtomicFile::syncFileSystem(base); !synced) {
            for (const qsizetype i : std::as_const(unsynced))
                report(ZipCode::CreateError,
                       ZipTexts::cannotCreate(ZipPaths::toDisplay(items.at(i).name), synced.message()));
            m_successCount -= static_cast<int>(unsynced.size());
        }
    }
    if (cancelled)
        report(ZipCode::Info, ZipTexts::cancelled());
    else
        report(ZipCode::Info, testOnly ? ZipTexts::tested(m_successCount, static_cast<int>(items.size()))
                                       : ZipTexts::extracted(m_successCount));
    m_host.batchEnded();
    // Returns the last nonzero code kept by report during the run.
    return m_lastError;
}

} // namespace ksv
