// ksvtool zip: exit codes, list format, DOS and native paths, the self-extracting round trip.

#include "ZipTestSupport.h"

#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <zip.h>

using namespace ksv;
using namespace ksv::ziptest;
using namespace Qt::StringLiterals;

// Runs the ksvtool binary as a child process against one temporary folder whose "c" subfolder
// serves as drive C through the simulated platform. Each test talks to the tool only through its
// exit code, standard output and error output, and the files it leaves on the drive.
class TestKsvtoolZip : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_tool;
    QProcessEnvironment m_env;

    // Puts "zip" before the arguments and runs in m_dir with m_env, so relative names such as
    // "pw.txt" resolve against m_dir and not against the drive root.
    Run tool(const QStringList& args, const QByteArray& input = {})
    {
        return run(m_tool, QStringList{u"zip"_s} + args, m_dir.path(), m_env, input);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // KSV_BIN_DIR has to be set by whoever starts the test; without it the path becomes
        // "/ksvtool" and the next check fails.
        m_tool = qEnvironmentVariable("KSV_BIN_DIR") + u"/ksvtool"_s;
        QVERIFY(QFileInfo(m_tool).isExecutable());
        // Native root of drive C; C:\Data\a.txt therefore lives at m_dir/c/Data/a.txt.
        const QString root = m_dir.filePath(u"c"_s);
        QVERIFY(writeFile(root + u"/Data/a.txt"_s, textData(5000, 1)));
        QVERIFY(writeFile(root + u"/Data/sub/b.txt"_s, textData(3000, 2)));
        // Only there to be left out by the "--exclude *.tmp" in helpAndRoundTrip.
        QVERIFY(writeFile(root + u"/Data/skip.tmp"_s, "x"));
        // A one-drive table with CRLF line ends, mapping C to the root above.
        QVERIFY(writeFile(m_dir.filePath(u"drives.ini"_s), "[C]\r\nroot=" + root.toUtf8() + "\r\n"));
        m_env = QProcessEnvironment::systemEnvironment();
        // These three variables point the child at the simulated platform and at the drive table
        // just written, in place of the real drives.
        m_env.insert(u"KESTRAVE_PLATFORM"_s, u"simulated"_s);
        m_env.insert(u"KESTRAVE_DRIVES"_s, m_dir.filePath(u"drives.ini"_s));
        m_env.insert(u"KESTRAVE_HOME"_s, qEnvironmentVariable("KSV_BIN_DIR"));
    }

    // Each row is a malformed command line that must be refused before any archive work.
    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no sub-command") << QStringList{};
        QTest::newRow("unknown sub-command") << QStringList{u"frobnicate"_s};
        QTest::newRow("add without specification") << QStringList{u"add"_s, u"x.zip"_s};
        QTest::newRow("unknown option") << QStringList{u"add"_s, u"--fast"_s, u"x.zip"_s, u"*.*"_s};
        // 12 lies outside the levels the tool accepts.
        QTest::newRow("level out of range")
            << QStringList{u"add"_s, u"--level"_s, u"12"_s, u"x.zip"_s, u"*.*"_s};
        // "--password" as the last word, with no value after it.
        QTest::newRow("value missing") << QStringList{u"extract"_s, u"x.zip"_s, u"out"_s, u"--password"_s};
    }

    void usageErrors()
    {
        QFETCH(QStringList, args);
        const Run r = tool(args);
        // 2 marks a usage error, and the usage text naming "ksvtool zip add" goes to the error
        // output.
        QCOMPARE(r.exitCode, 2);
        QVERIFY(r.err.contains("ksvtool zip add"));
    }

    void helpAndRoundTrip()
    {
        const Run help = tool({u"--help"_s});
        QCOMPARE(help.exitCode, 0);
        QVERIFY(help.out.contains("ksvtool zip unsfx"));

        // DOS paths through the drive table
        Run r = tool({u"add"_s, u"--recurse"_s, u"--dir-names"_s, u"--password"_s, u"pw"_s, u"--exclude"_s,
                      u"*.tmp"_s, u"C:\\t.zip"_s, u"C:\\Data\\*.*"_s});
        // Exit code 0: the archive holds Data/a.txt and Data/sub/b.txt; the .tmp file is excluded.
        QCOMPARE(r.exitCode, 0);
        // The list prints one line per entry with five tab-separated fields: name, size,
        // compressed size, "yyyy-MM-dd hh:mm:ss" time and "*" for an encrypted entry.
        r = tool({u"list"_s, u"C:\\t.zip"_s});
        QCOMPARE(r.exitCode, 0);
        const QStringList lines = QString::fromUtf8(r.out).trimmed().split(QLatin1Char('\n'));
        // Two lines, not three, because skip.tmp was excluded.
        QCOMPARE(lines.size(), 2);
        const QStringList fields = lines.first().split(QLatin1Char('\t'));
        QCOMPARE(fields.size(), 5);
        QCOMPARE(fields[0], u"Data/a.txt"_s);
        QCOMPARE(fields[1], u"5000"_s);
        QVERIFY(fields[2].toLongLong() > 0);
        QVERIFY(QDateTime::fromString(fields[3], u"yyyy-MM-dd hh:mm:ss"_s).isValid());
        // "*" because the archive was made with --password.
        QCOMPARE(fields[4], u"*"_s);

        QCOMPARE(tool({u"test"_s, u"--password"_s, u"pw"_s, u"C:\\t.zip"_s}).exitCode, 0);
        // A wrong password makes the test fail with exit code 1, not the usage code 2.
        QCOMPARE(tool({u"test"_s, u"--password"_s, u"nope"_s, u"C:\\t.zip"_s}).exitCode, 1);

        // native paths work as well
        const QString native = m_dir.filePath(u"c/t.zip"_s);
        // The same archive named by its native path, extracted with folder names into m_dir/out.
        r = tool(
            {u"extract"_s, u"--dir-names"_s, u"--password"_s, u"pw"_s, native, m_dir.filePath(u"out"_s)});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(readFile(m_dir.filePath(u"out/Data/sub/b.txt"_s)), textData(3000, 2));

        // Kept so the sfx and unsfx round trip can be compared byte for byte.
        const QByteArray zipBytes = readFile(native);
        // Converting to a self-extractor writes C:\t.exe and removes C:\t.zip, as the next check
        // shows.
        QCOMPARE(
            tool({u"sfx"_s, u"--caption"_s, u"Setup"_s, u"--options"_s, u"34"_s, u"C:\\t.zip"_s}).exitCode,
            0);
        QVERIFY(!QFileInfo::exists(native));
        QCOMPARE(tool({u"unsfx"_s, u"C:\\t.exe"_s}).exitCode, 0);
        // unsfx gives back exactly the archive that went into sfx.
        QCOMPARE(readFile(native), zipBytes);

        QCOMPARE(tool({u"delete"_s, u"C:\\t.zip"_s, u"*/sub/*"_s}).exitCode, 0);
        QCOMPARE(tool({u"list"_s, u"C:\\t.zip"_s}).out.count('\n'), 1);
        // Copying into a folder that does not exist fails with 1.
        QCOMPARE(tool({u"copy"_s, u"C:\\t.zip"_s, u"C:\\missing\\t.zip"_s}).exitCode, 1);
        // A plain text file is not an archive, so testing it fails.
        QCOMPARE(tool({u"test"_s, u"C:\\Data\\a.txt"_s}).exitCode, 1);
    }

    // A pipe in the data folder is passed over without waiting for a writer; a link whose target
    // is gone is named on the error output; the add still writes the other files.
    void addPassesOverPipesAndBrokenLinks()
    {
        // C:\Pipes on the drive; a fresh folder so the pipe and the link touch no other test.
        const QString folder = m_dir.filePath(u"c/Pipes"_s);
        QVERIFY(writeFile(folder + u"/keep.txt"_s, textData(2000, 3)));
        QVERIFY(::mkfifo(QFile::encodeName(folder + u"/pipe"_s).constData(), 0600) == 0);
        QVERIFY(QFile::link(folder + u"/nothing.txt"_s, folder + u"/broken.txt"_s));
        // QProcess is used directly so the wait is bounded at 30 seconds and a child stuck on the
        // pipe is killed instead of being left behind.
        QProcess process;
        process.setProcessEnvironment(m_env);
        process.setWorkingDirectory(m_dir.path());
        process.start(m_tool, {u"zip"_s, u"add"_s, u"C:\\p.zip"_s, u"C:\\Pipes\\*.*"_s});
        // Closing standard input keeps the child from waiting on the test for input.
        process.closeWriteChannel();
        const bool finished = process.waitForFinished(30000);
        if (!finished) {
            // Kill, then wait, so the killed process is reaped before the test fails.
            process.kill();
            process.waitForFinished();
        }
        QVERIFY2(finished, "the add waited on the pipe");
        QCOMPARE(process.exitCode(), 1); // a file was left out, though the others were stored
        // The broken link is named in its DOS form, as it was reached through the specification.
        QVERIFY(process.readAllStandardError().contains("C:\\Pipes\\broken.txt"));
        const QStringList lines =
            QString::fromUtf8(tool({u"list"_s, u"C:\\p.zip"_s}).out).trimmed().split(u'\n');
        // Only keep.txt: the pipe is passed over and the link is left out.
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.first().startsWith(u"keep.txt\t"_s));
    }

    // A password comes from a file or standard input as well as from the command line (where
    // every user can read it); an empty one is refused instead of writing a plain archive.
    void passwordSources_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("message"); // on the error output when refused
        // Relative to m_dir, because tool() runs the child there.
        QTest::newRow("file") << QStringList{u"--password-file"_s, u"pw.txt"_s} << QByteArray() << 0
                              << QByteArray();
        QTest::newRow("standard input") << QStringList{u"--password-file"_s, u"-"_s}
                                        << QByteArray("s3cret pass\r\nignored\n") << 0 << QByteArray();
        QTest::newRow("command line")
            << QStringList{u"--password"_s, u"s3cret pass"_s} << QByteArray() << 0 << QByteArray();
        // An explicitly empty value, not a missing one, so the parser sees the option complete.
        QTest::newRow("empty on the command line") << QStringList{u"--password"_s, QString()} << QByteArray()
                                                   << 2 << QByteArray("the password is empty");
        QTest::newRow("empty file") << QStringList{u"--password-file"_s, u"empty.txt"_s} << QByteArray() << 2
                                    << QByteArray("holds no password");
        // A lone newline is an empty first line, which counts as no password.
        QTest::newRow("empty standard input") << QStringList{u"--password-file"_s, u"-"_s} << QByteArray("\n")
                                              << 2 << QByteArray("holds no password");
        QTest::newRow("missing file") << QStringList{u"--password-file"_s, u"none.txt"_s} << QByteArray() << 2
                                      << QByteArray("cannot read the password file none.txt");
        QTest::newRow("both") << QStringList{u"--password"_s, u"a"_s, u"--password-file"_s, u"pw.txt"_s}
                              << QByteArray() << 2 << QByteArray("not both");
    }
    void passwordSources()
    {
        QFETCH(QStringList, options);
        QFETCH(QByteArray, input);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, message);
        // Written for every row, since each row runs on its own but in the shared folder.
        QVERIFY(writeFile(m_dir.filePath(u"pw.txt"_s), "s3cret pass\n"));
        QVERIFY(writeFile(m_dir.filePath(u"empty.txt"_s), ""));
        const QString archive = m_dir.filePath(u"c/pw.zip"_s);
        // Removed first so the refused rows can check that no archive was made.
        QFile::remove(archive);
        const Run r =
            tool(QStringList{u"add"_s} + options + QStringList{u"C:\\pw.zip"_s, u"C:\\Data\\a.txt"_s}, input);
        QCOMPARE(r.exitCode, exitCode);
        if (exitCode != 0) {
            QVERIFY2(r.err.contains(message), r.err.constData());
            // Refusal happens before writing, so no plain archive is left behind.
            QVERIFY(!QFileInfo::exists(archive));
            return;
        }
        // Field 4 of the only line is the encryption mark.
        QCOMPARE(tool({u"list"_s, u"C:\\pw.zip"_s}).out.trimmed().split('\t').value(4), QByteArray("*"));
        QCOMPARE(tool({u"test"_s, u"--password-file"_s, u"pw.txt"_s, u"C:\\pw.zip"_s}).exitCode, 0);
        // The password without " pass" fails, so the space in the middle was kept as part of the
        // password.
        QCOMPARE(tool({u"test"_s, u"--password"_s, u"s3cret"_s, u"C:\\pw.zip"_s}).exitCode, 1);
        const Run help = tool({u"--help"_s});
        QVERIFY(help.out.contains("--password-file FILE"));
        QVERIFY(help.out.contains("visible to every user"));
    }

    // Converting never replaces an unrelated file at the target unless asked to.
    void conversionsKeepExistingTargets()
    {
        // A small archive to convert back and forth.
        QCOMPARE(tool({u"add"_s, u"C:\\u.zip"_s, u"C:\\Data\\a.txt"_s}).exitCode, 0);
        const QString zipPath = m_dir.filePath(u"c/u.zip"_s);
        const QString exePath = m_dir.filePath(u"c/u.exe"_s);
        const QByteArray zipBytes = readFile(zipPath);

        QVERIFY(writeFile(exePath, "someone else's program"));
        Run r = tool({u"sfx"_s, u"C:\\u.zip"_s});
        // Refused with 1, and both the foreign file and the archive are left exactly as they were.
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.err.contains("C:\\u.exe already exists"));
        QCOMPARE(readFile(exePath), QByteArray("someone else's program"));
        QCOMPARE(readFile(zipPath), zipBytes);
        // --force replaces the foreign file and, as in any sfx, removes the archive.
        QCOMPARE(tool({u"sfx"_s, u"--force"_s, u"C:\\u.zip"_s}).exitCode, 0);
        QVERIFY(!QFileInfo::exists(zipPath));
        const QByteArray exeBytes = readFile(exePath);
        // The self-extractor is larger than the archive alone.
        QVERIFY(exeBytes.size() > zipBytes.size());

        QVERIFY(writeFile(zipPath, "someone else's archive"));
        r = tool({u"unsfx"_s, u"C:\\u.exe"_s});
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.err.contains("C:\\u.zip already exists"));
        QCOMPARE(readFile(zipPath), QByteArray("someone else's archive"));
        QCOMPARE(readFile(exePath), exeBytes);
        QCOMPARE(tool({u"unsfx"_s, u"--force"_s, u"C:\\u.exe"_s}).exitCode, 0);
        // The forced unsfx brings back the archive bytes from before sfx, and the self-extractor
        // is removed.
        QCOMPARE(readFile(zipPath), zipBytes);
        QVERIFY(!QFileInfo::exists(exePath));

        const Run help = tool({u"--help"_s});
        QVERIFY(help.out.contains("[--force] ARCHIVE"));
    }

    // The engine's trace is silent unless asked for; asked for, it says what was committed and
    // which entry was refused, and why.
    void diagnosticsOnlyWhenAsked()
    {
        {
            // libzip builds an archive holding an entry named "../evil.txt", which the extraction
            // below has to refuse.
            int code = 0;
            zip_t* za = zip_open(QFile::encodeName(m_dir.filePath(u"c/evil.zip"_s)).constData(),
                                 ZIP_CREATE | ZIP_TRUNCATE, &code);
            QVERIFY(za);
            zip_source_t* data = zip_source_buffer(za, "x", 1, 0);
            QVERIFY(data && zip_file_add(za, "../evil.txt", data, 0) >= 0);
            QCOMPARE(zip_close(za), 0);
        }
        // Any logging rules inherited from the test's environment are dropped so the default
        // output is seen.
        m_env.remove(u"QT_LOGGING_RULES"_s);
        Run r = tool({u"add"_s, u"C:\\d.zip"_s, u"C:\\Data\\a.txt"_s});
        QCOMPARE(r.exitCode, 0);
        // No "ksv." category text appears on the error output by default.
        QVERIFY2(!r.err.contains("ksv."), r.err.constData());

        // m_env is shared by every later call, so the rule is removed again right after the run.
        m_env.insert(u"QT_LOGGING_RULES"_s, u"ksv.zip.debug=true"_s);
        r = tool({u"add"_s, u"C:\\d.zip"_s, u"C:\\Data\\sub\\b.txt"_s});
        m_env.remove(u"QT_LOGGING_RULES"_s);
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.err.contains("archive committed"), r.err.constData());
        // The backslash appears doubled because the path is printed quoted, which escapes it.
        QVERIFY2(r.err.contains("Add \"C:\\\\d.zip\" returned 0"), r.err.constData());

        m_env.insert(u"QT_LOGGING_RULES"_s, u"ksv.*=true"_s);
        // The refused entry makes the extraction end with 1.
        r = tool({u"extract"_s, u"C:\\evil.zip"_s, u"C:\\out"_s});
        m_env.remove(u"QT_LOGGING_RULES"_s);
        QCOMPARE(r.exitCode, 1);
        // The trace names the entry and gives the reason, quoted the same escaped way.
        QVERIFY2(r.err.contains("entry refused: \"../evil.txt\" - \"\\\"..\\\" climbs out"),
                 r.err.constData());
    }
};

// A test main with no GUI application object, as the tool runs as a separate process.
QTEST_GUILESS_MAIN(TestKsvtoolZip)
#include "tst_ksvtoolzip.moc"
