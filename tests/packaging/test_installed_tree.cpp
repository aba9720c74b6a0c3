// The installed tree, made with the real install rules into a temporary root (DESTDIR): what it
// holds, its desktop entries and metadata as the validators see them, and the installed kestrave
// run by a user: it finds the self-extractor under the prefix and keeps the user's settings, log
// and work folder in the user's data folder, never beside the programs, even when it could write
// there.
#include "IniFile.h"

#include "support/Files.h"
#include "support/Programs.h"
#include "support/TranscriptLines.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace ksv::test;

class TestInstalledTree : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void holdsEveryPart_data();
    void holdsEveryPart();
    void programsAndHelpers();
    void validatorsAcceptTheEntriesAndMetadata();
    void installedKestraveRunsAsAUser();

private:
    // The native path of an installed file: root + prefix + relative.
    QString installed(const QString& relative) const
    {
        return m_root.path() + QStringLiteral(KSV_INSTALL_PREFIX) + u'/' + relative;
    }
    QTemporaryDir m_root;
};

void TestInstalledTree::initTestCase()
{
    QVERIFY(m_root.isValid());
    QProcess install;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"DESTDIR"_s, m_root.path());
    install.setProcessEnvironment(env);
    install.start(u"cmake"_s, {u"--install"_s, qEnvironmentVariable("KSV_BUILD_DIR")});
    QVERIFY(install.waitForFinished(120000));
    QVERIFY2(install.exitCode() == 0, install.readAllStandardError().constData());
}

void TestInstalledTree::holdsEveryPart_data()
{
    QTest::addColumn<QString>("file");
    for (const char* file :
         {"share/kestrave/sonar.wav", "share/kestrave/ZipIdle.png", "share/kestrave/help/index.html",
          "share/kestrave/help/99.html", "share/icons/hicolor/16x16/apps/kestrave.png",
          "share/icons/hicolor/48x48/apps/kestrave.png", "share/icons/hicolor/256x256/apps/kestrave.png",
          "share/icons/hicolor/scalable/apps/kestrave.svg", "share/applications/kestrave.desktop",
          "share/mime/packages/kestrave-query.xml", "share/metainfo/example.kestrave.Kestrave.metainfo.xml",
          "share/man/man1/kestrave.1.gz", "share/man/man1/ksvtool.1.gz", "share/doc/kestrave/copyright",
          "share/doc/kestrave/changelog.gz"})
        QTest::newRow(file) << QString::fromLatin1(file);
}

void TestInstalledTree::holdsEveryPart()
{
    QFETCH(QString, file);
    QVERIFY2(QFileInfo(installed(file)).isFile(), qPrintable(installed(file)));
}

void TestInstalledTree::programsAndHelpers()
{
    // Every program built is installed, executable, beside the others; the helpers are not
    // among the commands.
    const QStringList built =
        QDir(qEnvironmentVariable("KSV_BIN_DIR")).entryList(QDir::Files | QDir::Executable);
    for (const char* program :
         {"kestrave", "ksvtool", "ksv_admin", "configksv", "ksv_pro", "ksv_expl", "ksv_run"}) {
        const QString name = QString::fromLatin1(program);
        if (!built.contains(name))
            continue;
        QVERIFY2(QFileInfo(installed(u"bin/"_s + name)).isExecutable(), program);
        // Each command has its manual page (a Debian package must have them).
        QVERIFY2(QFileInfo(installed(u"share/man/man1/"_s + name + u".1.gz"_s)).isFile(), program);
    }
    for (const char* helper : {"ZipSFX.bin", "SETUP.EXE"}) {
        QVERIFY2(QFileInfo(installed(u"libexec/kestrave/"_s + QLatin1String(helper))).isExecutable(), helper);
        QVERIFY(!QFileInfo::exists(installed(u"bin/"_s + QLatin1String(helper))));
    }
    // The manual page of ksvtool lists every command family of the tool.
    const ProgramRun help = runProgram(installed(u"bin/ksvtool"_s), {u"--help"_s});
    QCOMPARE(help.exitCode, 0);
    QProcess unzip;
    unzip.start(u"gzip"_s, {u"-dc"_s, installed(u"share/man/man1/ksvtool.1.gz"_s)});
    QVERIFY(unzip.waitForFinished());
    const QString page = QString::fromUtf8(unzip.readAllStandardOutput());
    QVERIFY(page.startsWith(u".TH KSVTOOL 1"_s));
    for (const QString& line : help.outText().split(u'\n')) {
        if (line.startsWith(u"ksvtool "_s)) {
            const QString command = line.section(u' ', 0, 2);
            QVERIFY2(page.contains(QString(command).replace(u"-"_s, u"\\-"_s)), qPrintable(command));
        }
    }
}

