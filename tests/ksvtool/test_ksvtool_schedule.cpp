// ksvtool schedule encode|decode and ksvtool query show, run as the real tool: the texts exact to
// the column, decode and encode agreeing, the usage errors, a query file as the runner reads it.

#include "support/DriveTable.h"
#include "support/Files.h"
#include "support/Programs.h"
#include "support/Sandbox.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace ksv::test;

namespace {

// Pads the encoded line where a once schedule leaves its from/to fields empty, so that the query
// file path keeps its fixed column.
QString blanks(int n)
{
    return QString(n, u' ');
}

} // namespace

// Runs the real ksvtool program against one sandbox shared by every test function, with drive C
// mapped into it.
class TestKsvtoolSchedule : public QObject
{
    Q_OBJECT

private:
    Sandbox m_box;

    // Each run gets the sandbox environment, Kestrave's home under c/Kestrave and a fixed clock,
    // so outputs that depend on the current time, such as the target name in queryShow, are the
    // same on every run.
    ProgramRun tool(const QStringList& args)
    {
        return runProgram(
            programPath(u"ksvtool"_s), args,
            m_box.programEnvironment().home(m_box.path(u"c/Kestrave"_s)).now(u"2026-03-07T14:03:05"_s));
    }

private slots:
    // The Ksv folder must exist before queryShow writes its query file into it.
    void initTestCase()
    {
        QVERIFY(m_box.isValid());
        QVERIFY(m_box.writeDrives(DriveTable().fixed(u'C', m_box.path(u"c"_s))));
        m_box.makeFolder(u"c/Kestrave/Ksv"_s);
    }

