// configksv's window in process (offscreen) with real keys and clicks and scripted answers:
// numbered queries made, edited, renumbered, copied and deleted, then run by the real kestrave;
// every other section and comment of the settings file survives; changes are never lost
// without a question.
#include "CfgSFX.h"
#include "IniFile.h"
#include "TFormConfigKsv.h"
#include "UpDownField.h"
#include "ZipMaster.h"

#include "support/DriveTable.h"
#include "support/Files.h"
#include "support/Keyboard.h"
#include "support/Modal.h"
#include "support/Programs.h"
#include "support/Sandbox.h"
#include "support/TranscriptLines.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <memory>

using namespace Qt::StringLiterals;
using namespace ksv;
using namespace ksv::test;

namespace {

// The settings a user has: comments, other programs' sections, one numbered query with a comment
// and a key configksv does not know, and a section that only looks numbered.
const QByteArray kSettings =
    "; my settings\r\n"
    "[general]\r\ntimeoutsec=1\r\nwav=0\r\n"
    "[2]\r\n; photos\r\ndata=C:\\Photos\r\narch=Photos\r\ndest=E:\\Saves\r\nowner=ann\r\n"
    "[admini]\r\nf=0\r\n"
    "[07]\r\ndata=C:\\Old\r\n"
    "[RunServiceKsv]\r\nn0=x\r\n";

// Texts of column 0 of the top-level items in the order the list shows them, so tests also check
// the order.
QStringList listedNumbers(const TFormConfigKsv& form)
{
    QStringList numbers;
    const QTreeWidget* list = form.controls().LvQueries;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        numbers.append(list->topLevelItem(i)->text(0));
    return numbers;
}

// Replaces a field's text the way a user does: click, select it with Shift+Home from its end,
// type over it.
void retype(TFormConfigKsv& form, QLineEdit* field, const QString& text)
{
    // Clicks the field as a user would and returns the widget that gets the keystrokes; a null
    // result fails the test and returns from this helper.
    QWidget* keyboard = focusAsByClick(form, field);
    QVERIFY(keyboard);
    // End then Shift+Home selects the whole text, Delete clears it, and the new text is typed one
    // key at a time, so the form's keystroke filters see every character.
    QTest::keyClick(keyboard, Qt::Key_End);
    QTest::keyClick(keyboard, Qt::Key_Home, Qt::ShiftModifier);
    QTest::keyClick(keyboard, Qt::Key_Delete);
    typeText(keyboard, text);
}

void clickListItem(TFormConfigKsv& form, const QString& number)
{
    // Matches the number exactly in column 0 and clicks the centre of its row in the viewport, so
    // the change of query goes through the same path as a user's click, questions included.
    QTreeWidget* list = form.controls().LvQueries;
    const auto items = list->findItems(number, Qt::MatchExactly, 0);
    QVERIFY(!items.isEmpty());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.first()).center());
}

} // namespace

// Works on the form in process with real clicks and keys; questions are answered from a script and
// recorded in a transcript, which the tests read back.
class TestConfigKsvWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void makeEditRenumberCopyDeleteThenRun();
    void startArguments_data();
    void startArguments();
    void changesAreNeverDroppedSilently();
    void keystrokeFiltersAndSelfExtractorOptions();

private:
    // Inside c/Kestrave, the folder init() also makes KESTRAVE_HOME, so the form and the kestrave
    // program read the same file.
    QString settingsPath() const { return m_box->path(u"c/Kestrave/kestrave.ini"_s); }
    std::unique_ptr<Sandbox> m_box;
};

// Runs before each test function: a fresh sandbox, drives C: and E:, the transcript and an empty
// script, then the user's settings written again.
void TestConfigKsvWindow::init()
{
    QApplication::setQuitOnLastWindowClosed(false);
    m_box = std::make_unique<Sandbox>();
    DriveTable()
        .fixed(u'C', m_box->makeFolder(u"c"_s))
        .fixed(u'E', m_box->makeFolder(u"e"_s))
        .install(m_box->drivesFile());
    setEnv("KESTRAVE_HOME", m_box->makeFolder(u"c/Kestrave"_s));
    m_box->useTranscript();
    m_box->useScript({});
    writeFile(settingsPath(), kSettings);
}

