// Registration and removal of the add-on's verbs: the registry values in the store of registry
// keys, the desktop's association of ZIP files and the file managers' actions, in a temporary
// XDG folder on the simulated platform.
#include "ExplTexts.h"
#include "FileManagerActions.h"
#include "RegistryStore.h"
#include "ShellAssociations.h"

#include "support/Files.h"
#include "support/Programs.h"
#include "support/Sandbox.h"
#include "support/TranscriptLines.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace ksv;
using namespace ksv::test;

namespace {

// A space in the program path makes each verb's quoting show in the stored values and scripts.
const QString Program = u"/opt/kestrave bin/ksv_expl"_s;

// Every file below a folder with its permissions and content, to compare two moments.
QStringList snapshot(const QString& folder)
{
    QStringList shot;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        shot << QDir(folder).relativeFilePath(path) + u" "_s +
                    QString::number(int(QFile::permissions(path)), 16) + u" "_s +
                    QString::fromUtf8(readFile(path).toHex());
    }
    shot.sort();
    return shot;
}

// A user's own Thunar actions file with two actions, one name using &amp;, so tests can check that
// registration appends to it and removal restores it byte for byte.
const QString UserUca = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                        "<actions>\n"
                        "<action>\n"
                        "\t<icon>utilities-terminal</icon>\n"
                        "\t<name>Open Terminal Here</name>\n"
                        "\t<submenu></submenu>\n"
                        "\t<unique-id>1700000000000000-1</unique-id>\n"
                        "\t<command>exo-open --working-directory %f --launch TerminalEmulator</command>\n"
                        "\t<description>Example for a custom action</description>\n"
                        "\t<range></range>\n"
                        "\t<patterns>*</patterns>\n"
                        "\t<startup-notify/>\n"
                        "\t<directories/>\n"
                        "</action>\n"
                        "<action>\n"
                        "\t<icon></icon>\n"
                        "\t<name>Mail &amp; archive</name>\n"
                        "\t<submenu></submenu>\n"
                        "\t<unique-id>1700000000000000-2</unique-id>\n"
                        "\t<command>mailer %F</command>\n"
                        "\t<description></description>\n"
                        "\t<range></range>\n"
                        "\t<patterns>*.zip</patterns>\n"
                        "\t<other-files/>\n"
                        "</action>\n"
                        "</actions>\n"_s;

} // namespace

class TestShellAssociations : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void registersTheValues();
    void secondStartAsksNothingAndChangesNothing();
    void anotherOwner_data();
    void anotherOwner();
    void removalTwiceTogglesKsv();
    void usersOwnActionsKept();
    void commandsKeepPrefixAndPath();
    void failedWriteStopsQuietly_data();
    void failedWriteStopsQuietly();

private:
    QString path(const QString& relative) const { return m_box->path(relative); }
    QString config() const { return path(u"config"_s); }
    QString data() const { return path(u"data"_s); }
    QString value(const QString& key) const { return RegistryStore::read(key).value_or(u"<none>"_s); }

    std::unique_ptr<Sandbox> m_box;
};

void TestShellAssociations::init()
{
    m_box = std::make_unique<Sandbox>();
    QVERIFY(m_box->isValid());
    // Nothing of the machine's own desktop answers.
    setEnv("XDG_CONFIG_HOME", config());
    setEnv("XDG_CONFIG_DIRS", path(u"etc-xdg"_s));
    setEnv("XDG_DATA_HOME", data());
    setEnv("XDG_DATA_DIRS", path(u"share"_s));
    // An empty desktop name, so no desktop-specific behaviour comes into play.
    setEnv("XDG_CURRENT_DESKTOP", QString());
    setEnv("KESTRAVE_HOME", path(u"home"_s));
    m_box->useTranscript();
    // An empty script of answers: with no other owner of ZIP files, registration is expected to
    // ask nothing.
    m_box->useScript({});
}

void TestShellAssociations::cleanup()
{
    m_box.reset();
}

