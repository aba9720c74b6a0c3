// The rules of one archive that need no window: the self-extractor's command line and
// settings, the statistics, and the purge of old dated archives at the destination.
#include "ArchiveStatistics.h"
#include "OldArchivePurge.h"
#include "SelfExtractorSettings.h"
#include "support/DriveTable.h"
#include "support/Files.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace ksv;

namespace {

// Writes a one-byte file and stamps the modification time that the purge orders archives by. A
// failed QVERIFY here returns from this helper only, but QTest still marks the running test
// failed.
void writeFile(const QString& path, const QDateTime& modified)
{
    QVERIFY(test::writeFile(path, "x"));
    QVERIFY(test::setModifiedTime(path, modified));
}

} // namespace

// Each slot checks one rule through plain calls. The purge slots share one temporary folder that
// the drive table maps to drive E:, and each of them empties it first.
class TestArchiveRules : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void commandLine_data();
    void commandLine();
    void sfxSettings_data();
    void sfxSettings();
    void reduction_data();
    void reduction();
    void sumsWrapAt32Bits();
    void purge_data();
    void purge();
    void purgeSubFolder();
    void purgeOnlyDatedArchives_data();
    void purgeOnlyDatedArchives();

private:
    // Holds drives.ini and the folder "e" that the table maps to E:. Both go away with the test
    // object.
    QTemporaryDir m_drive;
};

// Runs once before the first slot. It writes the table, creates the folder and points
// KESTRAVE_DRIVES at the table, so every "E:\" path later given to the purge resolves inside the
// temporary folder.
void TestArchiveRules::initTestCase()
{
    QVERIFY(m_drive.isValid());
    QVERIFY(
        test::DriveTable().fixed(u'E', m_drive.filePath(u"e"_s)).write(m_drive.filePath(u"drives.ini"_s)));
    QDir().mkpath(m_drive.filePath(u"e"_s));
    qputenv("KESTRAVE_DRIVES", m_drive.filePath(u"drives.ini"_s).toUtf8());
}

void TestArchiveRules::commandLine_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("dataFolder");
    QTest::addColumn<bool>("storePaths");
    QTest::addColumn<QString>("expected");
    // The data folder matches the command whatever the case. With paths stored,
    // "c:\data\setup.exe" becomes "><DATA\SETUP.EXE"; without, only the file name follows the
    // prefix.
    QTest::newRow("in data folder, paths stored")
        << u"c:\\data\\setup.exe"_s << u"C:\\DATA\\"_s << true << u"><DATA\\SETUP.EXE"_s;
    QTest::newRow("in data folder, no paths")
        << u"c:\\data\\setup.exe"_s << u"C:\\DATA\\"_s << false << u"><SETUP.EXE"_s;
    // Outside the data folder no prefix is added: the whole command, arguments included, is only
    // upper-cased.
    QTest::newRow("outside the data folder")
        << u"c:\\tools\\run.exe /q"_s << u"C:\\DATA\\"_s << true << u"C:\\TOOLS\\RUN.EXE /Q"_s;
    // An empty data folder leaves the command upper-cased as it is, even though it lies under
    // C:\DATA.
    QTest::newRow("query file: no data folder")
        << u"c:\\data\\setup.exe"_s << QString() << false << u"C:\\DATA\\SETUP.EXE"_s;
}

void TestArchiveRules::commandLine()
{
    QFETCH(QString, command);
    QFETCH(QString, dataFolder);
    QFETCH(bool, storePaths);
    QFETCH(QString, expected);
    QCOMPARE(SelfExtractorSettings::BuildSfxCommandLine(command, dataFolder, storePaths), expected);
}