void TestConfigKsvWindow::makeEditRenumberCopyDeleteThenRun()
{
    // scratch.tmp is there to be left out by the "*.tmp" mask; report.txt and Sub/notes.txt must
    // reach the archive.
    writeText(m_box->path(u"c/Docs/report.txt"_s), u"report"_s);
    writeText(m_box->path(u"c/Docs/Sub/notes.txt"_s), u"notes"_s);
    writeText(m_box->path(u"c/Docs/scratch.tmp"_s), u"scratch"_s);
    writeText(m_box->path(u"c/Photos/cat.jpg"_s), u"cat"_s);
    m_box->makeFolder(u"e/Saves"_s);

    // With no argument the form shows the first query in the file, 2.
    TFormConfigKsv form(settingsPath(), QString());
    const TFormConfigKsvControls& ui = form.controls();
    QCOMPARE(listedNumbers(form), QStringList{u"2"_s});
    QCOMPARE(form.shownNumber(), 2);
    QCOMPARE(ui.EdArchiveName->text(), u"Photos"_s);

    // New: the first free number, the runner's defaults.
    QTest::mouseClick(ui.BtNew, Qt::LeftButton);
    // 1 is the lowest number not used by the file's queries.
    QCOMPARE(form.shownNumber(), 1);
    QVERIFY(form.shownIsNew());
    QCOMPARE(ui.LbQueryHeader->text(), u"Query 1 (new, not saved yet)"_s);
    QCOMPARE(ui.EdArchiveName->text(), u"NoName"_s);
    retype(form, ui.EdData, u"C:\\Docs"_s);
    retype(form, ui.EdExclu, u"*.tmp"_s);
    retype(form, ui.EdArchiveName, u"Docs"_s);
    retype(form, ui.EdDest, u"E:\\Saves"_s);
    // The click at x = 8 hits the check box's indicator; the saved "update=0" shows that it
    // changed the box's state.
    QTest::mouseClick(ui.CBUpdateZip, Qt::LeftButton, {}, QPoint(8, ui.CBUpdateZip->height() / 2));
    QTest::mouseClick(ui.BtSave, Qt::LeftButton);
    QVERIFY(!form.shownIsNew());
    // After saving, the new query appears in the list before 2, in numeric order.
    QCOMPARE(listedNumbers(form), (QStringList{u"1"_s, u"2"_s}));
    const IniFile settings(settingsPath());
    QCOMPARE(settings.readString(u"1"_s, u"data"_s), u"C:\\Docs"_s);
    QCOMPARE(settings.readString(u"1"_s, u"update"_s), u"0"_s);
    QCOMPARE(settings.readString(u"1"_s, u"exclu"_s), u"*.tmp"_s);

    // Edit query 2: only the key that changed is written.
    clickListItem(form, u"2"_s);
    QCOMPARE(form.shownNumber(), 2);
    retype(form, ui.EdArchiveName, u"Pictures"_s);
    QTest::mouseClick(ui.BtSave, Qt::LeftButton);
    // Query 2 keeps its comment line and the owner key the form does not know; only the arch value
    // differs.
    QVERIFY(readFile(settingsPath())
                .contains(
                    "[2]\r\n; "
                    "photos\r\ndata=C:\\Photos\r\narch=Pictures\r\ndest=E:\\Saves\r\nowner=ann\r\n[admini]"));

    // Renumber 2 to 20, in place; copy 1 to 5; delete the copy.
    m_box->useScript({u"text:20"_s, u"text:5"_s, u"Yes"_s});
    QTest::mouseClick(ui.BtRenumber, Qt::LeftButton);
    QCOMPARE(form.shownNumber(), 20);
    clickListItem(form, u"1"_s);
    QTest::mouseClick(ui.BtCopy, Qt::LeftButton);
    QCOMPARE(form.shownNumber(), 5);
    QCOMPARE(ui.EdArchiveName->text(), u"Docs"_s);
    QCOMPARE(listedNumbers(form), (QStringList{u"1"_s, u"5"_s, u"20"_s}));
    QTest::mouseClick(ui.BtDelete, Qt::LeftButton);
    QCOMPARE(listedNumbers(form), (QStringList{u"1"_s, u"20"_s}));
    QCOMPARE(form.shownNumber(), 20);
    // The transcript must hold exactly these three questions, each with the answer given.
    const QStringList asked = questionsIn(m_box->transcript());
    QCOMPARE(asked, (QStringList{
                        askLine(u"input"_s, u"OK+Cancel"_s, u"New number of query 2:"_s, u"text:20"_s),
                        askLine(u"input"_s, u"OK+Cancel"_s, u"Number of the copy of query 1:"_s, u"text:5"_s),
                        askLine(u"confirmation"_s, u"Yes+No"_s, u"Delete query 5 ?"_s, u"Yes"_s)}));

    // Every other line of the file is as it was.
    const QByteArray after = readFile(settingsPath());
    // The renumbered query keeps its place in the file, and its section header now reads [20].
    QVERIFY(after.startsWith("; my settings\r\n[general]\r\ntimeoutsec=1\r\nwav=0\r\n[20]\r\n; photos\r\n"));
    // [07] is left alone as it is not a query, and the new query 1 is appended after the last
    // section.
    QVERIFY(after.contains(
        "owner=ann\r\n[admini]\r\nf=0\r\n[07]\r\ndata=C:\\Old\r\n[RunServiceKsv]\r\nn0=x\r\n[1]\r\n"));

    // The runner runs what was made and edited.
    const ProgramEnvironment env =
        m_box->programEnvironment().home(m_box->path(u"c/Kestrave"_s)).now(u"2026-03-09T10:00:00"_s);
    for (const QString& number : {u"1"_s, u"20"_s}) {
        const ProgramRun run = runProgram(programPath(u"kestrave"_s), {number}, env);
        QCOMPARE(run.exitCode, 0);
    }
    // Query 1's archive must hold the Docs tree without scratch.tmp, and include the Sub folder.
    ZipMaster docs;
    docs.setFileName(m_box->path(u"e/Saves/0903Docs.zip"_s));
    QStringList names;
    for (const ZipEntry& entry : docs.ZipContents())
        names.append(entry.FileName);
    names.sort();
    QCOMPARE(names, (QStringList{u"Docs/Sub/notes.txt"_s, u"Docs/report.txt"_s}));
    // Query 20 still runs after renumbering, writing under its edited archive name.
    QVERIFY(QFileInfo::exists(m_box->path(u"e/Saves/0903Pictures.zip"_s)));
}