void TestShellAssociations::registersTheValues()
{
    QVERIFY(ShellAssociations::registerVerbs(Program));
    QCOMPARE(questionsIn(m_box->transcript()), QStringList());
    // The values of the system's table, its quoting included: only the folder verb quotes the
    // program path.
    QCOMPARE(value(u"Folder\\shell\\Files To &Zip\\command"_s), u"\"/opt/kestrave bin/ksv_expl\" -#\"%1\""_s);
    QCOMPARE(value(u"exefile\\shell\\Exe To &Zip\\command"_s), u"/opt/kestrave bin/ksv_expl -&\"%1\""_s);
    QCOMPARE(value(u".zip"_s), u"zip_auto_file"_s);
    QCOMPARE(value(u"zip_auto_file\\defaulticon"_s), u"/opt/kestrave bin/ksv_expl,0"_s);
    QCOMPARE(value(u"zip_auto_file\\shell\\Zip To &Exe\\command"_s),
             u"/opt/kestrave bin/ksv_expl -&\"%1\""_s);
    QCOMPARE(value(u"zip_auto_file\\shell\\Zip To &Files\\command"_s),
             u"/opt/kestrave bin/ksv_expl -!\"%1\""_s);
    QCOMPARE(RegistryStore::read(u"zip_auto_file\\shell\\open\\command"_s), std::nullopt);
    // The store file holds the key in brackets with "@=" for the default value, and its lines end
    // in CR LF.
    QVERIFY(readText(RegistryStore::filePath()).contains(u"[Folder\\shell\\Files To &Zip\\command]\r\n@="_s));

    // The file managers' actions, scripts executable.
    for (const QString& file : FileManagerActions::files())
        QVERIFY2(QFileInfo::exists(file), qPrintable(file));
    const QString script = data() + u"/nautilus/scripts/Files To Zip"_s;
    QVERIFY(QFileInfo(script).isExecutable());
    QVERIFY(QFileInfo(data() + u"/kio/servicemenus/kestrave-ksv_expl-zip.desktop"_s).isExecutable());
    // Four actions carry ids with the "kestrave-" prefix, which sets them apart from the user's
    // own.
    QCOMPARE(readText(config() + u"/Thunar/uca.xml"_s).count(u"<unique-id>kestrave-"_s), 4);
    // The file type "zip_auto_file" is ksv_expl's desktop entry; ZIP files stay with nobody.
    QVERIFY(readText(data() + u"/applications/"_s + ShellAssociations::DesktopId)
                .contains(u"MimeType=application/zip;"_s));
    // With no other owner, nobody's default is changed, so no mimeapps.list is written.
    QVERIFY(!QFileInfo::exists(config() + u"/mimeapps.list"_s));
}

void TestShellAssociations::secondStartAsksNothingAndChangesNothing()
{
    QVERIFY(writeText(config() + u"/Thunar/uca.xml"_s, UserUca));
    QVERIFY(ShellAssociations::registerVerbs(Program));
    const QStringList first = snapshot(m_box->path());
    const QStringList transcript = m_box->transcript();
    QVERIFY(ShellAssociations::registerVerbs(Program));
    QCOMPARE(questionsIn(m_box->transcript()), QStringList());
    // Only the transcript grew (the desktop database refresh is recorded each time it runs).
    QStringList second = snapshot(m_box->path());
    QStringList firstWithout = first;
    second.removeIf([](const QString& l) { return l.startsWith(u"transcript.txt"_s); });
    firstWithout.removeIf([](const QString& l) { return l.startsWith(u"transcript.txt"_s); });
    // Apart from the transcript, a second registration changes no file, permission or byte.
    QCOMPARE(second, firstWithout);
}

void TestShellAssociations::anotherOwner_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("Yes: ksv_expl takes ZIP files") << u"Yes"_s;
    QTest::newRow("No: the verbs go to the other program's type") << u"No"_s;
}

