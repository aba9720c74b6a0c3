// Query files registered with the desktop: the MIME package, the two desktop entries, the default
// application, the registry values, files rewritten only when they change, the database tools
// started only then, and the files checked by the desktop's own tools where they are installed.
#include "DesktopRegistration.h"
#include "PlatformEnvironment.h"
#include "RegistryStore.h"
#include "support/Files.h"
#include "support/Programs.h"
#include "support/TranscriptLines.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace ksv;
using namespace ksv::test;

namespace {

// Both program paths contain a space, so the tests can check the quoting: the desktop entries wrap
// the path in double quotes and follow it with %f, and the registry commands quote both the path
// and "%1".
const DesktopRegistration::Programs kPrograms{u"/opt/kestrave dir/kestrave"_s,
                                              u"/opt/kestrave dir/ksv_pro"_s};

} // namespace

// Each test starts from an empty temporary home. The XDG data and config folders and the
// transcript file all point into that home, so registration writes nothing outside it and each
// test sees only its own files.
class TestDesktopRegistration : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void registersEverything();
    void secondStartChangesNothing();
    void userChoiceOfDefaultStays();
    void desktopToolsAcceptTheFiles();

private:
    // Path below the XDG data folder set in init. For example, data("mime") is <home>/data/mime,
    // the folder the MIME package and its database live in.
    QString data(const QString& relative) const { return m_home->filePath(u"data/"_s + relative); }
    QStringList transcript() const;

    // Replaced in every init. When the unique_ptr drops a QTemporaryDir, the previous test's
    // folder is removed with it.
    std::unique_ptr<QTemporaryDir> m_home;
};

void TestDesktopRegistration::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    // QStandardPaths resolves the XDG variables on Linux, so they must be set before any
    // registration call. The transcript variable sends the record of started tools to a file in
    // the same home.
    setEnv("XDG_DATA_HOME", m_home->filePath(u"data"_s));
    setEnv("XDG_CONFIG_HOME", m_home->filePath(u"config"_s));
    setEnv("KESTRAVE_TRANSCRIPT", m_home->filePath(u"transcript.txt"_s));
}

QStringList TestDesktopRegistration::transcript() const
{
    return transcriptLines(m_home->filePath(u"transcript.txt"_s));
}

void TestDesktopRegistration::registersEverything()
{
    // A first registration in a fresh home: nothing fails, the registry store is written, and four
    // files are reported as written.
    const auto outcome = DesktopRegistration::registerQueryFiles(kPrograms);
    QVERIFY(outcome.failed.isEmpty());
    QVERIFY(outcome.registryWritten);
    QCOMPARE(outcome.written.size(), 4);

    const QByteArray mime = readFile(data(u"mime/packages/kestrave-query.xml"_s));
    QVERIFY(mime.contains("<mime-type type=\"application/x-kestrave-query\">"));
    QVERIFY(mime.contains("<comment>KESTRAVE Backup file</comment>"));
    QVERIFY(mime.contains("<glob pattern=\"*.ksv\"/>"));

    const QByteArray open = readFile(data(u"applications/kestrave-open-query.desktop"_s));
    // QVERIFY2 prints the whole entry on failure, so a mismatched Exec line can be read in the
    // test log.
    QVERIFY2(open.contains("\nExec=\"/opt/kestrave dir/kestrave\" %f\n"), open.constData());
    QVERIFY(open.contains("\nMimeType=application/x-kestrave-query;\n"));
    const QByteArray editor = readFile(data(u"applications/kestrave-ksv_pro.desktop"_s));
    QVERIFY(editor.contains("\nExec=\"/opt/kestrave dir/ksv_pro\" %f\n"));
    QVERIFY(editor.contains("\n[Desktop Action EditKsvFile]\nName=Edit KSV file\n"));

    const QByteArray defaults = readFile(m_home->filePath(u"config/mimeapps.list"_s));
    // The defaults file is matched with CRLF after its group header, while the desktop entries are
    // matched with LF line ends.
    QVERIFY(defaults.contains(
        "[Default Applications]\r\napplication/x-kestrave-query=kestrave-open-query.desktop;"));

    // The five registry values.
    QCOMPARE(RegistryStore::read(u".ksv"_s), u"ksvfile"_s);
    QCOMPARE(RegistryStore::read(u"ksvfile"_s), u"KESTRAVE Backup file"_s);
    QCOMPARE(RegistryStore::read(u"ksvfile\\SHELL\\open\\command"_s),
             u"\"/opt/kestrave dir/kestrave\" \"%1\""_s);
    QCOMPARE(RegistryStore::read(u"ksvfile\\SHELL\\Edit KSV file\\command"_s),
             u"\"/opt/kestrave dir/ksv_pro\" \"%1\""_s);
    // DefaultIcon only has to be present and non-empty; the test does not fix its value. value_or
    // turns a missing value into an empty string, so a missing value and an empty one both fail.
    QVERIFY(!RegistryStore::read(u"ksvfile\\DefaultIcon"_s).value_or(QString()).isEmpty());

    // The database tools are started (recorded on the simulated platform) when they exist.
    QStringList expected;
    // The expected transcript follows what is installed on the machine. With neither tool on PATH
    // it must be empty. With both, it holds two lines in this order: the MIME database, then the
    // desktop database.
    if (!QStandardPaths::findExecutable(u"update-mime-database"_s).isEmpty())
        expected << u"act|start|update-mime-database "_s + data(u"mime"_s);
    if (!QStandardPaths::findExecutable(u"update-desktop-database"_s).isEmpty())
        expected << u"act|start|update-desktop-database "_s + data(u"applications"_s);
    QCOMPARE(transcript(), expected);
}

