// Tiny archives damaged in one place each, and the exact diagnostic test, extract and list give
// for them; extraction and conversion on a disk that fills up; a conversion killed midway.

#include "ZipTestSupport.h"

#include "AtomicFile.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <sys/mount.h>
#include <unistd.h>

using namespace ksv;
using namespace ksv::ziptest;
using namespace Qt::StringLiterals;

namespace {

// Writes v little-endian at byte at; 0x1234 gives b[at] = 0x34 and b[at+1] = 0x12. Both bytes must
// already lie inside b, since nothing here grows the array.
void put16(QByteArray& b, qsizetype at, quint16 v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8);
}
// Low half first, so 0x12345678 is laid down as 78 56 34 12. Used to overwrite 32-bit fields of a
// built archive in place.
void put32(QByteArray& b, qsizetype at, quint32 v)
{
    put16(b, at, quint16(v & 0xFFFF));
    put16(b, at + 2, quint16(v >> 16));
}
// le16, le32 and le64 return fresh arrays, so build can concatenate fields in the order the ZIP
// format lays them out.
QByteArray le16(quint16 v)
{
    QByteArray b(2, '\0');
    put16(b, 0, v);
    return b;
}
QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    put32(b, 0, v);
    return b;
}
// The low 32 bits come first, as in the 8-byte values of a ZIP64 extra field.
QByteArray le64(quint64 v)
{
    return le32(quint32(v & 0xFFFFFFFFu)) + le32(quint32(v >> 32));
}

// A stored archive written field by field, so that one field at a time can be spoilt. Offsets
// of the parts are kept for the mutations.
struct TinyZip
{
    // localAt and centralAt are filled in by build. centralExtra goes only into the central
    // record, never into the local header.
    struct Entry
    {
        QByteArray name;
        QByteArray data;
        QByteArray centralExtra;
        qsizetype localAt = 0;
        qsizetype centralAt = 0;
    };
    QList<Entry> entries;
    // Offset of the first central record and of the end record, both valid after the last call to
    // build.
    qsizetype directoryAt = 0;
    qsizetype endAt = 0;

    // Bitwise reflected CRC-32 with polynomial 0xEDB88320. 0u - (c & 1u) is all ones when the low
    // bit is set and zero otherwise, so the polynomial is xored in only then. Empty data leaves c
    // at 0xFFFFFFFF, giving 0.
    static quint32 crc(const QByteArray& data)
    {
        quint32 c = 0xFFFFFFFFu;
        for (const char ch : data) {
            c ^= static_cast<unsigned char>(ch);
            for (int k = 0; k < 8; ++k)
                c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
        }
        return ~c;
    }

    // Lays out every local header with its data, then the central directory, then the end record.
    // The method is always 0 (stored), so compressed and uncompressed sizes are equal. The offsets
    // are recorded on each call, so mutations must use the offsets of the build whose bytes they
    // change.
    QByteArray build()
    {
        QByteArray out;
        for (Entry& e : entries) {
            e.localAt = out.size();
            // Local header fields by offset: flags at 6, method at 8, CRC at 14, uncompressed size
            // at 22. The rows below spoil these. The extra length is always 0 here.
            out += "PK\x03\x04" + le16(20) + le16(0) + le16(0) + le32(0x00210000) + le32(crc(e.data)) +
                   le32(quint32(e.data.size())) + le32(quint32(e.data.size())) +
                   le16(quint16(e.name.size())) + le16(0) + e.name + e.data;
        }
        directoryAt = out.size();
        for (Entry& e : entries) {
            e.centralAt = out.size();
            // Central record fields by offset: flags at 8, local header offset at 42, name at 46.
            // The extra length is taken from centralExtra.
            out += "PK\x01\x02" + le16(0x0314) + le16(20) + le16(0) + le16(0) + le32(0x00210000) +
                   le32(crc(e.data)) + le32(quint32(e.data.size())) + le32(quint32(e.data.size())) +
                   le16(quint16(e.name.size())) + le16(quint16(e.centralExtra.size())) + le16(0) + le16(0) +
                   le16(0) + le32(0x81A40000u) + le32(quint32(e.localAt)) + e.name + e.centralExtra;
        }
        endAt = out.size();
        // Both entry counts, then the directory size (endAt - directoryAt), then its offset and a
        // zero comment length.
        out += "PK\x05\x06" + le16(0) + le16(0) + le16(quint16(entries.size())) +
               le16(quint16(entries.size())) + le32(quint32(endAt - directoryAt)) +
               le32(quint32(directoryAt)) + le16(0);
        return out;
    }
};