void TestShellAssociations::anotherOwner()
{
    QFETCH(QString, answer);
    QVERIFY(writeText(path(u"share/applications/roller.desktop"_s),
                      u"[Desktop Entry]\nType=Application\nName=Archive Manager\nExec=roller %U\n"_s));
    const QString before =
        u"# the user's own\n[Default Applications]\napplication/zip=roller.desktop;\ntext/plain=ed.desktop;\n"_s;
    // Makes that program the user's default for ZIP files, next to an unrelated line and a
    // comment.
    QVERIFY(writeText(config() + u"/mimeapps.list"_s, before));
    m_box->useScript({answer});

    QVERIFY(ShellAssociations::registerVerbs(Program));
    QCOMPARE(questionsIn(m_box->transcript()),
             QStringList{askLine(u"warning"_s, u"Yes+No"_s, ExplTexts::zipOwnerQuestion(u"Archive Manager"_s),
                                 answer)});
    const bool yes = answer == u"Yes"_s;
    // Answering No puts the ZIP verbs under the other program's type, named after its desktop file
    // without ".desktop".
    const QString type = yes ? u"zip_auto_file"_s : u"roller"_s;
    QCOMPARE(value(u".zip"_s), type);
    QCOMPARE(value(type + u"\\shell\\Zip To &Exe\\command"_s), u"/opt/kestrave bin/ksv_expl -&\"%1\""_s);
    QCOMPARE(value(type + u"\\shell\\Zip To &Files\\command"_s), u"/opt/kestrave bin/ksv_expl -!\"%1\""_s);
    // Whatever the answer, the icon of ksv_expl's type is written.
    QCOMPARE(value(u"zip_auto_file\\defaulticon"_s), u"/opt/kestrave bin/ksv_expl,0"_s);
    const QString after = readText(config() + u"/mimeapps.list"_s);
    if (yes) {
        // Yes replaces only the ZIP default; the comment and the text/plain line stay as they
        // were.
        QCOMPARE(after, QString(before).replace(u"roller.desktop;"_s, ShellAssociations::DesktopId + u";"_s));
        // From now on nothing is asked.
        QVERIFY(ShellAssociations::registerVerbs(Program));
        // The question count stays at one: once ksv_expl owns ZIP files, registration no longer
        // asks.
        QCOMPARE(questionsIn(m_box->transcript()).size(), 1);
    } else {
        QCOMPARE(after, before);
        // After No, ksv_expl's own type gets no ZIP verbs.
        QCOMPARE(RegistryStore::read(u"zip_auto_file\\shell\\Zip To &Exe\\command"_s), std::nullopt);
    }
    // The file managers' actions are there either way.
    QVERIFY(QFileInfo::exists(data() + u"/kio/servicemenus/kestrave-ksv_expl-zip.desktop"_s));
}

void TestShellAssociations::removalTwiceTogglesKsv()
{
    QVERIFY(ShellAssociations::registerVerbs(Program));
    // Keys the removal also takes: the other program's ZIP verbs and a verb of an earlier release.
    QVERIFY(RegistryStore::write({{u"Winzip\\shell\\Zip To &Exe\\command"_s, {}, u"x"_s},
                                  {u"Winzip\\shell\\Zip To &Files\\command"_s, {}, u"x"_s},
                                  {u"zip_auto_file\\shell\\Restaurer\\command"_s, {}, u"x"_s},
                                  {u"Winzip\\shell\\Restaurer"_s, {}, u"x"_s},
                                  {u"Folder\\shell\\Files To &Zip"_s, {}, u"parent"_s}}));

    QVERIFY(ShellAssociations::removeAssociations());
    const QString done = askLine(u"plain"_s, u"OK"_s, ExplTexts::removalDone(), u"OK"_s);
    QCOMPARE(questionsIn(m_box->transcript()), QStringList{done});
    // The first removal sets .ksv to ksvfile, in addition to deleting the verbs and actions.
    QCOMPARE(value(u".ksv"_s), u"ksvfile"_s);
    for (const QString& key : ShellAssociations::removedKeys())
        QCOMPARE(RegistryStore::read(key), std::nullopt);
    QCOMPARE(RegistryStore::read(u"zip_auto_file\\shell\\Restaurer\\command"_s), std::nullopt);
    // Parent verb keys, the ZIP type and its icon stay.
    QCOMPARE(value(u"Folder\\shell\\Files To &Zip"_s), u"parent"_s);
    QCOMPARE(value(u".zip"_s), u"zip_auto_file"_s);
    QCOMPARE(value(u"zip_auto_file\\defaulticon"_s), u"/opt/kestrave bin/ksv_expl,0"_s);
    for (const QString& file : FileManagerActions::files())
        QVERIFY2(!QFileInfo::exists(file), qPrintable(file));

    QVERIFY(ShellAssociations::removeAssociations());
    // The second removal empties .ksv and the third sets it again, so repeated removals flip it
    // back and forth, with a confirmation each time.
    QCOMPARE(value(u".ksv"_s), QString());
    QCOMPARE(questionsIn(m_box->transcript()), (QStringList{done, done}));
    QVERIFY(ShellAssociations::removeAssociations());
    QCOMPARE(value(u".ksv"_s), u"ksvfile"_s);
}