void TestArchiveRules::sfxSettings_data()
{
    QTest::addColumn<QString>("stitre");
    QTest::addColumn<QString>("scmd");
    QTest::addColumn<bool>("msgsfx");
    QTest::addColumn<int>("kind");
    // One boolean sets the query's four switches, so each row has them all on or all off.
    QTest::addColumn<bool>("flags"); // chglst, autorun, sow, endmsg all on
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("commandLine");
    QTest::addColumn<QString>("message");
    QTest::addColumn<unsigned>("options");
    // A blank caption gives the default caption and a two-character command gives no command line.
    // Kind 3 puts the character with code 2 before the message. With the switches off, the options
    // are AllowChanges and NoSuccessMessage.
    QTest::newRow("blank caption, short command, kind 3")
        << u"   "_s << u"ab"_s << true << 3 << false << u"KESTRAVE : archives restoration ."_s << QString()
        << QString(QChar(2)) + u"Hello"_s << unsigned(SfxOption::AllowChanges | SfxOption::NoSuccessMessage);
    // The caption loses its trailing spaces, and the command inside the data folder is rewritten
    // under the "><" prefix. Kind 1 leaves the message bare. With the switches on, the other three
    // options are set instead.
    QTest::newRow("command, kind 1, every flag")
        << u"My backup  "_s << u"c:\\data\\go.bat"_s << true << 1 << true << u"My backup"_s
        << u"><DATA\\GO.BAT"_s << u"Hello"_s
        << unsigned(SfxOption::ConfirmCommandLine | SfxOption::AutoRunWithBang |
                    SfxOption::NeverAskOverwrite);
    // With msgsfx off the message is empty whatever the kind, and an empty command gives an empty
    // command line.
    QTest::newRow("kind 2, message off")
        << u"T"_s << QString() << false << 2 << false << u"T"_s << QString() << QString()
        << unsigned(SfxOption::AllowChanges | SfxOption::NoSuccessMessage);
}

void TestArchiveRules::sfxSettings()
{
    QFETCH(QString, stitre);
    QFETCH(QString, scmd);
    QFETCH(bool, msgsfx);
    QFETCH(int, kind);
    QFETCH(bool, flags);
    // The message text, the stored-path switch and the "><" folder are the same in every row; only
    // the row's columns vary.
    Query q;
    q.stitre = stitre;
    q.scmd = scmd;
    q.msgsfx = msgsfx;
    q.iboxmsg = kind;
    q.smsg = u"Hello"_s;
    q.chglst = q.autorun = q.sow = q.endmsg = flags;
    q.storepath = true;
    q.spath = u"><"_s;
    const SfxSettings s = SelfExtractorSettings::forQuery(q, u"C:\\DATA\\"_s);
    QTEST(s.caption, "caption");
    QTEST(s.commandLine, "commandLine");
    QTEST(s.message, "message");
    QTEST(s.options, "options");
    QCOMPARE(s.defaultFolder, u"><"_s);
    // The overwrite mode follows the same switches: Always with them on, Confirm with them off.
    QCOMPARE(s.overwriteMode, flags ? SfxOverwriteMode::Always : SfxOverwriteMode::Confirm);
}

void TestArchiveRules::reduction_data()
{
    QTest::addColumn<quint32>("compressed");
    QTest::addColumn<quint32>("uncompressed");
    QTest::addColumn<int>("expected");
    // The result is 100 minus the compressed share in percent, rounded half to even: 40 of 100
    // gives 100 - 40 = 60.
    QTest::newRow("40 of 100") << 40u << 100u << 60;
    QTest::newRow("empty archive") << 0u << 0u << 0;
    // A zero compressed size gives 0, not 100, the same as an empty archive.
    QTest::newRow("nothing compressed") << 0u << 100u << 0;
    // 1 of 8 is 12.5 %, so 87.5 rounds to the even 88; 3 of 8 gives 62.5, which rounds down to the
    // even 62.
    QTest::newRow("half up to even 88") << 1u << 8u << 88;   // 87.5
    QTest::newRow("half down to even 62") << 3u << 8u << 62; // 62.5
    QTest::newRow("below half") << 1u << 3u << 67;           // 66.67
    // A larger compressed size gives a negative reduction: 150 of 100 gives -50, and 9 of 8 gives
    // -12.5, rounded to the even -12.
    QTest::newRow("grew") << 150u << 100u << -50;
    QTest::newRow("grew, half to even") << 9u << 8u << -12; // -12.5
}

void TestArchiveRules::reduction()
{
    QFETCH(quint32, compressed);
    QFETCH(quint32, uncompressed);
    QTEST(ArchiveStatistics::reductionPercent(compressed, uncompressed), "expected");
}

// The sums are 32-bit. Entries of 2^32 + 40 and 2^32 + 100 bytes add only 40 and 100, and the
// reduction comes from those sums, 60.
void TestArchiveRules::sumsWrapAt32Bits()
{
    ZipEntry big;
    big.CompressedSize = (qint64(1) << 32) + 40;
    big.UncompressedSize = (qint64(1) << 32) + 100;
    const ArchiveStatistics s = ArchiveStatistics::of({big});
    QCOMPARE(s.compressed, 40u);
    QCOMPARE(s.uncompressed, 100u);
    QCOMPARE(s.reduction(), 60);
}