void TestInstalledTree::validatorsAcceptTheEntriesAndMetadata()
{
    const QString desktopValidate = QStandardPaths::findExecutable(u"desktop-file-validate"_s);
    const QString appstream = QStandardPaths::findExecutable(u"appstreamcli"_s);
    if (desktopValidate.isEmpty() || appstream.isEmpty())
        QSKIP("desktop-file-validate or appstreamcli is not installed (scripts/lib.sh installs them)");
    QStringList entries;
    const QStringList folders{installed(u"share/applications"_s),
                              m_root.path() + QStringLiteral(KSV_INSTALL_SYSCONFDIR "/xdg/autostart")};
    for (const QString& folder : folders) {
        for (const QString& name : QDir(folder).entryList({u"*.desktop"_s}, QDir::Files))
            entries.append(folder + u'/' + name);
    }
    QVERIFY(!entries.isEmpty());
    const ProgramRun desktop = runProgram(desktopValidate, entries);
    QVERIFY2(desktop.exitCode == 0 && desktop.out.isEmpty(),
             QByteArray(desktop.out + desktop.err).constData());
    const ProgramRun metadata =
        runProgram(appstream, {u"validate"_s, u"--no-net"_s,
                               installed(u"share/metainfo/example.kestrave.Kestrave.metainfo.xml"_s)});
    QVERIFY2(metadata.exitCode == 0, QByteArray(metadata.out + metadata.err).constData());

    // Every Exec of a menu entry names an installed program.
    for (const QString& entry : entries) {
        const QString program =
            ksv::IniFile(entry).readString(u"Desktop Entry"_s, u"Exec"_s).section(u' ', 0, 0);
        QVERIFY2(QFileInfo(installed(u"bin/"_s + program)).isExecutable(), qPrintable(entry));
    }
}

void TestInstalledTree::installedKestraveRunsAsAUser()
{
    // A user whose home has data, a query file asking for a self-extracting archive, and
    // settings that make the run short.
    QTemporaryDir home;
    writeText(home.filePath(u"Docs/a.txt"_s), u"alpha"_s);
    writeText(home.filePath(u"Docs/Sub/b.txt"_s), u"beta"_s);
    QVERIFY(QDir(home.path()).mkdir(u"Backups"_s));
    writeText(
        home.filePath(u"Jobs/daily.ksv"_s),
        u"[divers]\r\narch=Daily\r\ndest=C:\\Backups\r\nsfx=1\r\nupdate=0\r\neject=0\r\n[add]\r\n1=C:\\Docs\\*.*<>11\r\n"_s);
    const QString dataFolder = home.filePath(u".local/share/kestrave"_s);
    writeText(dataFolder + u"/kestrave.ini"_s, u"[general]\r\ntimeoutsec=1\r\nwav=0\r\n"_s);
    writeText(home.filePath(u"drives.ini"_s), u"[C]\nroot="_s + home.path() + u"\ntype=fixed\n"_s);
    const QStringList binBefore = folderEntries(installed(u"bin"_s));

    // The installed folder is writable here (it is the test's own): the program still keeps
    // the user's files in the user's data folder.
    QVERIFY(QFileInfo(installed(u"bin"_s)).isWritable());
    const ProgramRun run = runProgram(installed(u"bin/kestrave"_s), {home.filePath(u"Jobs/daily.ksv"_s)},
                                      ProgramEnvironment()
                                          .unset(u"KESTRAVE_HOME"_s)
                                          .set(u"HOME"_s, home.path())
                                          .set(u"XDG_DATA_HOME"_s, home.filePath(u".local/share"_s))
                                          .drives(home.filePath(u"drives.ini"_s))
                                          .transcript(home.filePath(u"transcript.txt"_s))
                                          .now(u"2026-03-09T10:00:00"_s)
                                          .unattended());
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(QFileInfo(home.filePath(u"Backups/0903Daily.exe"_s)).size() > 0,
             qPrintable(readText(dataFolder + u"/kestrave.log"_s)));
    QVERIFY(
        questionsIn(transcriptLines(home.filePath(u"transcript.txt"_s))).filter(u"ask|error"_s).isEmpty());
    QVERIFY(readText(dataFolder + u"/kestrave.log"_s).contains(u" ---> OK "_s));
    QVERIFY(QFileInfo(dataFolder + u"/Sas_Zip"_s).isDir());
    QCOMPARE(folderEntries(installed(u"bin"_s)), binBefore);
    QVERIFY(!QFileInfo::exists(installed(u"bin/kestrave.ini"_s)));
    QVERIFY(!QFileInfo::exists(installed(u"bin/Sas_Zip"_s)));
}

QTEST_GUILESS_MAIN(TestInstalledTree)
#include "test_installed_tree.moc"