    void encode_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("text");
        const QString file = u"C:\\Q\\a.ksv"_s;
        // "A T J= LMMJVSD P 00:00" is 22 characters, plus 13 blanks makes 35, and "NN " makes 38,
        // so the file starts at index 38.
        QTest::newRow("defaults") << QStringList{u"--every-day"_s, u"--once"_s, u"00:00"_s}
                                  << u"A T J= LMMJVSD P 00:00"_s + blanks(13) + u"NN "_s + file;
        // The mask 1000001 keeps only the first and last day letters (L and D) and blanks the
        // others; 7:05 is written as 07:05.
        QTest::newRow("Monday and Sunday")
            << QStringList{u"--weekdays"_s, u"1000001"_s, u"--once"_s, u"7:05"_s}
            << u"A S J= L     D P 07:05"_s + blanks(13) + u"NN "_s + file;
        // --inactive blanks the leading A, --background with --wait gives RW, and 23:60 is
        // accepted as a time.
        QTest::newRow("last day of the month, inactive, background, wait")
            << QStringList{u"--day"_s,      u"30"_s,           u"--once"_s, u"23:60"_s,
                           u"--inactive"_s, u"--background"_s, u"--wait"_s}
            << u"  M J= 30 mois P 23:60"_s + blanks(13) + u"RW "_s + file;
        // A repeating run uses the 13 columns that a once run leaves blank, filling them with "
        // 18:30 01:15 " after the start time.
        QTest::newRow("each") << QStringList{u"--every-day"_s, u"--each"_s, u"01:15"_s, u"--from"_s,
                                             u"08:00"_s,       u"--to"_s,   u"18:30"_s}
                              << u"A T J= LMMJVSD R 08:00 18:30 01:15 NN "_s + file;
        // Day 37 is accepted here, while 45 is rejected in usageErrors.
        QTest::newRow("first Sunday") << QStringList{u"--day"_s, u"37"_s, u"--once"_s, u"12:00"_s}
                                      << u"A M J= 37 mois P 12:00"_s + blanks(13) + u"NN "_s + file;
    }

    void encode()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, text);
        const ProgramRun encoded =
            tool(QStringList{u"schedule"_s, u"encode"_s} + options + QStringList{u"C:\\Q\\a.ksv"_s});
        QCOMPARE(encoded.exitCode, 0);
        QCOMPARE(encoded.outText(), text + u"\n"_s);
        // Checks the column directly, so a change in padding fails here even if the expected text
        // were changed to match.
        QCOMPARE(encoded.outText().indexOf(u"C:\\Q"_s), 38); // the path starts at column 39

        // Decoding gives the options back; encoding them again gives the same text.
        const ProgramRun decoded = tool({u"schedule"_s, u"decode"_s, text});
        QCOMPARE(decoded.exitCode, 0);
        QStringList again;
        const QStringList lines = decoded.outText().split(u'\n', Qt::SkipEmptyParts);
        // Six key=value lines, with the file always last.
        QCOMPARE(lines.size(), 6);
        QCOMPARE(lines.last(), u"file=C:\\Q\\a.ksv"_s);
        for (const QString& line : lines) {
            // section keeps everything after the first '=', so a value that itself contains '=' is
            // not cut.
            const QString key = line.section(u'=', 0, 0);
            const QString value = line.section(u'=', 1);
            // Only values that differ from encode's defaults become options; active=1,
            // background=0 and wait=0 add nothing.
            if (key == u"active"_s && value == u"0"_s)
                again << u"--inactive"_s;
            else if (key == u"background"_s && value == u"1"_s)
                again << u"--background"_s;
            else if (key == u"wait"_s && value == u"1"_s)
                again << u"--wait"_s;
            else if (key == u"days"_s && value == u"every-day"_s)
                again << u"--every-day"_s;
            else if (key == u"days"_s && value.startsWith(u"weekdays:"_s))
                again << u"--weekdays"_s << value.mid(9);
            else if (key == u"days"_s && value.startsWith(u"day:"_s))
                again << u"--day"_s << value.mid(4);
            else if (key == u"time"_s && value.startsWith(u"once:"_s))
                again << u"--once"_s << value.mid(5);
            else if (key == u"time"_s) {
                // A repeating time is three space-separated parts whose labels are 5, 5 and 3
                // characters long, and mid drops each label.
                const QStringList parts = value.split(u' ');
                again << u"--each"_s << parts[0].mid(5) << u"--from"_s << parts[1].mid(5) << u"--to"_s
                      << parts[2].mid(3);
            }
        }
        // The round trip holds only if decode reports every option that encode needs to rebuild
        // the exact same line.
        const ProgramRun reencoded =
            tool(QStringList{u"schedule"_s, u"encode"_s} + again + QStringList{u"C:\\Q\\a.ksv"_s});
        QCOMPARE(reencoded.outText(), encoded.outText());
    }

    // The args follow "schedule"; message only has to appear somewhere in stderr.
    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // Option errors from encode exit with 2, while errors parsing the text given to decode
        // exit with 1.
        QTest::newRow("no day mode") << QStringList{u"encode"_s, u"--once"_s, u"07:00"_s, u"x.ksv"_s} << 2
                                     << u"give exactly one of"_s;
        QTest::newRow("two day modes") << QStringList{u"encode"_s, u"--every-day"_s, u"--day"_s, u"3"_s,
                                                      u"--once"_s, u"07:00"_s,       u"x.ksv"_s}
                                       << 2 << u"give exactly one of"_s;
        QTest::newRow("bad mask") << QStringList{u"encode"_s, u"--weekdays"_s, u"10001"_s,
                                                 u"--once"_s, u"07:00"_s,      u"x.ksv"_s}
                                  << 2 << u"--weekdays takes"_s;
        QTest::newRow("day 45") << QStringList{u"encode"_s, u"--day"_s, u"45"_s,
                                               u"--once"_s, u"07:00"_s, u"x.ksv"_s}
                                << 2 << u"--day takes"_s;
        QTest::newRow("once and each") << QStringList{u"encode"_s, u"--every-day"_s, u"--once"_s, u"07:00"_s,
                                                      u"--each"_s, u"01:00"_s,       u"x.ksv"_s}
                                       << 2 << u"either --once"_s;
        QTest::newRow("each without window")
            << QStringList{u"encode"_s, u"--every-day"_s, u"--each"_s, u"01:00"_s, u"x.ksv"_s} << 2
            << u"--each, --from and --to"_s;
        QTest::newRow("no interval") << QStringList{u"encode"_s, u"--every-day"_s, u"--each"_s,
                                                    u"00:00"_s,  u"--from"_s,      u"08:00"_s,
                                                    u"--to"_s,   u"09:00"_s,       u"x.ksv"_s}
                                     << 2 << u"at least one minute"_s;
        QTest::newRow("hour 24") << QStringList{u"encode"_s, u"--every-day"_s, u"--once"_s, u"24:00"_s,
                                                u"x.ksv"_s}
                                 << 2 << u"--once takes"_s;
        QTest::newRow("no query file") << QStringList{u"encode"_s, u"--every-day"_s, u"--once"_s, u"07:00"_s}
                                       << 2 << u"encode takes QUERYFILE"_s;
        // The hour sits at 1-based columns 18-19, which is indexes 17-18 of the line.
        QTest::newRow("letters in the hour")
            << QStringList{u"decode"_s, u"A T J= LMMJVSD P ab:30"_s + blanks(13) + u"NN C:\\q.ksv"_s} << 1
            << u"'ab' (columns 18-19) is not a valid integer value"_s;
        QTest::newRow("too short") << QStringList{u"decode"_s, u"A "_s} << 1 << u"at least 3 characters"_s;
    }

    void usageErrors()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const ProgramRun r = tool(QStringList{u"schedule"_s} + args);
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY2(r.errText().contains(message), qPrintable(r.errText()));
        // On any error, nothing is written to stdout.
        QCOMPARE(r.outText(), QString());
    }

    void queryShow()
    {
        // Both files use CRLF line endings; queryShow needs kestrave.ini present in the home
        // folder.
        QVERIFY(writeFile(m_box.path(u"c/Kestrave/kestrave.ini"_s), "[general]\r\ndm=0\r\n"));
        QVERIFY(writeFile(
            m_box.path(u"c/Kestrave/Ksv/job.ksv"_s),
            "[divers]\r\narch=Job\r\ndest=e:\\backups\r\nsfx=1\r\nstorepath=0\r\nnote=nightly\r\n"
            "[add]\r\n1=C:\\Data\\a.txt\r\n2=C:\\Data\\*.*<>11\r\n3=Docs\\*.doc\r\n"
            "[exc]\r\n1=C:\\Data\\*.tmp\r\n"
            "[application]\r\nNameExeKsv=TOOL.EXE\r\nPatchExeKsv=C:\\Apps\\Tool\r\n"
            "[RunService]\r\n1=A S J= L   V   R 08:00 18:30 01:15 RN C:\\Kestrave\\Ksv\\job.ksv\r\n"));
        // The Windows path reaches the sandbox through the drive table, where C is mapped to the c
        // folder.
        const ProgramRun r = tool({u"query"_s, u"show"_s, u"C:\\Kestrave\\Ksv\\job.ksv"_s});
        QCOMPARE(r.exitCode, 0);
        // dest is upper-cased; keys missing from the file (level, maxfile, date and others) are
        // still printed with values; the relative Docs\*.doc is resolved under the application
        // folder; <>11 turns into paths=1; the RunService line is decoded into words.
        const QStringList expected{u"file=C:\\Kestrave\\Ksv\\job.ksv"_s,
                                   u"arch=Job"_s,
                                   u"dest=E:\\BACKUPS"_s,
                                   u"target=E:\\BACKUPS\\0307Job.exe"_s,
                                   u"level=1"_s,
                                   u"maxfile=5"_s,
                                   u"date=1"_s,
                                   u"update=1"_s,
                                   u"pass=0"_s,
                                   u"sfx=1"_s,
                                   u"eject=1"_s,
                                   u"qw95=0"_s,
                                   u"autoclose=1"_s,
                                   u"note=nightly"_s,
                                   u"application=TOOL.EXE"_s,
                                   u"application-folder=C:\\Apps\\Tool"_s,
                                   u"include=C:\\Data\\a.txt paths=0 subdirs=1"_s,
                                   u"include=C:\\Data\\*.* paths=1 subdirs=1"_s,
                                   u"include=C:\\Apps\\Tool\\Docs\\*.doc paths=1 subdirs=1"_s,
                                   u"exclude=C:\\Data\\*.tmp"_s,
                                   u"schedule=active, on Monday and Friday, every 01:15 from 08:00 to 18:30, "
                                   u"in the background"_s};
        // The lines are compared in order, so reordering the output fails the test.
        QCOMPARE(r.outText().split(u'\n', Qt::SkipEmptyParts), expected);

        // A missing query file exits with 1 and names the file on stderr.
        const ProgramRun missing = tool({u"query"_s, u"show"_s, u"C:\\Kestrave\\Ksv\\none.ksv"_s});
        QCOMPARE(missing.exitCode, 1);
        QVERIFY(missing.errText().contains(u"none.ksv"_s));
    }
};

QTEST_GUILESS_MAIN(TestKsvtoolSchedule)
#include "test_ksvtool_schedule.moc"