void TestDesktopRegistration::secondStartChangesNothing()
{
    DesktopRegistration::registerQueryFiles(kPrograms);
    // The store's bytes are kept after the first run so the second run can be shown to leave them
    // unchanged. The transcript is removed so that only tools started by the second run would
    // appear.
    const QByteArray store = readFile(RegistryStore::filePath());
    QFile::remove(m_home->filePath(u"transcript.txt"_s));

    auto outcome = DesktopRegistration::registerQueryFiles(kPrograms);
    QVERIFY(outcome.written.isEmpty() && outcome.refreshed.isEmpty() && outcome.failed.isEmpty());
    QCOMPARE(readFile(RegistryStore::filePath()), store);
    QCOMPARE(transcript(), QStringList());

    // The programs moved: the entries and the verbs follow, the MIME package stays.
    const DesktopRegistration::Programs moved{u"/usr/bin/kestrave"_s, u"/usr/bin/ksv_pro"_s};
    // Only the program paths change. The two desktop entries are rewritten, in this order, and the
    // open command follows the new path. The MIME package holds no program path, so it is not
    // rewritten and its database tool is not started.
    outcome = DesktopRegistration::registerQueryFiles(moved);
    QCOMPARE(outcome.written, (QStringList{data(u"applications/kestrave-open-query.desktop"_s),
                                           data(u"applications/kestrave-ksv_pro.desktop"_s)}));
    QCOMPARE(RegistryStore::read(u"ksvfile\\SHELL\\open\\command"_s), u"\"/usr/bin/kestrave\" \"%1\""_s);
    for (const QString& line : transcript())
        QVERIFY2(!line.contains(u"update-mime-database"_s), qPrintable(line));
}

void TestDesktopRegistration::userChoiceOfDefaultStays()
{
    // A user's own default for the query type, with LF endings and an unrelated type. Registration
    // must leave this file byte for byte: it neither switches the default nor rewrites the line
    // ends.
    const QByteArray mine = "[Default Applications]\napplication/x-kestrave-query=my-editor.desktop;\n"
                            "text/plain=gedit.desktop;\n";
    QVERIFY(writeFile(m_home->filePath(u"config/mimeapps.list"_s), mine));
    DesktopRegistration::registerQueryFiles(kPrograms);
    QCOMPARE(readFile(m_home->filePath(u"config/mimeapps.list"_s)), mine);
}

void TestDesktopRegistration::desktopToolsAcceptTheFiles()
{
    DesktopRegistration::registerQueryFiles(kPrograms);
    const QString validate = QStandardPaths::findExecutable(u"desktop-file-validate"_s);
    const QString mimeDatabase = QStandardPaths::findExecutable(u"update-mime-database"_s);
    // QSKIP reports the test as skipped rather than failed on machines without these tools.
    if (validate.isEmpty() || mimeDatabase.isEmpty())
        QSKIP("desktop-file-utils or shared-mime-info is not installed");

    for (const QString& entry : {u"kestrave-open-query.desktop"_s, u"kestrave-ksv_pro.desktop"_s}) {
        QProcess p;
        p.start(validate, {data(u"applications/"_s + entry)});
        QVERIFY(p.waitForFinished());
        // Each entry must pass with exit code 0 and no output at all, so any warning
        // desktop-file-validate prints fails the check.
        QVERIFY2(p.exitCode() == 0 && p.readAllStandardOutput().isEmpty(), qPrintable(entry));
    }
    // The MIME database built from the package maps *.ksv to the type.
    QProcess p;
    p.start(mimeDatabase, {data(u"mime"_s)});
    QVERIFY(p.waitForFinished());
    QCOMPARE(p.exitCode(), 0);
    // globs2 is written by update-mime-database into the folder it builds. Its lines end in
    // type:pattern, so a substring match finds the mapping whatever comes before it.
    QVERIFY(readFile(data(u"mime/globs2"_s)).contains("application/x-kestrave-query:*.ksv"));
}

// Runs under a QCoreApplication; registration needs no window.
QTEST_GUILESS_MAIN(TestDesktopRegistration)
#include "test_desktop_registration.moc"