void TestArchiveRules::purge_data()
{
    QTest::addColumn<int>("maxfile");
    QTest::addColumn<bool>("todayExists");
    QTest::addColumn<QStringList>("remaining");
    QTest::addColumn<QString>("erased");
    const QStringList all{u"0103Docs.zip"_s, u"0203Docs.zip"_s, u"0303Docs.zip"_s, u"Other.zip"_s};
    // Three matching archives reach maxfile 3, so the oldest by date, 0103Docs.zip, is erased.
    QTest::newRow("maxfile reached, no target today")
        << 3 << false << QStringList{u"0203Docs.zip"_s, u"0303Docs.zip"_s, u"Other.zip"_s}
        << u"E:\\0103Docs.zip"_s;
    // With today's target present, the four matching files reach maxfile 4, yet no old archive is
    // erased. The target itself goes, with no erasure line.
    QTest::newRow("maxfile reached, today's target exists") << 4 << true << all << QString();
    QTest::newRow("below maxfile") << 5 << false << all << QString();
    // With maxfile 1 and three matching archives, only the single oldest one is erased in a call.
    QTest::newRow("maxfile 1") << 1 << false
                               << QStringList{u"0203Docs.zip"_s, u"0303Docs.zip"_s, u"Other.zip"_s}
                               << u"E:\\0103Docs.zip"_s;
}

void TestArchiveRules::purge()
{
    QFETCH(int, maxfile);
    QFETCH(bool, todayExists);
    QFETCH(QStringList, remaining);
    QFETCH(QString, erased);
    const QString e = m_drive.filePath(u"e"_s);
    // Each row starts from an empty folder, so no file from an earlier row changes the count.
    QDir(e).removeRecursively();
    const QDateTime base(QDate(2026, 3, 1), QTime(10, 0));
    // Written out of order: the purge goes by date, not by name.
    writeFile(e + u"/0303Docs.zip"_s, base.addDays(2));
    writeFile(e + u"/0103Docs.zip"_s, base);
    writeFile(e + u"/0203Docs.zip"_s, base.addDays(1));
    // Other.zip is the oldest file of all, yet its name keeps it out of the list.
    writeFile(e + u"/Other.zip"_s, base.addDays(-5));
    if (todayExists) {
        // Stamped six days after the base and named as the target passed to the call, so it is the
        // newest matching file.
        writeFile(e + u"/0703Docs.zip"_s, base.addDays(6));
        remaining.append(u"0703Docs.zip"_s);
    }

    QStringList log;
    QStringList process;
    OldArchivePurge purge;
    purge.appendLog = [&log](const QString& line) { log.append(line); };
    purge.addProcessLine = [&process](const QString& line) { process.append(line); };
    // The last argument names the day's target archive; a file of that name exists only when
    // todayExists is set.
    purge.PurgeOldArchives(u"E:\\"_s, u"Docs"_s, maxfile, u"E:\\0703Docs.zip"_s);

    QStringList left = QDir(e).entryList(QDir::Files, QDir::Name);
    if (todayExists)
        remaining.removeAll(u"0703Docs.zip"_s); // today's target goes: the copy of the day replaces it
    QCOMPARE(left, remaining);
    // The first log line announces the search: maxfile, the destination, and a pattern of four
    // wildcards, the archive name and a star.
    QCOMPARE(log.first(), u"-Search old archive file :  [ %1 , E:\\ , ????Docs* ] "_s.arg(maxfile));
    // The list, oldest first, stamped with the packed date and time.
    const QString firstEntry = QString::number(OldArchivePurge::packedDateTime(base)) + u"=0103Docs.zip"_s;
    QCOMPARE(log.at(1), firstEntry);
    // With nothing erased, there is no process line and no log line mentioning an erasure.
    if (erased.isEmpty()) {
        QVERIFY(process.isEmpty());
        QVERIFY(log.filter(u"Erasure"_s).isEmpty());
    } else {
        // One erasure gives one process line and one last log line, each ending with the OK mark.
        QCOMPARE(process, QStringList{u"Erase old archive : "_s + erased + u" ---> OK "_s});
        QCOMPARE(log.last(), u" Erasure of : "_s + erased + u" ---> OK "_s);
    }
}

