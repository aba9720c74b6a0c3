// End-to-end tests of the restore program shipped as "SETUP.EXE": the real executable is copied
// into a folder holding the pieces of a cut file and run there, alone, with scripted answers.
#include "TBackupFile.h"

#include "DriveServices_simulated.h"
#include "Drives.h"
#include "support/DriveTable.h"
#include "support/Files.h"
#include "support/Programs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace ksv;

namespace {

using test::readFileOrMissing;
using test::writeFile;

} // namespace

// init runs before every test slot, so each test gets a fresh folder holding three new pieces and
// its own copy of SETUP.EXE that it may damage or remove.
class TestSetupProgram : public QObject
{
    Q_OBJECT

private:
    // Held by pointer so init can replace the whole folder for each test; the previous folder is
    // deleted when the pointer is reset.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Content of the original file, compared byte for byte with whatever the program restores.
    QByteArray m_data;

    QString path(const QString& rel) const { return m_dir->path() + QLatin1Char('/') + rel; }

    // Cuts a file stored as "c:\src\Archive.exe" into three pieces in the folder "disk".
    void cutIntoPieces()
    {
        // 250000 random bytes with no compression and a 100000-byte limit per piece give three
        // pieces: 001, 002 and 003.
        m_data = test::randomBytes(250000, 5);
        QVERIFY(writeFile(path(QStringLiteral("c/src/Archive.exe")), m_data));
        const QString drives = path(QStringLiteral("drives.ini"));
        QVERIFY(test::DriveTable().fixed(u'C', path(QStringLiteral("c"))).write(drives));
        // Simulated drive services read the test's drive table, so the stored name
        // C:\src\Archive.exe resolves into the temporary folder.
        installDriveServices(new SimulatedDriveServices(drives));
        TBackupFile engine;
        engine.setCompressionLevel(TCompressionLevel::clNone);
        engine.setMaxSize(100000);
        // Answers every request for the next disk with Continue, so the backup writes all pieces
        // into one folder without asking.
        engine.setOnNeedDisk([](TBackupFile*, quint16, bool& Continue) { Continue = true; });
        QVERIFY(QDir().mkpath(path(QStringLiteral("disk"))));
        QVERIFY(engine.Backup({QStringLiteral("C:\\src\\Archive.exe")},
                              path(QStringLiteral("disk/archive.001"))));
        // The third piece exists only if the cut produced at least three pieces.
        QVERIFY(QFileInfo::exists(path(QStringLiteral("disk/archive.003"))));
    }

