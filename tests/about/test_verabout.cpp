/*
 * Tests the reader of embedded version information, first against this test program's own
 * executable and then against copies of it, each damaged in one way. GetVersionString reads a
 * field of the running program, while GetFileVersionString reads one from a named file. Each test
 * starts its output string at "before", because an unchanged string is how a failed lookup shows.
 * VersionInfo::locate gives the block's offset and size in the file, VersionInfo::read gives the
 * block's bytes, and VersionInfo::query finds a value by its backslash path. The helpers combine
 * locate and read to find where a single record lies, so that a few bytes of it can be overwritten
 * in place.
 */
#include "VerAbout.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace ksv;

namespace {

// On Linux this names the executable of the running process, so the tests read the version block
// of the test binary itself.
const QString ownFile = QStringLiteral("/proc/self/exe");
// Keys are searched as plain bytes in the block read by VersionInfo::read; each is the full
// backslash path of its record.
const QByteArray translationKey = QByteArrayLiteral("\\VarFileInfo\\Translation");
// The string table is filed under the same translation that queryIsByPath reads from the
// translation record.
const QByteArray fileVersionKey = QByteArrayLiteral("\\StringFileInfo\\040904B0\\FileVersion");

// Short-circuits: if opening or seeking fails, nothing is written; a write shorter than the patch
// also counts as failure. The file closes when it goes out of scope.
bool patchAt(const QString& path, qint64 offset, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.seek(offset) && file.write(bytes) == bytes.size();
}

// Offset in the file of the record whose key is key (its 4-byte header), or -1.
qint64 recordOffset(const QString& path, const QByteArray& key)
{
    // Both the block's place in the file and its bytes are needed; either one missing means no
    // record can be located.
    const auto where = VersionInfo::locate(path);
    const auto block = VersionInfo::read(path);
    if (!where || !block)
        return -1;
    // Index of the key within the block's bytes, or -1 when absent.
    const qsizetype at = block->indexOf(key);
    // The record's 4-byte header sits just before its key, so an index below 4 (including -1)
    // gives no record. Example: a key at index 100 of a block at file offset 5000 gives a record
    // at 5096.
    return at < 4 ? -1 : where->offset + at - 4;
}

} // namespace

// This program embeds its version information (ksv_embed_version in the test's CMake file).
class TestVerAbout : public QObject
{
    Q_OBJECT

private slots:
    void ownInformation_data()
    {
        // The key travels as an int because QTest data columns need a registered type; it is cast
        // back to TInfo in the test.
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("expected");
        // The version string comes from a compile definition, and both version fields are expected
        // to hold it.
        const QString version = QStringLiteral(KSV_VERSION_STRING);
        QTest::newRow("CompanyName") << int(TInfo::CompanyName) << QStringLiteral("Kestrave project");
        QTest::newRow("FileDescription")
            << int(TInfo::FileDescription) << QStringLiteral("Kestrave version reader test");
        QTest::newRow("FileVersion") << int(TInfo::FileVersion) << version;
        QTest::newRow("InternalName") << int(TInfo::InternalName) << QStringLiteral("test_verabout");
        QTest::newRow("LegalCopyright")
            << int(TInfo::LegalCopyright) << QStringLiteral("Copyright (C) the Kestrave developers");
        QTest::newRow("OriginalFilename") << int(TInfo::OriginalFilename) << QStringLiteral("test_verabout");
        QTest::newRow("ProductName") << int(TInfo::ProductName) << QStringLiteral("Kestrave");
        QTest::newRow("ProductVersion") << int(TInfo::ProductVersion) << version;
    }
    void ownInformation()
    {
        QFETCH(int, key);
        QFETCH(QString, expected);
        QString value = QStringLiteral("before");
        // On success the call overwrites value; if the lookup failed, "before" would remain and
        // the comparison would fail.
        GetVersionString(TInfo(key), value);
        QCOMPARE(value, expected);
    }