void TestShellAssociations::usersOwnActionsKept()
{
    QVERIFY(writeText(config() + u"/Thunar/uca.xml"_s, UserUca));
    QVERIFY(writeText(data() + u"/nautilus/scripts/My Script"_s, u"#!/bin/sh\necho mine\n"_s));
    QVERIFY(writeText(data() + u"/kio/servicemenus/mine.desktop"_s, u"[Desktop Entry]\nType=Service\n"_s));
    QVERIFY(writeText(data() + u"/nemo/actions/mine.nemo_action"_s, u"[Nemo Action]\nName=Mine\n"_s));
    QVERIFY(writeText(config() + u"/mimeapps.list"_s, u"[Default Applications]\ntext/plain=ed.desktop;\n"_s));
    // A file of the user's that happens to bear a verb's name is not ours.
    QVERIFY(writeText(config() + u"/caja/scripts/Zip To Files"_s, u"#!/bin/sh\necho mine\n"_s));
    const QStringList before = snapshot(m_box->path());

    QVERIFY(ShellAssociations::registerVerbs(Program));
    const QString uca = readText(config() + u"/Thunar/uca.xml"_s);
    // Registration keeps the user's actions as the start of the file and adds its own before the
    // closing tag.
    QVERIFY(uca.startsWith(QString(UserUca).remove(u"</actions>\n"_s)));
    // Two user actions and four added ones make six.
    QCOMPARE(uca.count(u"<action>"_s), 6);
    QCOMPARE(readText(config() + u"/caja/scripts/Zip To Files"_s), u"#!/bin/sh\necho mine\n"_s);

    QVERIFY(ShellAssociations::removeAssociations());
    // The user's files are as they were, byte for byte; what remains of ours is the store, the
    // ZIP type's desktop entry and the log and transcript of the runs.
    QStringList after = snapshot(m_box->path());
    // The paths left aside are the store, the ZIP type's desktop entry, the transcript and the log
    // folder.
    after.removeIf([&](const QString& l) {
        return l.startsWith(u"config/kestrave/"_s) || l.startsWith(u"data/applications/"_s) ||
               l.startsWith(u"transcript.txt"_s) || l.startsWith(u"home/"_s);
    });
    QStringList expected = before;
    expected.removeIf([](const QString& l) { return l.startsWith(u"transcript.txt"_s); });
    QCOMPARE(after, expected);

    // Without a uca.xml of the user's, removal leaves none behind.
    QFile::remove(config() + u"/Thunar/uca.xml"_s);
    QVERIFY(ShellAssociations::registerVerbs(Program));
    QVERIFY(QFileInfo::exists(config() + u"/Thunar/uca.xml"_s));
    // When registration created uca.xml itself, removal deletes the whole file.
    QVERIFY(ShellAssociations::removeAssociations());
    QVERIFY(!QFileInfo::exists(config() + u"/Thunar/uca.xml"_s));
}

