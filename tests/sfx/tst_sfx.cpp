// Self-extracting archives: conversion both ways, and the produced program run in a console
// with scripted answers.

#include "ZipTestSupport.h"

#include <QTemporaryDir>
#include <QTest>

using namespace ksv;
using namespace ksv::ziptest;
using namespace Qt::StringLiterals;

// init and cleanup give each test its own temporary folder, so conversions and runs never see
// another test's files.
class TestSfx : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;

    // Joins a relative path onto the per-test temporary folder.
    QString path(const QString& relative) const { return m_dir->filePath(relative); }

    // src/Data/a.txt, src/Data/b.txt, src/Data/run.sh -> work/arch.zip
    QString makeZip()
    {
        // Two text files of different sizes and seeds, so a test can tell which one was restored,
        // plus a small shell script used as the command to run.
        writeFile(path(u"src/Data/a.txt"_s), textData(30000, 1));
        writeFile(path(u"src/Data/b.txt"_s), textData(500, 2));
        writeFile(path(u"src/Data/run.sh"_s), "#!/bin/sh\n");
        QDir().mkpath(path(u"work"_s));
        ZipMaster zip;
        zip.setFileName(path(u"work/arch.zip"_s));
        // Folder names are stored and sub-folders are walked, so entries are named under Data/.
        zip.setAddOptions(ZipMaster::AddDirNames | ZipMaster::AddRecurseDirs);
        const QString current = QDir::currentPath();
        // Add runs with the current folder set to src, so the relative spec "Data\*.*" stores
        // names starting with Data; the previous current folder is restored before returning
        // either way.
        QDir::setCurrent(path(u"src"_s));
        zip.setFSpecArgs({u"Data\\*.*"_s});
        const int result = zip.Add();
        QDir::setCurrent(current);
        // An empty string signals a failed Add; callers check it with isEmpty.
        return result == 0 ? path(u"work/arch.zip"_s) : QString();
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }
    void cleanup() { m_dir.reset(); }

    void convertBothWaysIsByteIdentical()
    {
        const QString zipPath = makeZip();
        QVERIFY(!zipPath.isEmpty());
        const QByteArray original = readFile(zipPath);
        ZipMaster zip;
        zip.setFileName(zipPath);
        zip.setSFXCaption(u"Setup"_s);
        // A leading character 2 marks the message as a Yes/No question (see runInConsole); here it
        // must survive the conversion unchanged.
        zip.setSFXMessage(QChar(2) + u"Go ?"_s);
        // "><" as the default folder is stored literally; in runInConsole it makes the program
        // extract into the temporary folder.
        zip.setSFXDefaultDir(u"><"_s);
        QCOMPARE(zip.ConvertSFX(), 0);
        const QString exePath = path(u"work/arch.exe"_s);
        // ConvertSFX writes arch.exe beside arch.zip, makes it executable and removes the ZIP.
        QVERIFY(QFileInfo(exePath).isExecutable());
        QVERIFY(!QFileInfo::exists(zipPath));
        // The result must start with the ELF signature, i.e. be a native program, not the ZIP
        // renamed.
        QVERIFY(readFile(exePath).startsWith("\x7f"
                                             "ELF"));
        // When unzip is installed it must accept the program as a valid archive despite the
        // program code in front of it.
        if (haveTool(u"unzip"_s)) {
            const Run test = run(u"unzip"_s, {u"-t"_s, exePath});
            QVERIFY2(test.exitCode == 0, test.out.constData());
        }
        // the engine reads the program as an archive, but never rewrites it
        ZipMaster reader;
        reader.setFileName(exePath);
        QCOMPARE(reader.Count(), 3);
        QCOMPARE(reader.Test(), 0);
        QCOMPARE(reader.SuccessCnt(), 3);
        reader.setFSpecArgs({path(u"src/Data/a.txt"_s)});
        // Adding to the program is refused with WriteError, so the archive inside is only ever
        // read.
        QCOMPARE(reader.Add(), ZipCode::WriteError);
        // readSettings returns a result that is checked with isOk and read through ->.
        const auto settings = SfxFormat::readSettings(exePath);
        QVERIFY(settings.isOk());
        QCOMPARE(settings->caption, u"Setup"_s);
        QCOMPARE(settings->message, QChar(2) + u"Go ?"_s);

        zip.setFileName(exePath);
        QCOMPARE(zip.ConvertZIP(), 0);
        // Converting back must reproduce the original ZIP byte for byte, remove the program and
        // leave no temporary files in the folder.
        QCOMPARE(readFile(zipPath), original);
        QVERIFY(!QFileInfo::exists(exePath));
        QVERIFY(temporaryLeftovers(path(u"work"_s)).isEmpty());
    }

    void zip64EndRecordsAreMovedToo()
    {
        // Skipped rather than failed when either tool is missing.
        if (!haveTool(u"python3"_s) || !haveTool(u"unzip"_s))
            QSKIP("python3 or unzip missing");
        // More than 65535 entries: the archive needs the ZIP64 end records.
        const QString zipPath = path(u"many.zip"_s);
        // Writes 66000 one-byte entries with Python's zipfile module, which then has to use ZIP64
        // end records.
        const Run made =
            run(u"python3"_s, {u"-c"_s,
                               u"import sys,zipfile\nz=zipfile.ZipFile(sys.argv[1],'w')\n"
                               "for i in range(66000): z.writestr('f%d.txt'%i, 'x')\nz.close()"_s,
                               zipPath});
        QCOMPARE(made.exitCode, 0);
        const QByteArray original = readFile(zipPath);
        ZipMaster zip;
        zip.setFileName(zipPath);
        QCOMPARE(zip.ConvertSFX(), 0);
        const QString exePath = path(u"many.exe"_s);
        // unzip checks that the end records still describe the archive correctly after the program
        // code is put in front.
        QCOMPARE(run(u"unzip"_s, {u"-tqq"_s, exePath}).exitCode, 0);
        zip.setFileName(exePath);
        // The engine reads all 66000 entries through the ZIP64 records, beyond the 65535 limit of
        // the plain count.
        QCOMPARE(zip.Count(), 66000);
        QCOMPARE(zip.ConvertZIP(), 0);
        QCOMPARE(readFile(zipPath), original);
    }

    void selfExtractingProgramIsMadeAgainInPlace()
    {
        const QString zipPath = makeZip();
        QVERIFY(!zipPath.isEmpty());
        ZipMaster zip;
        zip.setFileName(zipPath);
        zip.setSFXCaption(u"First"_s);
        QCOMPARE(zip.ConvertSFX(), 0);
        const QString exePath = path(u"work/arch.exe"_s);
        // The reader lives only inside the lambda, so it is gone before the same program is
        // rewritten below.
        const QStringList names = [&] {
            ZipMaster reader;
            reader.setFileName(exePath);
            return entryNames(reader);
        }();

        // Named as the result and without a ZIP beside it: new settings, same entries, no ZIP
        // made on the way and nothing removed.
        zip.setFileName(exePath);
        zip.setSFXCaption(u"Second"_s);
        zip.setSFXOptions(SfxOption::NoSuccessMessage);
        QCOMPARE(zip.ConvertSFX(), 0);
        QVERIFY(!QFileInfo::exists(zipPath));
        QVERIFY(QFileInfo(exePath).isExecutable());
        const auto settings = SfxFormat::readSettings(exePath);
        QVERIFY(settings.isOk());
        QCOMPARE(settings->caption, u"Second"_s);
        // The options value read back must equal exactly what was set.
        QCOMPARE(settings->options, SfxOption::NoSuccessMessage);
        ZipMaster reader;
        reader.setFileName(exePath);
        QCOMPARE(entryNames(reader), names);
        QCOMPARE(reader.Test(), 0);
        QCOMPARE(reader.SuccessCnt(), names.size());
        QVERIFY(temporaryLeftovers(path(u"work"_s)).isEmpty());

        // A plain ZIP under the program's name is not made into one in place.
        QVERIFY(QFile::rename(makeZip(), path(u"work/plain.exe"_s)));
        const QByteArray plain = readFile(path(u"work/plain.exe"_s));
        zip.setFileName(path(u"work/plain.exe"_s));
        // Without program code in front the file is not converted in place; BadArchive is returned
        // and the bytes stay as they were.
        QCOMPARE(zip.ConvertSFX(), ZipCode::BadArchive);
        QCOMPARE(readFile(path(u"work/plain.exe"_s)), plain);
    }

    void missingStubKeepsTheZip()
    {
        const QString zipPath = makeZip();
        const QByteArray original = readFile(zipPath);
        ZipMaster zip;
        EventLog log;
        log.attach(zip);
        zip.setFileName(zipPath);
        // A stub file that does not exist makes the conversion fail before anything is written.
        zip.setSFXPath(u"NoSuchStub.bin"_s);
        QCOMPARE(zip.ConvertSFX(), ZipCode::StubMissing);
        // The event log must record exactly one StubMissing event, with no other codes.
        QCOMPARE(log.codes(), QList<int>{ZipCode::StubMissing});
        QCOMPARE(readFile(zipPath), original);
        QVERIFY(!QFileInfo::exists(path(u"work/arch.exe"_s)));
        // a plain ZIP is not a self-extracting program
        QCOMPARE(zip.ConvertZIP(), ZipCode::BadArchive); // no arch.exe
    }

    // One row per console run; the test checks exit code, transcript order and which folder
    // received the files.
    void runInConsole_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<unsigned>("options");
        QTest::addColumn<int>("overwrite");
        // "<out>" is replaced by the test's out folder; "><" is passed unchanged and, per the
        // "temporary folder" row, sends files to TMPDIR.
        QTest::addColumn<QString>("defaultDir"); // "<out>" or "><"
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("extractedInto");  // "", "out" or "tmp"
        QTest::addColumn<QStringList>("transcript"); // lines expected, in order ("~x": no line contains x)

        // Prefix of the closing message when all three files are extracted; the folder that
        // follows differs per run.
        const QString success = u"ask|information|OK|3 file(s) extracted to "_s;
        QTest::newRow("default folder") << QString() << 0u << 0 << u"<out>"_s << QString() << u"setup.exe"_s
                                        << QString() << 0 << u"out"_s << QStringList{success};
        QTest::newRow("temporary folder") << QString() << 0u << 0 << u"><"_s << QString() << u"setup.exe"_s
                                          << QString() << 0 << u"tmp"_s << QStringList{success};
        // A leading character 1 makes the message an OK/Cancel question; Cancel ends with exit
        // code 2 and nothing extracted.
        QTest::newRow("OK and Cancel, cancelled")
            << QChar(1) + u"Hello"_s << 0u << 0 << u"<out>"_s << QString() << u"setup.exe"_s << u"Cancel"_s
            << 2 << QString() << QStringList{u"ask|confirmation|OK+Cancel|Hello|Cancel"_s, u"~extracted"_s};
        // A leading character 2 makes it a Yes/No question; Yes goes on to extract.
        QTest::newRow("Yes and No, accepted")
            << QChar(2) + u"Install ?"_s << 0u << 0 << u"<out>"_s << QString() << u"setup.exe"_s << u"Yes"_s
            << 0 << u"out"_s << QStringList{u"ask|confirmation|Yes+No|Install ?|Yes"_s, success};
        // A message without a leading marker is only shown with OK before extraction.
        QTest::newRow("plain message")
            << u"Read me"_s << 0u << 0 << u"<out>"_s << QString() << u"setup.exe"_s << u"OK"_s << 0
            << u"out"_s << QStringList{u"ask|information|OK|Read me|OK"_s, success};
        QTest::newRow("no success message")
            << QString() << unsigned(SfxOption::NoSuccessMessage) << 0 << u"<out>"_s << QString()
            << u"setup.exe"_s << QString() << 0 << u"out"_s << QStringList{u"~extracted"_s};
        // With AutoRunWithBang and a program name starting with "!", the message is never shown
        // and extraction starts at once.
        QTest::newRow("immediate when named with !")
            << QChar(1) + u"Hello"_s << unsigned(SfxOption::AutoRunWithBang) << 0 << u"<out>"_s << QString()
            << u"!setup.exe"_s << QString() << 0 << u"out"_s << QStringList{u"~Hello"_s, success};
        // Both the option and the "!" name are needed; either one alone still shows the question.
        QTest::newRow("! without the option still asks")
            << QChar(1) + u"Hello"_s << 0u << 0 << u"<out>"_s << QString() << u"!setup.exe"_s << u"OK"_s << 0
            << u"out"_s << QStringList{u"ask|confirmation|OK+Cancel|Hello|OK"_s, success};
        QTest::newRow("option 2 needs the ! name")
            << QChar(1) + u"Hello"_s << unsigned(SfxOption::AutoRunWithBang) << 0 << u"<out>"_s << QString()
            << u"setup.exe"_s << u"Cancel"_s << 2 << QString()
            << QStringList{u"ask|confirmation|OK+Cancel|Hello|Cancel"_s};
        // The command is written in upper case, while the stored name is Data/run.sh; the answers
        // are OK for the closing message, then Yes to run it.
        QTest::newRow("command confirmed")
            << QString() << unsigned(SfxOption::ConfirmCommandLine) << 0 << u"<out>"_s << u"><DATA\\RUN.SH"_s
            << u"setup.exe"_s << u"OK\nYes"_s << 0 << u"out"_s
            << QStringList{success, u"ask|confirmation|Yes+No|Run "_s, u"act|start|"_s};
        // Refusing the command still ends with exit code 0, and nothing is started.
        QTest::newRow("command refused")
            << QString() << unsigned(SfxOption::ConfirmCommandLine) << 0 << u"<out>"_s << u"><Data\\run.sh"_s
            << u"setup.exe"_s << u"OK\nNo"_s << 0 << u"out"_s
            << QStringList{u"ask|confirmation|Yes+No|Run "_s, u"~act|start"_s};
        // Without ConfirmCommandLine the command starts with no question; NoSuccessMessage removes
        // the closing message, so the script stays empty.
        QTest::newRow("command without confirmation")
            << QString() << unsigned(SfxOption::NoSuccessMessage) << 0 << u"<out>"_s << u"><Data\\run.sh"_s
            << u"setup.exe"_s << QString() << 0 << u"out"_s << QStringList{u"act|start|"_s};
        // a.txt already holds "mine" in out; answering No keeps it, so only 2 of the 3 files are
        // reported extracted.
        QTest::newRow("overwrite question answered No")
            << QString() << 0u << int(SfxOverwriteMode::Confirm) << u"<out>"_s << QString() << u"setup.exe"_s
            << u"No\nOK"_s << 0 << u"out-kept"_s
            << QStringList{u"ask|confirmation|Yes+No+Cancel|The file "_s,
                           u"ask|information|OK|2 file(s) extracted to "_s};
        // Always together with NeverAskOverwrite replaces the existing a.txt without any "already
        // exists" question.
        QTest::newRow("overwrite without asking")
            << QString() << unsigned(SfxOption::NeverAskOverwrite) << int(SfxOverwriteMode::Always)
            << u"<out>"_s << QString() << u"setup.exe"_s << QString() << 0 << u"out"_s
            << QStringList{u"~already exists"_s, success};
    }

    void runInConsole()
    {
        QFETCH(QString, message);
        QFETCH(unsigned, options);
        QFETCH(int, overwrite);
        QFETCH(QString, defaultDir);
        QFETCH(QString, command);
        QFETCH(QString, program);
        QFETCH(QString, script);
        QFETCH(int, exitCode);
        QFETCH(QString, extractedInto);
        QFETCH(QStringList, transcript);

        const QString zipPath = makeZip();
        QVERIFY(!zipPath.isEmpty());
        const QString out = path(u"out"_s);
        const QString tmp = path(u"tmp"_s);
        QDir().mkpath(tmp);
        const bool keptCase = extractedInto == u"out-kept"_s;
        // The existing a.txt is created only for the two overwrite rows, so the other rows extract
        // into an empty folder.
        if (keptCase || overwrite == int(SfxOverwriteMode::Always))
            QVERIFY(writeFile(out + u"/Data/a.txt"_s, "mine"));
        ZipMaster zip;
        zip.setFileName(zipPath);
        zip.setSFXCaption(u"Restore"_s);
        zip.setSFXMessage(message);
        zip.setSFXOptions(options);
        zip.setSFXOverWriteMode(static_cast<SfxOverwriteMode>(overwrite));
        // Only "<out>" is a placeholder; any other value, such as "><", is stored as given.
        zip.setSFXDefaultDir(defaultDir == u"<out>"_s ? out : defaultDir);
        zip.setSFXCommandLine(command);
        QCOMPARE(zip.ConvertSFX(), 0);
        const QString exe = path(u"work/"_s) + program;
        // The program is renamed to the row's name, because a leading "!" changes its behaviour.
        QVERIFY(QFile::rename(path(u"work/arch.exe"_s), exe));

        // A trailing newline ends the last answer; an empty script becomes one blank line.
        QVERIFY(writeFile(path(u"script.txt"_s), script.toUtf8() + "\n"));
        test::ProgramEnvironment env;
        // TMPDIR points at the test's tmp folder, so the "><" destination can be found afterwards.
        env.script(path(u"script.txt"_s)).transcript(path(u"transcript.txt"_s)).set(u"TMPDIR"_s, tmp);
        env.unset(u"KESTRAVE_DRIVES"_s);
        const Run r = run(exe, {u"--console"_s}, path(u"work"_s), env);
        const QString lines = QString::fromUtf8(readFile(path(u"transcript.txt"_s)));
        // On a wrong exit code the message shows the transcript and the program's error output.
        QVERIFY2(r.exitCode == exitCode, qPrintable(lines + QString::fromUtf8(r.err)));

        // Expected lines must appear in order: each search starts after the previous match, e.g.
        // the success line must follow the question. "~" entries are checked against the whole
        // transcript.
        qsizetype from = 0;
        for (const QString& expected : transcript) {
            if (expected.startsWith(QLatin1Char('~'))) {
                QVERIFY2(!lines.contains(expected.mid(1)), qPrintable(lines));
                continue;
            }
            const qsizetype at = lines.indexOf(expected, from);
            QVERIFY2(at >= 0, qPrintable(u"missing: "_s + expected + u"\n"_s + lines));
            from = at + expected.size();
        }
        // Whatever case the command used, the start action must name the stored run.sh.
        if (lines.contains(u"act|start|"_s)) // the stored name, found whatever the command's case
            QVERIFY2(lines.contains(u"act|start|run.sh"_s), qPrintable(lines));

        const QString into = extractedInto == u"tmp"_s ? tmp : out;
        // An empty target means nothing may have been extracted into either folder.
        if (extractedInto.isEmpty()) {
            QVERIFY(!QFileInfo::exists(out + u"/Data/b.txt"_s));
            QVERIFY(!QFileInfo::exists(tmp + u"/Data/b.txt"_s));
        } else {
            QCOMPARE(readFile(into + u"/Data/b.txt"_s), textData(500, 2));
            // In the "out-kept" row a.txt must keep the "mine" written before the run.
            QCOMPARE(readFile(into + u"/Data/a.txt"_s), keptCase ? QByteArray("mine") : textData(30000, 1));
        }
    }

    // Exit codes: 0 after the right password, 1 when extraction fails with a wrong one, 2 when the
    // prompt is cancelled.
    void encryptedArchiveAsksForThePassword_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("right password") << u"text:pw1"_s << 0;
        QTest::newRow("wrong password") << u"text:nope"_s << 1;
        QTest::newRow("prompt cancelled") << u"cancel"_s << 2;
    }

    void encryptedArchiveAsksForThePassword()
    {
        QFETCH(QString, answer);
        QFETCH(int, exitCode);
        writeFile(path(u"src/secret.txt"_s), textData(4000, 5));
        ZipMaster zip;
        zip.setFileName(path(u"lock.zip"_s));
        zip.setPassword(u"pw1"_s);
        // Every added entry is encrypted with the password pw1.
        zip.setAddOptions(ZipMaster::AddEncrypt);
        zip.setFSpecArgs({path(u"src/secret.txt"_s)});
        QCOMPARE(zip.Add(), 0);
        zip.setSFXDefaultDir(path(u"out"_s));
        zip.setSFXOptions(SfxOption::NoSuccessMessage);
        // lock.exe is made beside lock.zip in the temporary folder, with out as the default folder
        // and no closing message.
        QCOMPARE(zip.ConvertSFX(), 0);

        // The first line answers the password prompt; the "OK" answers the error box that a wrong
        // password brings.
        QVERIFY(writeFile(path(u"script.txt"_s), answer.toUtf8() + "\nOK\n"));
        const auto env =
            test::ProgramEnvironment().script(path(u"script.txt"_s)).transcript(path(u"transcript.txt"_s));
        const Run r = run(path(u"lock.exe"_s), {u"--console"_s}, m_dir->path(), env);
        const QByteArray transcript = readFile(path(u"transcript.txt"_s));
        QVERIFY2(r.exitCode == exitCode, transcript.constData());
        // The password is the first question, before any extraction.
        QVERIFY(transcript.startsWith("ask|password|"));
        if (exitCode == 0)
            QCOMPARE(readFile(path(u"out/secret.txt"_s)), textData(4000, 5));
        else
            QVERIFY(!QFileInfo::exists(path(u"out/secret.txt"_s)));
        // A wrong password reaches extraction, which then reports 0 of 1 files.
        if (exitCode == 1)
            QVERIFY2(transcript.contains("ask|error|OK|0 of 1 file(s) extracted"), transcript.constData());
    }

    void programWithoutArchiveFails()
    {
        // The bare stub, with no archive appended, is run directly from the build output.
        const QString stub = test::programPath(u"ZipSFX.bin"_s);
        const auto env = test::ProgramEnvironment().transcript(path(u"t.txt"_s));
        const Run r = run(stub, {u"--console"_s}, m_dir->path(), env);
        // With nothing to extract the stub exits with code 1 and says so in the transcript.
        QCOMPARE(r.exitCode, 1);
        QVERIFY(readFile(path(u"t.txt"_s)).contains("holds no archive"));
    }
};

QTEST_GUILESS_MAIN(TestSfx)
#include "tst_sfx.moc"