// Two stored entries of 5 and 6 bytes, the base that most damaged rows start from.
TinyZip twoEntries()
{
    TinyZip z;
    z.entries = {{"a.txt", "alpha", {}}, {"b.txt", "bravo!", {}}};
    return z;
}

} // namespace

class TestZipDamaged : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString& relative) const { return m_dir->filePath(relative); }

    QString stub() const { return qEnvironmentVariable("KSV_BIN_DIR") + u"/ZipSFX.bin"_s; }

    // A few hundred kilobytes of entries, so that a conversion takes a moment.
    QString makeArchive(const QString& relative, int files)
    {
        // One source folder per file count, so the 6-file and 3-file archives of one test do not
        // share sources.
        const QString source = path(u"src%1"_s.arg(files));
        for (int i = 0; i < files; ++i)
            writeFile(source + u"/f%1.bin"_s.arg(i), randomData(40000, quint32(i + 1)));
        QDir().mkpath(QFileInfo(path(relative)).absolutePath());
        ZipMaster zip;
        zip.setFileName(path(relative));
        // Level 0 stores each 40000-byte entry whole, so the archive sizes named in the tests
        // hold.
        zip.setAddCompLevel(0);
        zip.setFSpecArgs({u"*.bin"_s});
        // The spec *.bin is relative, so the current folder is switched to the sources for Add and
        // restored before returning.
        const QString current = QDir::currentPath();
        QDir::setCurrent(source);
        const int result = zip.Add();
        QDir::setCurrent(current);
        // An empty string signals that Add failed. The callers check for it.
        return result == 0 ? path(relative) : QString();
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // -1 is the limit each test starts and ends with, so a limit set by one test cannot reach
        // the next one.
        AtomicFile::setWriteLimitForTesting(-1);
    }
    void cleanup()
    {
        AtomicFile::setWriteLimitForTesting(-1);
        m_dir.reset();
    }

    void tinyDamagedArchives_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("testCode");       // of Test()
        QTest::addColumn<int>("good");           // entries tested good
        QTest::addColumn<QString>("diagnostic"); // the first message with a code
        QTest::addColumn<bool>("listed");        // the directory can still be read for a list (and converted)

        {
            TinyZip z = twoEntries();
            QTest::newRow("intact") << z.build() << 0 << 2 << QString() << true;
        }
        {
            TinyZip z = twoEntries();
            QByteArray b = z.build();
            // Byte 46 is the first character of the name in b's central record. The local header
            // keeps "b.txt", so only b fails and a still tests good.
            b[z.entries[1].centralAt + 46] = 'c'; // "b.txt" -> "c.txt" in the directory only
            QTest::newRow("central name changed")
                << b << ZipCode::DamagedEntry << 1
                << u"Damaged entry c.txt (local and central names differ)"_s << true;
        }
        {
            TinyZip z = twoEntries();
            QByteArray b = z.build();
            // Spoils a's CRC in its local header only. The central CRC stays correct.
            put32(b, z.entries[0].localAt + 14, 0x12345678);
            QTest::newRow("local CRC") << b << ZipCode::DamagedEntry << 1
                                       << u"Damaged entry a.txt (local and central CRC differ)"_s << true;
        }
        {
            TinyZip z = twoEntries();
            QByteArray b = z.build();
            // The local header claims method 8 while the central record keeps 0.
            put16(b, z.entries[0].localAt + 8, 8);
            QTest::newRow("local method")
                << b << ZipCode::DamagedEntry << 1
                << u"Damaged entry a.txt (local and central compression methods differ)"_s << true;
        }
        {
            TinyZip z = twoEntries();
            QByteArray b = z.build();
            // The local uncompressed size becomes 7 against the 6 in the central record.
            put32(b, z.entries[1].localAt + 22, 7);
            QTest::newRow("local size") << b << ZipCode::DamagedEntry << 1
                                        << u"Damaged entry b.txt (local and central sizes differ)"_s << true;
        }
        {
            TinyZip z = twoEntries();
            QByteArray b = z.build();
            // The third signature byte of b's local header, so b's header no longer starts with
            // the local signature.
            b[z.entries[1].localAt + 2] = 9;
            QTest::newRow("local signature") << b << ZipCode::DamagedEntry << 1
                                             << u"Damaged entry b.txt (bad local header signature)"_s << true;
        }
        {
            // Zero padding after the last extra field, as aligning writers leave it.
            TinyZip z = twoEntries();
            // One extra field of length zero followed by two zero bytes. Test must accept this
            // padding and report both entries good.
            z.entries[0].centralExtra = QByteArray("\xFE\xCA\x00\x00", 4) + QByteArray(2, '\0');
            QTest::newRow("extra field padding") << z.build() << 0 << 2 << QString() << true;
        }
        {
            TinyZip z;
            // A zero-length folder entry counts as good but extracts no file; the folders count in
            // tinyDamagedArchives subtracts it.
            z.entries = {{"d/", {}, {}}, {"d/f.txt", "file", {}}};
            QTest::newRow("folder entry") << z.build() << 0 << 2 << QString() << true;
        }
        {
            // An offset marked as ZIP64 without the ZIP64 field that holds it.
            TinyZip z = twoEntries();
            QByteArray b = z.build();
            // 0xFFFFFFFF in the offset field says the real offset is in a ZIP64 field. No such
            // field exists, so the whole directory is refused.
            put32(b, z.entries[1].centralAt + 42, 0xFFFFFFFFu);
            QTest::newRow("ZIP64 offset without its field")
                << b << ZipCode::BadArchive << 0
                << u"Invalid or damaged ZIP archive %1 (bad ZIP64 extra field)"_s << false;
        }
        {
            // A ZIP64 field that claims more bytes than the extra data holds.
            TinyZip z = twoEntries();
            // A ZIP64 field with header id 1 claiming 24 bytes, while only 8 bytes of value follow
            // it.
            z.entries[1].centralExtra = le16(1) + le16(24) + le64(0);
            QByteArray b = z.build();
            put32(b, z.entries[1].centralAt + 42, 0xFFFFFFFFu);
            QTest::newRow("ZIP64 field past the extra data")
                << b << ZipCode::BadArchive << 0
                << u"Invalid or damaged ZIP archive %1 (bad ZIP64 extra field)"_s << false;
        }
        {
            // A ZIP64 offset far beyond the file (and near the end of the 64-bit range).
            TinyZip z = twoEntries();
            // A well-formed field whose offset lies outside the file. Only entry b is damaged and
            // the directory still lists, but the conversion refuses it; see converts below.
            z.entries[1].centralExtra = le16(1) + le16(8) + le64(0x7FFFFFFFFFFFFFF0ull);
            QByteArray b = z.build();
            put32(b, z.entries[1].centralAt + 42, 0xFFFFFFFFu);
            QTest::newRow("ZIP64 offset beyond the file")
                << b << ZipCode::DamagedEntry << 1 << u"Damaged entry b.txt (local header outside the file)"_s
                << true;
        }
        {
            // The strong-encryption flag: no method this library reads (found by the fuzzer,
            // opening such an entry leaked inside the library).
            TinyZip z = twoEntries();
            QByteArray b = z.build();
            // The same flags go into the local header (offset 6) and the central record (offset
            // 8), so the two agree and only the encryption check can reject a.
            put16(b, z.entries[0].localAt + 6, 0x41);
            put16(b, z.entries[0].centralAt + 8, 0x41);
            QTest::newRow("strong encryption")
                << b << ZipCode::DamagedEntry << 1
                << u"Damaged entry a.txt (encryption method not supported)"_s << true;
        }
        {
            // 68 bytes: one directory record whose extra data would reach far beyond the directory.
            QByteArray b = "PK\x01\x02" + QByteArray(24, '\0') + le16(0) + le16(0x0100) + le16(0) +
                           QByteArray(8, '\0') + le32(0xFFFFFFFFu);
            // The record above is 46 bytes: name length 0 and extra length 0x0100 (256) at offsets
            // 28 and 30, and offset 0xFFFFFFFF at 42. The 256 extra bytes run far past this
            // 46-byte directory. The end record says directory size 46 at offset 0, making 46 + 22
            // = 68 bytes.
            b += "PK\x05\x06" + le16(0) + le16(0) + le16(1) + le16(1) + le32(46) + le32(0) + le16(0);
            QCOMPARE(b.size(), 68);
            // No diagnostic text is checked for this row, only the code and the count.
            QTest::newRow("68-byte crafted directory") << b << ZipCode::BadArchive << 0 << QString() << false;
        }
    }

    // Test, extract and the directory reader agree on each; a damaged entry is never extracted.
    void tinyDamagedArchives()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, testCode);
        QFETCH(int, good);
        QFETCH(QString, diagnostic);
        QFETCH(bool, listed);
        const QString archive = path(u"t.zip"_s);
        QVERIFY(writeFile(archive, bytes));
        // Rows whose message names the archive get its real path here.
        if (diagnostic.contains(u"%1"_s))
            diagnostic = diagnostic.arg(archive);

        ZipMaster zip;
        EventLog log;
        log.attach(zip);
        zip.setFileName(archive);
        QCOMPARE(zip.Test(), testCode);
        QCOMPARE(zip.SuccessCnt(), good);
        if (!diagnostic.isEmpty()) {
            QVERIFY(!log.messages.isEmpty());
            // The first code logged must equal Test's own result.
            QCOMPARE(log.codes().value(0), testCode);
            // Messages with code 0 are skipped; the comparison is against the first one that
            // carries a code.
            const auto first = std::find_if(log.messages.cbegin(), log.messages.cend(),
                                            [](const auto& m) { return m.first != 0; });
            QCOMPARE(first->second, diagnostic);
        }
        // zipStart succeeds exactly when the directory can be read, matching the listed column.
        QCOMPARE(SfxFormat::zipStart(archive).isOk(), listed);
        // The conversions read the same directory; they keep the entries as they are, damaged or
        // not, but refuse a directory that cannot be read or offsets outside the file.
        const bool converts = listed && !QByteArray(QTest::currentDataTag()).contains("beyond");
        const Status converted = SfxFormat::makeZip(archive, path(u"converted.zip"_s));
        QCOMPARE(converted.isOk(), converts);
        // A refused conversion must not leave a converted.zip behind.
        QCOMPARE(QFileInfo::exists(path(u"converted.zip"_s)), converts);

        // Extract must return the same code as Test.
        zip.setExtrBaseDir(path(u"out"_s));
        zip.setExtrOptions(ZipMaster::ExtrDirNames);
        QCOMPARE(zip.Extract(), testCode);
        QStringList files;
        // Hidden files are included, so a leftover temporary would also be counted against good.
        QDirIterator it(path(u"out"_s), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(it.next().mid(path(u"out/"_s).size()));
        // Only intact rows contain "d/" among their bytes, and there the folder entry is counted
        // good without producing a file.
        const int folders = testCode == 0 && bytes.contains("d/") ? 1 : 0;
        QCOMPARE(files.size(), good - folders);
        // Test, conversion and extraction must all leave the archive's bytes unchanged.
        QCOMPARE(readFile(archive), bytes);
    }

    void listRefusesTheCraftedDirectory()
    {
        const QString tool = qEnvironmentVariable("KSV_BIN_DIR") + u"/ksvtool"_s;
        if (!QFileInfo(tool).isExecutable())
            QSKIP("ksvtool not built");
        // The same 68 bytes as the "68-byte crafted directory" row.
        QByteArray b = "PK\x01\x02" + QByteArray(24, '\0') + le16(0) + le16(0x0100) + le16(0) +
                       QByteArray(8, '\0') + le32(0xFFFFFFFFu);
        b += "PK\x05\x06" + le16(0) + le16(0) + le16(1) + le16(1) + le32(46) + le32(0) + le16(0);
        QVERIFY(writeFile(path(u"crafted.zip"_s), b));
        const Run list = run(tool, {u"zip"_s, u"list"_s, path(u"crafted.zip"_s)});
        // ksvtool must exit with 1 and print nothing, not even part of a list.
        QCOMPARE(list.exitCode, 1);
        QVERIFY(list.out.isEmpty());
        // Even with --force, the conversion back from an SFX refuses this directory.
        const Run unsfx = run(tool, {u"zip"_s, u"unsfx"_s, u"--force"_s, path(u"crafted.zip"_s)});
        QCOMPARE(unsfx.exitCode, 1);
    }

    // No password given and the question unanswered: the entry is not damaged, the password is
    // missing. AES entries (the engine's own) and traditional ones (Info-ZIP's) alike.
    void encryptedEntryWithoutPassword()
    {
        QVERIFY(writeFile(path(u"s.txt"_s), "secret"));
        QStringList archives;
        {
            ZipMaster writer;
            writer.setFileName(path(u"aes.zip"_s));
            writer.setPassword(u"pw"_s);
            writer.setAddOptions(ZipMaster::AddEncrypt);
            writer.setFSpecArgs({u"s.txt"_s});
            const QString current = QDir::currentPath();
            // s.txt is given relative to the temporary folder, which is made current for Add and
            // then restored.
            QDir::setCurrent(path(QString()));
            QCOMPARE(writer.Add(), 0);
            QDir::setCurrent(current);
            archives << path(u"aes.zip"_s);
        }
        // A traditionally encrypted archive from the zip command with -P, added only when that
        // tool is found.
        if (haveTool(u"zip"_s)) {
            QCOMPARE(
                run(u"zip"_s, {u"-q"_s, u"-P"_s, u"pw"_s, u"pk.zip"_s, u"s.txt"_s}, path(QString())).exitCode,
                0);
            archives << path(u"pk.zip"_s);
        }
        for (const QString& archive : archives) {
            ZipMaster zip;
            EventLog log;
            log.attach(zip);
            zip.setFileName(archive);
            // No password is set on this reader, yet the contents must still show the entry as
            // encrypted.
            QVERIFY(zip.ZipContents().value(0).Encrypted);
            QCOMPARE(zip.Test(), ZipCode::WrongPassword);
            // Exactly one code, so the missing password is not also reported as a damaged entry.
            QCOMPARE(log.codes(), QList<int>{ZipCode::WrongPassword});
            QCOMPARE(zip.ErrMessage(), u"Wrong or missing password for s.txt"_s);
        }
    }

    // A link found in the destination is followed only while it stays below the destination.
    void linksInTheDestination()
    {
        TinyZip z = twoEntries();
        QVERIFY(writeFile(path(u"t.zip"_s), z.build()));
        QVERIFY(writeFile(path(u"outside.txt"_s), "keep me"));
        QVERIFY(writeFile(path(u"out/inside.txt"_s), "old"));
        // a.txt points to a file outside out; b.txt is a relative link to out/inside.txt.
        QVERIFY(QFile::link(path(u"outside.txt"_s), path(u"out/a.txt"_s)));
        QVERIFY(QFile::link(u"inside.txt"_s, path(u"out/b.txt"_s)));
        ZipMaster zip;
        zip.setFileName(path(u"t.zip"_s));
        zip.setExtrBaseDir(path(u"out"_s));
        zip.setExtrOptions(ZipMaster::ExtrOverWrite);
        // a.txt is refused and b.txt is written through its link into inside.txt, giving one
        // success. The link b.txt itself stays in place.
        QCOMPARE(zip.Extract(), ZipCode::CreateError);
        QVERIFY(zip.ErrMessage().contains(u"outside the destination"_s));
        QCOMPARE(zip.SuccessCnt(), 1);
        QCOMPARE(readFile(path(u"outside.txt"_s)), QByteArray("keep me"));
        QCOMPARE(readFile(path(u"out/inside.txt"_s)), QByteArray("bravo!"));
        QVERIFY(QFileInfo(path(u"out/b.txt"_s)).isSymLink());
    }

    // An existing file is replaced only by an entry extracted whole; the same for a conversion's
    // target. The disk fills up after n bytes, for several n.
    void fullDiskKeepsExistingFiles_data()
    {
        QTest::addColumn<qint64>("limit");
        // Each row puts the failure at a different point of the 40000-byte entries, 39999 being
        // one byte short of a whole entry.
        for (const qint64 limit : {qint64(0), qint64(1), qint64(30000), qint64(39999), qint64(200000)})
            QTest::newRow(qPrintable(QString::number(limit))) << limit;
    }
    void fullDiskKeepsExistingFiles()
    {
        QFETCH(qint64, limit);
        const QString archive = makeArchive(u"work/a.zip"_s, 6);
        QVERIFY(!archive.isEmpty());
        const QByteArray zipBytes = readFile(archive);
        // Extraction must either leave this content or replace it with the whole entry.
        QVERIFY(writeFile(path(u"out/f3.bin"_s), "the old f3"));
        // The target of the conversion below, which must survive the failed conversion.
        QVERIFY(writeFile(path(u"work/a.exe"_s), "the old program"));

        AtomicFile::setWriteLimitForTesting(limit);
        ZipMaster zip;
        zip.setFileName(archive);
        zip.setExtrBaseDir(path(u"out"_s));
        zip.setExtrOptions(ZipMaster::ExtrOverWrite);
        QCOMPARE(zip.Extract(), ZipCode::CreateError);
        QVERIFY(zip.ErrMessage().contains(u"No space left on device"_s));
        // every file is either absent, the old one, or whole
        for (int i = 0; i < 6; ++i) {
            const QString name = path(u"out/f%1.bin"_s.arg(i));
            if (!QFileInfo::exists(name))
                continue;
            const QByteArray got = readFile(name);
            // randomData with the same seed regenerates the expected entry; i + 1 is the seed
            // makeArchive used.
            QVERIFY2(got == randomData(40000, quint32(i + 1)) || (i == 3 && got == "the old f3"),
                     qPrintable(name));
        }
        // No name containing ".f" may remain, so no hidden partial copy of an entry is left.
        QCOMPARE(QDir(path(u"out"_s)).entryList(QDir::Hidden | QDir::Files).filter(u".f"_s), QStringList());

        zip.setFileName(archive);
        zip.setSFXPath(stub());
        // The conversion runs under the same limit and must fail with DiskFull. The old program,
        // the archive and the folder listing all stay as they were.
        QVERIFY(zip.ConvertSFX() != 0);
        QCOMPARE(zip.ErrCode(), ZipCode::DiskFull);
        QCOMPARE(readFile(path(u"work/a.exe"_s)), QByteArray("the old program"));
        QCOMPARE(readFile(archive), zipBytes);
        QCOMPARE(QDir(path(u"work"_s)).entryList(QDir::Hidden | QDir::Files),
                 (QStringList{u"a.exe"_s, u"a.zip"_s}));
        // Reset here as well, before the checks of cleanup run.
        AtomicFile::setWriteLimitForTesting(-1);
    }

    // The same on a real file system that fills up (needs root to mount it).
    void fullTmpfsKeepsExistingFiles()
    {
        if (::geteuid() != 0)
            QSKIP("needs root to mount a small file system");
        const QString mountPoint = path(u"small"_s);
        QDir().mkpath(mountPoint);
        // 160 KB: less than the 240 KB of entries, so extraction has to fail partway.
        if (::mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs", 0, "size=160k") != 0)
            QSKIP("cannot mount a tmpfs here");
        const auto unmount =
            qScopeGuard([&] { ::umount2(QFile::encodeName(mountPoint).constData(), MNT_DETACH); });
        // The archive lies outside the mount; only the extracted files go onto the small disk.
        const QString archive = makeArchive(u"a.zip"_s, 6); // 240 KB: more than the disk holds
        QVERIFY(!archive.isEmpty());
        QVERIFY(writeFile(mountPoint + u"/f5.bin"_s, "the old f5"));
        ZipMaster zip;
        zip.setFileName(archive);
        zip.setExtrBaseDir(mountPoint);
        zip.setExtrOptions(ZipMaster::ExtrOverWrite);
        QCOMPARE(zip.Extract(), ZipCode::CreateError);
        QVERIFY(zip.SuccessCnt() < 6);
        const QByteArray f5 = readFile(mountPoint + u"/f5.bin"_s);
        // Seed 6 is f5's, since i = 5.
        QVERIFY(f5 == "the old f5" || f5 == randomData(40000, 6));
        const QStringList hidden =
            QDir(mountPoint).entryList(QDir::Hidden | QDir::Files).filter(QRegularExpression(u"^\\."_s));
        QCOMPARE(hidden, QStringList());

        // a conversion whose result does not fit beside its source
        for (const QString& name : QDir(mountPoint).entryList(QDir::Files | QDir::Hidden))
            QVERIFY(QFile::remove(mountPoint + u"/"_s + name));
        // This archive is written onto the mounted disk itself.
        const QString small = makeArchive(u"small/s.zip"_s, 3); // 120 KB
        QVERIFY(!small.isEmpty());
        const QString onDisk = mountPoint + u"/s.zip"_s;
        QVERIFY(writeFile(onDisk, readFile(small)));
        QVERIFY(writeFile(mountPoint + u"/s.exe"_s, "the old program"));
        zip.setFileName(onDisk);
        zip.setSFXPath(stub());
        // The program holds the stub plus the whole 120 KB archive, so it cannot fit beside the
        // archive on 160 KB.
        QCOMPARE(zip.ConvertSFX(), ZipCode::DiskFull);
        QCOMPARE(readFile(mountPoint + u"/s.exe"_s), QByteArray("the old program"));
        QCOMPARE(readFile(onDisk), readFile(small));
        QCOMPARE(QDir(mountPoint).entryList(QDir::Hidden | QDir::Files),
                 (QStringList{u"s.exe"_s, u"s.zip"_s}));
    }

    // A conversion killed at random moments leaves the old program or the whole new one.
    void killedConversionLeavesOldOrNew()
    {
        const QString tool = qEnvironmentVariable("KSV_BIN_DIR") + u"/ksvtool"_s;
        if (!QFileInfo(tool).isExecutable() || !QFileInfo(stub()).isFile())
            QSKIP("ksvtool or the extractor not built");
        const QString archive = makeArchive(u"work/a.zip"_s, 60);
        QVERIFY(!archive.isEmpty());
        const QByteArray zipBytes = readFile(archive);
        // the expected program, made once undisturbed
        QVERIFY(QDir().mkpath(path(u"ref"_s)));
        QVERIFY(QFile::copy(archive, path(u"ref/a.zip"_s)));
        // A conversion run once without interruption gives the only acceptable new program.
        QCOMPARE(
            run(tool, {u"zip"_s, u"sfx"_s, u"--force"_s, u"--stub"_s, stub(), path(u"ref/a.zip"_s)}).exitCode,
            0);
        const QByteArray newProgram = readFile(path(u"ref/a.exe"_s));
        // The program holds the stub as well as the archive, so it must be larger than the archive
        // alone.
        QVERIFY(newProgram.size() > zipBytes.size());
        const QByteArray oldProgram = "the old program";

        int killedMidway = 0;
        // The delays grow from 2 ms to 30 ms (2000 + 7 × 4000 µs), so that the kills land at
        // different stages of the conversion.
        for (int trial = 0; trial < 8; ++trial) {
            // Each trial starts from the same archive and the same old program.
            QVERIFY(writeFile(archive, zipBytes));
            QVERIFY(writeFile(path(u"work/a.exe"_s), oldProgram));
            QProcess p;
            p.start(tool, {u"zip"_s, u"sfx"_s, u"--force"_s, u"--stub"_s, stub(), archive});
            QVERIFY(p.waitForStarted());
            QThread::usleep(static_cast<unsigned long>(2000 + trial * 4000));
            // A process that already finished is not killed; its result must then be the new
            // program.
            if (p.state() == QProcess::Running) {
                ::kill(static_cast<pid_t>(p.processId()), SIGKILL);
                ++killedMidway;
            }
            p.waitForFinished();
            const QByteArray program = readFile(path(u"work/a.exe"_s));
            // After a kill at any moment the program is either the old one or the complete new
            // one, never a partial file.
            QVERIFY2(program == oldProgram || program == newProgram,
                     qPrintable(u"trial %1: %2 bytes"_s.arg(trial).arg(program.size())));
            // the archive is removed only after the program was written whole
            if (!QFileInfo::exists(archive))
                QCOMPARE(program, newProgram);
            else
                QCOMPARE(readFile(archive), zipBytes);
        }
        // Only reported: the test passes even if no trial was killed while running.
        qInfo("%d of 8 conversions killed while running", killedMidway);
    }
};

QTEST_GUILESS_MAIN(TestZipDamaged)
#include "tst_zipdamaged.moc"