void TestShellAssociations::commandsKeepPrefixAndPath()
{
    // Each verb starts ksv_expl with its prefix joined to the chosen path as one argument. The
    // scripts are run for real; the others are read.
    const QString bin = path(u"bin"_s);
    const QString program = bin + u"/ksv expl"_s;
    QVERIFY(writeText(program, u"#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"$0.args\"\n"_s));
    QVERIFY(QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner));
    const QString folder = m_box->makeFolder(u"My Data"_s);
    QVERIFY(writeText(path(u"Old Backup.ZIP"_s), u"x"_s));
    const struct
    {
        QString verb;
        QString chosen;
        QString argument;
    } cases[] = {{u"Files To Zip"_s, folder, u"-#"_s + folder},
                 {u"Zip To Files"_s, u"Old Backup.ZIP"_s, u"-!"_s + path(u"Old Backup.ZIP"_s)},
                 {u"Zip To Exe"_s, u"Old Backup.ZIP"_s, u"-&"_s + path(u"Old Backup.ZIP"_s)}};
    for (const auto& c : cases) {
        QFile::remove(program + u".args"_s);
        const FileManagerActions::Verb verb = [&] {
            for (const auto& v : FileManagerActions::verbs())
                if (v.name == c.verb)
                    return v;
            // An unknown name yields a default Verb, so a typo shows up as a wrong call and not as
            // a crash.
            return FileManagerActions::Verb{};
        }();
        const QString script = path(u"script.sh"_s);
        QVERIFY(writeFile(script, FileManagerActions::script(program, verb)));
        QProcess sh;
        sh.setWorkingDirectory(m_box->path());
        sh.start(u"/bin/sh"_s, {script, c.chosen});
        QVERIFY(sh.waitForFinished(10000));
        // Exactly one argument, the prefix joined to the path, even with spaces in both the
        // program and the path.
        QCOMPARE(readLines(program + u".args"_s), (QStringList{u"1"_s, c.argument}));
    }
    // A ZIP verb's script does nothing for a folder.
    QFile::remove(program + u".args"_s);
    QProcess sh;
    sh.start(u"/bin/sh"_s, {path(u"script.sh"_s), folder});
    QVERIFY(sh.waitForFinished(10000));
    QVERIFY(!QFileInfo::exists(program + u".args"_s));

    const QString dolphin = QString::fromUtf8(FileManagerActions::dolphinServiceMenu(program, u"folder"_s));
    QVERIFY(dolphin.contains(u"MimeType=inode/directory;\n"_s));
    // The Dolphin Exec line quotes the program and joins the prefix to %f inside one pair of
    // quotes.
    QVERIFY2(dolphin.contains(u"Exec=\"" + bin + u"/ksv expl\" \"-#%f\"\n"_s), qPrintable(dolphin));
    bool ok = false;
    const QString uca = FileManagerActions::thunarWith(QString(), program, &ok);
    QVERIFY(ok);
    // The program's quotes and the ampersand are written as XML escapes in uca.xml.
    QVERIFY(uca.contains(u"<command>&quot;"_s + bin + u"/ksv expl&quot; -&amp;%f</command>"_s));
    QVERIFY(uca.contains(u"<command>&quot;"_s + bin + u"/ksv expl&quot; -#%f</command>"_s));
    const QString nemo =
        QString::fromUtf8(FileManagerActions::nemoAction(program, FileManagerActions::verbs().at(3)));
    QVERIFY(nemo.contains(u"Exec=\""_s + bin + u"/ksv expl\" -!%F\n"_s));
    QVERIFY(nemo.contains(u"Quote=double\n"_s));
}

void TestShellAssociations::failedWriteStopsQuietly_data()
{
    QTest::addColumn<bool>("removal");
    // "store" puts a folder where the store file goes; "thunar" leaves a uca.xml that does not
    // parse.
    QTest::addColumn<QString>("broken"); // "store" or "thunar"
    QTest::newRow("registration, store") << false << u"store"_s;
    QTest::newRow("registration, unreadable uca.xml") << false << u"thunar"_s;
    QTest::newRow("removal, store") << true << u"store"_s;
}

void TestShellAssociations::failedWriteStopsQuietly()
{
    QFETCH(bool, removal);
    QFETCH(QString, broken);
    if (broken == u"store"_s) {
        // A folder where the store should be: no write can replace it, root or not.
        QVERIFY(QDir().mkpath(RegistryStore::filePath()));
    } else {
        // A truncated actions file, so reading the user's uca.xml fails.
        QVERIFY(writeText(config() + u"/Thunar/uca.xml"_s, u"<actions><action>"_s));
    }
    const bool done =
        removal ? ShellAssociations::removeAssociations() : ShellAssociations::registerVerbs(Program);
    QVERIFY(!done);
    // Nothing shown, not even the removal's confirmation; the suite's log says what stopped it.
    QCOMPARE(questionsIn(m_box->transcript()), QStringList());
    const QString log = readText(path(u"home/kestrave.log"_s));
    QVERIFY2(log.contains(u"-Shell association : "_s) && log.contains(u" ---> ERRORS !"_s), qPrintable(log));
    if (broken == u"thunar"_s) {
        // The unreadable uca.xml is left exactly as it was, and the log names it.
        QCOMPARE(readText(config() + u"/Thunar/uca.xml"_s), u"<actions><action>"_s);
        QVERIFY(log.contains(u"uca.xml"_s));
    }
}

// QTEST_GUILESS_MAIN builds a QCoreApplication, since these tests show no widgets.
QTEST_GUILESS_MAIN(TestShellAssociations)
#include "test_shell_associations.moc"