void TestConfigKsvWindow::startArguments_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<int>("shown");
    QTest::addColumn<bool>("isNew");
    QTest::addColumn<bool>("refused");
    // Without an argument, and with "tous", the first query is shown; an existing number shows
    // that query, a free one opens a new query, and 151 is refused with an error before falling
    // back to query 2.
    QTest::newRow("nothing") << QString() << 2 << false << false;
    QTest::newRow("TOUS") << u"tous"_s << 2 << false << false;
    QTest::newRow("a query") << u"2"_s << 2 << false << false;
    QTest::newRow("a free number") << u"7"_s << 7 << true << false;
    QTest::newRow("out of range") << u"151"_s << 2 << false << true;
}

void TestConfigKsvWindow::startArguments()
{
    QFETCH(QString, argument);
    QFETCH(int, shown);
    QFETCH(bool, isNew);
    QFETCH(bool, refused);
    TFormConfigKsv form(settingsPath(), argument);
    QCOMPARE(form.shownNumber(), shown);
    QCOMPARE(form.shownIsNew(), isNew);
    // Copy is only available for a query that exists in the file.
    QCOMPARE(form.controls().BtCopy->isEnabled(), !isNew);
    QCOMPARE(questionsIn(m_box->transcript())
                 .contains(askLine(u"error"_s, u"OK"_s, u"A query number goes from 1 to 150."_s, u"OK"_s)),
             refused);
    // Opening writes nothing.
    QCOMPARE(readFile(settingsPath()), kSettings);
}