    void queryIsByPath()
    {
        const auto block = VersionInfo::read(ownFile);
        QVERIFY(block);
        // The path names the translation record, whose value holds one 4-byte entry read below as
        // a little-endian 32-bit number.
        const auto translation = VersionInfo::query(*block, QStringLiteral("\\VarFileInfo\\Translation"));
        QVERIFY(translation);
        QCOMPARE(translation->size(), 4);
        QCOMPARE(qFromLittleEndian<quint32>(translation->constData()), 0x04B00409u); // US English, Unicode
        // Paths compare without regard to case; a partial path is no entry.
        QVERIFY(VersionInfo::query(*block, QStringLiteral("\\stringfileinfo\\040904b0\\productname")));
        // This path stops at a table rather than a value, so it must give no entry even though
        // records lie beneath it.
        QVERIFY(!VersionInfo::query(*block, QStringLiteral("\\StringFileInfo\\040904B0")));
        // A key that this block does not contain gives nothing rather than an empty value.
        QVERIFY(!VersionInfo::query(*block, QStringLiteral("\\StringFileInfo\\040904B0\\Comments")));
    }

    // A copy of this program, damaged in one way; the file version is read from the copy.
    void damagedCopies_data()
    {
        // Each damage name selects one branch of damagedCopies; only the intact copy is expected
        // to yield the version.
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("found");
        QTest::newRow("intact copy") << QStringLiteral("none") << true;
        QTest::newRow("block without translation table") << QStringLiteral("no translation") << false;
        QTest::newRow("strings filed under another translation")
            << QStringLiteral("other translation") << false;
        QTest::newRow("translation entry shorter than one entry")
            << QStringLiteral("short translation") << false;
        QTest::newRow("empty version string") << QStringLiteral("empty value") << false;
        QTest::newRow("bad magic") << QStringLiteral("magic") << false;
        QTest::newRow("block longer than its section") << QStringLiteral("long block") << false;
        QTest::newRow("record running past the block") << QStringLiteral("long record") << false;
        QTest::newRow("section renamed") << QStringLiteral("section name") << false;
        QTest::newRow("file cut before its section table") << QStringLiteral("truncated") << false;
        QTest::newRow("not a program") << QStringLiteral("text file") << false;
        QTest::newRow("missing file") << QStringLiteral("missing") << false;
    }
    void damagedCopies()
    {
        QFETCH(QString, damage);
        QFETCH(bool, found);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString copy = dir.filePath(QStringLiteral("program"));
        // Every row starts from a fresh copy of the running executable, so one row's damage never
        // leaks into another.
        QVERIFY(QFile::copy(ownFile, copy));
        // The block is located before any damage, so the offsets used by the patches come from the
        // intact copy.
        const auto where = VersionInfo::locate(copy);
        QVERIFY(where);

        if (damage == QLatin1String("no translation")) {
            const qint64 at = recordOffset(copy, translationKey);
            QVERIFY(at > 0);
            // Changes the last byte of the translation key (the header is 4 bytes, then the key),
            // so the record can no longer be found under its path.
            QVERIFY(patchAt(copy, at + 4 + translationKey.size() - 1, "X"));
        } else if (damage == QLatin1String("other translation")) {
            const qint64 at = recordOffset(copy, translationKey);
            QVERIFY(at > 0);
            // The value starts right after the key, as the offset in the patch below assumes; it
            // is replaced by a different translation entry, so the strings filed under the
            // expected one no longer match the translation listed.
            QByteArray german(4, '\0');
            qToLittleEndian<quint32>(0x04E40407u, german.data());
            QVERIFY(patchAt(copy, at + 4 + translationKey.size(), german));
        } else if (damage == QLatin1String("short translation")) {
            // A translation value of 2 bytes holds no whole entry.
            const qint64 at = recordOffset(copy, translationKey);
            QVERIFY(at > 0);
            // A 16-bit little-endian 2 is written into bytes 2 and 3 of the record header; the row
            // relies on that field being the value's length.
            QByteArray two(2, '\0');
            qToLittleEndian<quint16>(2, two.data());
            QVERIFY(patchAt(copy, at + 2, two));
        } else if (damage == QLatin1String("empty value")) {
            const qint64 at = recordOffset(copy, fileVersionKey);
            QVERIFY(at > 0);
            // Zeroing the first byte of the FileVersion value makes it an empty string, and an
            // empty value counts as not found.
            QVERIFY(patchAt(copy, at + 4 + fileVersionKey.size(), QByteArray(1, '\0')));
        } else if (damage == QLatin1String("magic")) {
            // The first byte of the block is part of its magic, so changing it makes the whole
            // block unrecognised.
            QVERIFY(patchAt(copy, where->offset, "X"));
        } else if (damage == QLatin1String("long block")) {
            QByteArray length(4, '\0');
            // The 32-bit length field 8 bytes into the block is set one past the size locate
            // reported, so the block claims more bytes than its section holds.
            qToLittleEndian<quint32>(quint32(where->size + 1), length.data());
            QVERIFY(patchAt(copy, where->offset + 8, length));
        } else if (damage == QLatin1String("long record")) {
            // Bytes 12 and 13 of the block are set to 0xFFFF, which the row treats as the first
            // record's length, now larger than the block.
            QVERIFY(patchAt(copy, where->offset + 12, QByteArray(2, '\xff')));
        } else if (damage == QLatin1String("section name")) {
            // Every occurrence of the name, the section name table's among them.
            QFile file(copy);
            // The whole file is rewritten in memory and back; the new name has the same length, so
            // no offset in the file moves.
            QVERIFY(file.open(QIODevice::ReadWrite));
            QByteArray bytes = file.readAll();
            const QByteArray name = QByteArrayLiteral(".ksv_version");
            // At least one occurrence must exist, otherwise the replacement would do nothing and
            // the row would test an intact copy.
            QVERIFY(bytes.count(name) >= 1);
            bytes.replace(name, QByteArrayLiteral(".ksv_versioN"));
            QVERIFY(file.seek(0));
            QCOMPARE(file.write(bytes), bytes.size());
        } else if (damage == QLatin1String("truncated")) {
            // Keeps the file up to the end of the version block and drops the rest, which the
            // row's name says includes the section table.
            QVERIFY(QFile::resize(copy, where->offset + where->size));
        } else if (damage == QLatin1String("text file")) {
            QFile file(copy);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // Truncate replaces the copy with plain text; containing those letters does not make
            // it an executable.
            file.write("KSVVINFO is not at the start of an executable\n");
        } else if (damage == QLatin1String("missing")) {
            // The file is gone, so the read has nothing to open.
            QVERIFY(QFile::remove(copy));
        }

        QString value = QStringLiteral("before");
        // The path form of the lookup, reading the copy rather than the running program.
        GetFileVersionString(copy, TInfo::FileVersion, value);
        // Every damaged copy must leave value untouched; only the intact one overwrites it with
        // the compiled version string.
        QCOMPARE(value, found ? QStringLiteral(KSV_VERSION_STRING) : QStringLiteral("before"));
    }

    void programWithoutInformation()
    {
        // The path of a second test program is built from the KSV_BIN_DIR environment variable;
        // QVERIFY2 prints it when the file is not there.
        const QString plain = qEnvironmentVariable("KSV_BIN_DIR") + QStringLiteral("/test_verabout_plain");
        QVERIFY2(QFile::exists(plain), qPrintable(plain));
        // locate finding nothing means the reader sees no version block at all in this program.
        QVERIFY(!VersionInfo::locate(plain));
        QString value = QStringLiteral("before");
        // With no block, the lookup must leave value as it was.
        GetFileVersionString(plain, TInfo::ProductName, value);
        QCOMPARE(value, QStringLiteral("before"));
    }
};

// QTEST_GUILESS_MAIN runs without a GUI application; nothing here needs widgets.
QTEST_GUILESS_MAIN(TestVerAbout)
#include "test_verabout.moc"