    // Runs the copy of SETUP.EXE in folder "disk"; returns the exit code.
    int runSetup(const QStringList& arguments, const QString& workingFolder, const QStringList& script,
                 bool unattended, QString* transcript)
    {
        // The copy beside the pieces is run, not the shipped program, so it finds archive.001 in
        // its own folder.
        const QString program = path(QStringLiteral("disk/SETUP.EXE"));
        test::ProgramEnvironment env;
        // The child must not see the test's drive table or home setting, so it works on the real
        // file system.
        env.unset(QStringLiteral("KESTRAVE_DRIVES")).unset(QStringLiteral("KESTRAVE_HOME"));
        const QString scriptFile = path(QStringLiteral("script.txt"));
        const QString transcriptFile = path(QStringLiteral("transcript.txt"));
        // Removes the previous run's transcript so a run that writes none reads as missing, not as
        // stale text.
        QFile::remove(transcriptFile);
        // Script lines are joined with newlines, one answer per question; with no script the
        // variable is removed so no answers are supplied.
        if (!script.isEmpty()) {
            writeFile(scriptFile, script.join(QLatin1Char('\n')).toUtf8());
            env.script(scriptFile);
        } else {
            env.unset(QStringLiteral("KESTRAVE_SCRIPT"));
        }
        // Every run writes a transcript of the questions asked and answers given; the tests check
        // it, since nobody watches a window.
        env.unattended(unattended).transcript(transcriptFile);
        // Standard input is closed at once: nobody types at the console.
        const test::ProgramRun run =
            test::runProgram(program, arguments, env, test::RunOptions().in(workingFolder).timeout(60000));
        // -100 for a timeout and -200 for a crash cannot be mistaken for the program's own exit
        // codes 0, 1 or 2.
        if (run.timedOut)
            return -100;
        *transcript = QString::fromUtf8(readFileOrMissing(transcriptFile));
        return run.status == QProcess::NormalExit ? run.exitCode : -200;
    }

private slots:
    void init()
    {
        // A new temporary folder per test; the previous one is removed as the unique_ptr replaces
        // it.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        const QString shipped = test::programPath(QStringLiteral("SETUP.EXE"));
        // On failure the message shows where the shipped program was looked for.
        QVERIFY2(QFileInfo(shipped).isFile(), qPrintable(shipped));
        cutIntoPieces();
        QVERIFY(QFile::copy(shipped, path(QStringLiteral("disk/SETUP.EXE"))));
        // The copy is made executable for its owner so runProgram can start it.
        QFile::setPermissions(path(QStringLiteral("disk/SETUP.EXE")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    void restores_data()
    {
        // "%1" in the arguments and the script stands for the absolute path of the expected
        // destination, filled in by restores().
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("workingFolder"); // relative to the temporary folder
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<bool>("unattended");
        QTest::addColumn<QString>("restoredIn");
        // No arguments: the program proposes its own folder; the first OK accepts the folder, and
        // the second answers the closing message.
        QTest::newRow("its own folder, proposed and confirmed")
            << QStringList() << "disk" << QStringList{QStringLiteral("OK"), QStringLiteral("OK")} << false
            << "disk";
        // Started with --console from another folder, the proposed destination is the current
        // folder, not the folder holding the pieces.
        QTest::newRow("the current folder when started elsewhere")
            << QStringList{QStringLiteral("--console")} << "elsewhere" << QStringList{QStringLiteral("OK")}
            << false << "elsewhere";
        // The answer "text:" types the destination; "typed/deeper" does not exist beforehand, so
        // the program must create it.
        QTest::newRow("a typed folder, created")
            << QStringList() << "disk" << QStringList{QStringLiteral("text:%1")} << false << "typed/deeper";
        // --dest names the destination directly; unattended with no script, the run must still
        // succeed with no question asked.
        QTest::newRow("--dest without any question, unattended")
            << QStringList{QStringLiteral("--dest"), QStringLiteral("%1")} << "disk" << QStringList() << true
            << "given";
    }
    void restores()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, workingFolder);
        QFETCH(QStringList, script);
        QFETCH(bool, unattended);
        QFETCH(QString, restoredIn);
        const QString target = path(restoredIn);
        // Replaces the placeholder with the absolute destination, e.g. "text:%1" becomes
        // "text:<temp>/typed/deeper".
        for (QString& a : arguments)
            a.replace(QStringLiteral("%1"), target);
        for (QString& s : script)
            s.replace(QStringLiteral("%1"), target);
        // The working folder must exist before the program starts in it; "elsewhere" is not
        // created by init.
        QVERIFY(QDir().mkpath(path(workingFolder)));
        QString transcript;
        QCOMPARE(runSetup(arguments, path(workingFolder), script, unattended, &transcript), 0);
        QCOMPARE(readFileOrMissing(target + QStringLiteral("/Archive.exe")),
                 m_data); // the stored name keeps its case
        QVERIFY2(transcript.contains(QStringLiteral("is restored.")), qPrintable(transcript));
        QVERIFY2(!transcript.contains(QStringLiteral("insert disk")),
                 qPrintable(transcript)); // all pieces beside it
        // Without --dest the destination question is asked, naming the first piece in lower case
        // as it is stored on disk.
        if (!arguments.contains(QStringLiteral("--dest")))
            QVERIFY(transcript.contains(QStringLiteral("Restore \"archive.001\" into the folder:")));
    }

    // Help and bad arguments end the program before it looks for a piece or asks anything.
    void arguments_data()
    {
        // Exit code 0 for help and 2 for every usage error.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("help") << QStringList{QStringLiteral("--help")} << 0;
        // "--dst" is a misspelling that must be rejected rather than taken as an abbreviation of
        // --dest.
        QTest::newRow("unknown option") << QStringList{QStringLiteral("--dst"), QStringLiteral("out")} << 2;
        QTest::newRow("destination without its value") << QStringList{QStringLiteral("--dest")} << 2;
        QTest::newRow("two first pieces")
            << QStringList{QStringLiteral("archive.001"), QStringLiteral("other.001")} << 2;
    }
    void arguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QString transcript;
        QCOMPARE(runSetup(arguments, path(QStringLiteral("disk")), {}, true, &transcript), exitCode);
        QVERIFY2(!transcript.contains(QStringLiteral("ask|")), qPrintable(transcript)); // nothing asked
        // No argument case may restore anything beside the pieces.
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("disk/Archive.exe"))));
    }

    // A piece missing beside the first one is asked for; nobody brings it, so the program stops
    // with a failure; the file it could not finish is not left behind.
    void missingPieceIsAskedForAndStops()
    {
        // Removing the middle piece makes the restore stop when it needs disk 2.
        QVERIFY(QFile::remove(path(QStringLiteral("disk/archive.002"))));
        QString transcript;
        QCOMPARE(runSetup({QStringLiteral("--dest"), path(QStringLiteral("out"))},
                          path(QStringLiteral("disk")), {}, true, &transcript),
                 1);
        // Transcript lines read "ask|kind|buttons|message|answer"; unattended with no script, the
        // disk prompt is recorded as answered Cancel.
        QVERIFY2(transcript.contains(QStringLiteral(
                     "ask|information|OK+Cancel|Please insert disk 2 and click OK to continue.|Cancel")),
                 qPrintable(transcript));
        QVERIFY(transcript.contains(QStringLiteral("The restoration was stopped")));
        // Files and hidden files are both listed, so neither the unfinished Archive.exe nor a
        // hidden temporary file may remain in the destination.
        QCOMPARE(QDir(path(QStringLiteral("out"))).entryList(QDir::Files | QDir::Hidden), QStringList{});
    }

    void nothingToRestore_data()
    {
        // Both rows end with exit code 2: either nothing is found to restore, or the user declines
        // to choose a destination.
        QTest::addColumn<bool>("removePieces");
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no first piece") << true << QStringList() << "No first part (*.001)";
        QTest::newRow("destination question cancelled")
            << false << QStringList{QStringLiteral("cancel")} << "Restore \"archive.001\" into the folder:";
    }
    void nothingToRestore()
    {
        QFETCH(bool, removePieces);
        QFETCH(QStringList, script);
        QFETCH(QString, expected);
        if (removePieces) {
            // Every piece is removed, so the folder holds no *.001 file at all.
            for (const char* name : {"archive.001", "archive.002", "archive.003"})
                QVERIFY(QFile::remove(path(QStringLiteral("disk/") + QLatin1String(name))));
        }
        QString transcript;
        // Run unattended with no arguments, so the program looks in its own folder and asks for a
        // destination.
        QCOMPARE(runSetup({}, path(QStringLiteral("disk")), script, true, &transcript), 2);
        QVERIFY2(transcript.contains(expected), qPrintable(transcript));
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("disk/Archive.exe"))));
    }

    void damagedFirstPieceFails()
    {
        // A first piece that exists but is not a container gets past the search for pieces and
        // fails while being read.
        QVERIFY(writeFile(path(QStringLiteral("disk/archive.001")), QByteArray("not a container")));
        QString transcript;
        QCOMPARE(runSetup({QStringLiteral("--dest"), path(QStringLiteral("out"))},
                          path(QStringLiteral("disk")), {}, true, &transcript),
                 1);
        // The failure is shown as an error box with only OK, and the run ends with exit code 1.
        QVERIFY2(transcript.contains(QStringLiteral("ask|error|OK|The restoration failed: ")),
                 qPrintable(transcript));
    }
};

QTEST_GUILESS_MAIN(TestSetupProgram)
#include "test_setup_program.moc"