// No addProcessLine is set here, so the erasure is checked through the log alone. There the folder
// and the file are joined with backslashes.
void TestArchiveRules::purgeSubFolder()
{
    const QString e = m_drive.filePath(u"e"_s);
    QDir(e).removeRecursively();
    const QDateTime base(QDate(2026, 3, 1), QTime(10, 0));
    writeFile(e + u"/0101Docs.old/0101Docs.zip"_s, base);
    writeFile(e + u"/0101Docs.old/0201Docs.zip"_s, base.addDays(1));
    QStringList log;
    OldArchivePurge purge;
    purge.appendLog = [&log](const QString& line) { log.append(line); };
    purge.PurgeOldArchives(u"E:\\"_s, u"Docs"_s, 2, u"E:\\0703Docs.zip"_s);
    // The matching folder is purged like the destination; the destination itself listed no file.
    QVERIFY(!QFile::exists(e + u"/0101Docs.old/0101Docs.zip"_s));
    QVERIFY(QFile::exists(e + u"/0101Docs.old/0201Docs.zip"_s));
    QVERIFY(log.contains(u" Erasure of : E:\\0101Docs.old\\0101Docs.zip ---> OK "_s));
    // The log line for an empty list is "   No", three leading spaces included.
    QVERIFY(log.contains(u"   No"_s));
}

void TestArchiveRules::purgeOnlyDatedArchives_data()
{
    QTest::addColumn<QString>("archiveName");
    QTest::addColumn<int>("maxfile");
    // Written oldest first, one day apart; paths relative to the destination.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("erased");

    // An empty or blank name must erase nothing, even the dated archive 0101Docs.zip, at maxfile
    // 1.
    const QStringList userFiles{u"tax-2019.pdf"_s, u"Photos2019/holiday1.jpg"_s, u"Photos2019/holiday2.jpg"_s,
                                u"0101Docs.zip"_s};
    QTest::newRow("empty name") << QString() << 1 << userFiles << QStringList{};
    QTest::newRow("blank name") << u"  "_s << 1 << userFiles << QStringList{};

    // "DOC" must leave alone the archives of "DOCS" and any file that only starts the same way.
    const QStringList mixed{u"abcdDOC-notes.txt"_s,
                            u"1112DOCS.zip"_s,
                            u"wxyzDOC.zip.bak"_s,
                            u"0203DOC.zip"_s,
                            u"0303doc.EXE"_s,
                            u"abcdDOC-old/efghDOC-draft.txt"_s,
                            u"abcdDOC-old/0101DOC.zip"_s,
                            u"abcdDOC-old/0201DOC.zip"_s};
    // With maxfile 2, one archive goes at the destination, 0203DOC.zip. One also goes in the
    // matching folder abcdDOC-old: its older 0101DOC.zip. The draft text file there stays.
    QTest::newRow("short name among longer ones")
        << u"DOC"_s << 2 << mixed << QStringList{u"0203DOC.zip"_s, u"abcdDOC-old/0101DOC.zip"_s};
    // With maxfile 3, neither place reaches the limit, so nothing is erased.
    QTest::newRow("only other files counted: below maxfile") << u"DOC"_s << 3 << mixed << QStringList{};
    // Neither file is an archive of DOC itself, so even maxfile 1 erases nothing.
    QTest::newRow("no archive of its own")
        << u"DOC"_s << 1 << QStringList{u"abcdDOC-notes.txt"_s, u"1112DOCS.zip"_s} << QStringList{};
}

void TestArchiveRules::purgeOnlyDatedArchives()
{
    QFETCH(QString, archiveName);
    QFETCH(int, maxfile);
    QFETCH(QStringList, files);
    QFETCH(QStringList, erased);
    const QString e = m_drive.filePath(u"e"_s);
    QDir(e).removeRecursively();
    const QDateTime base(QDate(2026, 3, 1), QTime(10, 0));
    // File i is stamped i days after the base, so list order is age order.
    for (int i = 0; i < files.size(); ++i)
        writeFile(e + u'/' + files.at(i), base.addDays(i));

    QStringList log;
    QStringList process;
    OldArchivePurge purge;
    purge.appendLog = [&log](const QString& line) { log.append(line); };
    purge.addProcessLine = [&process](const QString& line) { process.append(line); };
    // Today's target, "0703" plus the name, is never written, so the call only purges.
    purge.PurgeOldArchives(u"E:\\"_s, archiveName, maxfile, u"E:\\0703"_s + archiveName + u".zip"_s);

    QStringList left;
    // Walks subfolders too, so erasures inside a matching folder show in the listing.
    QDirIterator it(e, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        left.append(QDir(e).relativeFilePath(it.next()));
    left.sort();
    QStringList expected = files;
    for (const QString& gone : std::as_const(erased))
        expected.removeAll(gone);
    expected.sort();
    QCOMPARE(left, expected);
    // Each erased file gives exactly one process line.
    QCOMPARE(process.size(), erased.size());
    if (archiveName.trimmed().isEmpty())
        QVERIFY2(log.isEmpty(), qPrintable(log.join(u'\n'))); // not even a search is announced
}

QTEST_GUILESS_MAIN(TestArchiveRules)
#include "test_archive_rules.moc"