void TestConfigKsvWindow::changesAreNeverDroppedSilently()
{
    // Adds query 3 so there is another query to move to.
    writeFile(settingsPath(), kSettings + "[3]\r\ndata=C:\\Three\r\n");
    TFormConfigKsv form(settingsPath(), u"2"_s);
    const TFormConfigKsvControls& ui = form.controls();
    retype(form, ui.EdArchiveName, u"Changed"_s);
    QVERIFY(form.isModified());
    // %1 is filled in later with the answer the script gives.
    const QString question =
        askLine(u"confirmation"_s, u"Yes+No+Cancel"_s, u"Save the changes to query 2 ?"_s, u"%1"_s);

    // Cancel: the query and its changes stay.
    m_box->useScript({u"Cancel"_s});
    // Cancel leaves the form on query 2 with the list selection and the edited text as they were.
    clickListItem(form, u"3"_s);
    QCOMPARE(form.shownNumber(), 2);
    QCOMPARE(ui.LvQueries->currentItem()->text(0), u"2"_s);
    QCOMPARE(ui.EdArchiveName->text(), u"Changed"_s);
    // No: they are dropped, as asked.
    m_box->useScript({u"No"_s});
    clickListItem(form, u"3"_s);
    QCOMPARE(form.shownNumber(), 3);
    // No moves to query 3 and leaves the file's query 2 as it was.
    QCOMPARE(IniFile(settingsPath()).readString(u"2"_s, u"arch"_s), u"Photos"_s);
    // Yes: saved before leaving, also when closing the window.
    retype(form, ui.EdArchiveName, u"Three"_s);
    m_box->useScript({u"Yes"_s});
    // Escape closes the window; the Yes answer saves query 3 before it closes.
    QTest::keyClick(&form, Qt::Key_Escape);
    QVERIFY(!form.isVisible());
    QCOMPARE(IniFile(settingsPath()).readString(u"3"_s, u"arch"_s), u"Three"_s);
    QCOMPARE(questionsIn(m_box->transcript()),
             (QStringList{question.arg(u"Cancel"_s), question.arg(u"No"_s),
                          u"ask|confirmation|Yes+No+Cancel|Save the changes to query 3 ?|Yes"_s}));
}

void TestConfigKsvWindow::keystrokeFiltersAndSelfExtractorOptions()
{
    TFormConfigKsv form(settingsPath(), u"2"_s);
    const TFormConfigKsvControls& ui = form.controls();
    // The archive name takes what a file name may hold; masks also take "?" and the list "|".
    retype(form, ui.EdArchiveName, u"My/Photo(s)"_s);
    // "/", "(" and ")" are dropped as typed, leaving "MyPhotos".
    QCOMPARE(ui.EdArchiveName->text(), u"MyPhotos"_s);
    retype(form, ui.EdExclu, u"*.t?p|(old)*.*"_s);
    // The mask keeps "?" and "|" but loses the parentheses.
    QCOMPARE(ui.EdExclu->text(), u"*.t?p|old*.*"_s);

    // The self-extractor's options: the red label shows with the box, opens the package dialog.
    QVERIFY(!ui.LbSFXOptions->isVisible());
    QTest::mouseClick(ui.CBExe, Qt::LeftButton, {}, QPoint(8, ui.CBExe->height() / 2));
    QVERIFY(ui.LbSFXOptions->isVisible());
    // Registered before the click; it runs once the CfgSFX dialog opens, changes two options and
    // accepts, so the click returns.
    whenModalShows<CfgSFX>([](CfgSFX* dialog) {
        SfxOptions options = dialog->options();
        options.stitre = u"Holiday photos"_s;
        options.spath = TempDirUserText;
        dialog->setOptions(options);
        dialog->accept();
    });
    QTest::mouseClick(ui.LbSFXOptions, Qt::LeftButton);
    // Saves through the form's own handler, which must report success.
    QVERIFY(form.BtSaveClick());
    const IniFile settings(settingsPath());
    QCOMPARE(settings.readString(u"2"_s, u"sfx"_s), u"1"_s);
    QCOMPARE(settings.readString(u"2"_s, u"stitre"_s), u"Holiday photos"_s);
    // The TempDirUserText choice is stored in the file as the text "><".
    QCOMPARE(settings.readString(u"2"_s, u"spath"_s), u"><"_s);
    // A numbered query has no run-a-file key.
    QVERIFY(!settings.keyExists(u"2"_s, u"runfile"_s));
}

QTEST_MAIN(TestConfigKsvWindow)
#include "test_configksv_window.moc"
