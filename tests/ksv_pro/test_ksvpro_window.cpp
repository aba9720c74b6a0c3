// The query editor's window, in process on the offscreen platform with scripted answers: the
// start, loading and saving through the window, the modified flag, every refusal, Save as,
// Delete, the page change, closing, the administrator check, the keys, the schedule group.
#include "AdminPassword.h"
#include "BlinkingLabel.h"
#include "CfgSFX.h"
#include "ComboHistoryAdapter.h"
#include "EditorTexts.h"
#include "HemisphereButton.h"
#include "IniDocument.h"
#include "KsvProTestSupport.h"
#include "PackageStrings.h"
#include "PathLabel.h"
#include "ScheduleGroup.h"
#include "TAddForm.h"
#include "TKsvProForm1.h"
#include "Transcript.h"
#include "WindowRegistry.h"
#include "support/Keyboard.h"
#include "support/Modal.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace ksv;
using namespace ksv::test;
namespace T = ksv::EditorTexts;

namespace {

// A query file with keys the editor does not know, [application], subdir and storepath, a
// relative entry, LF line ends and a line in Windows-1252.
const QByteArray kHandMade = "; written by hand\n"
                             "[divers]\n"
                             "arch=Docs\n"
                             "dest=E:\\Backups\\\n"
                             "note=Weekly\n"
                             "level=4\n"
                             "subdir=0\n"
                             "storepath=0\n"
                             "colour=blue\n"
                             "scmd=keep.exe\n"
                             "[add]\n"
                             "1=C:\\Data\\*.*<>11\n"
                             "2=Docs\\*.doc\n"
                             "[exc]\n"
                             "1=C:\\Data\\*.tmp\n"
                             "[application]\n"
                             "NameExeKsv=TOOL.EXE\n"
                             "PatchExeKsv=C:\\Apps\\Tool\n"
                             "[mine]\n"
                             "x=caf\xe9\n";

// Questions are recorded in the transcript in Transcript::escape form, so each expected message
// goes through the same escaping. In targetFolderIsCreated, a line break in a recorded question
// shows as the characters \r\n.
QString escaped(const QString& text)
{
    return Transcript::escape(text);
}

} // namespace

// Each test works on a fresh sandboxed EditorMachine in m. That machine holds the query folder,
// the settings file, the scripted answers to dialogs and the transcript of questions and actions.
class TestKsvProWindow : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls init before each test function and each data row, so files, scripts and
    // transcripts never carry over from one case to the next.
    void init();
    // Forms are local unique_ptrs in the test functions and are destroyed when the function
    // returns. The machine is reset only after that.
    void cleanup();
    void controlsCaptionsAndHints();
    void startShowsTheQueryFolder();
    void startArgument_data();
    void startArgument();
    void saveKeepsWhatTheEditorDoesNotOwn();
    void modifiedFlag_data();
    void modifiedFlag();
    void otherFileDropsUnmarkedChanges();
    void refusals_data();
    void refusals();
    void targetFolderIsCreated();
    void saveAs_data();
    void saveAs();
    void deleteQueries();
    void newBrowseAndCtrlClick();
    void pageChange();
    void closing_data();
    void closing();
    void administrator_data();
    void administrator();
    void keys();
    void scheduleThroughTheWindow();
    void filesThatAreNoQueries();
    void unreadableScheduleLoadsTheRest();
    void keystrokeFilters();
    void selfExtractingBox();
    void datePrefixMenu();

private:
    // The form is built but not shown. Tests that need focus, visibility or mouse clicks call show
    // and wait for the window to be exposed themselves.
    std::unique_ptr<TKsvProForm1> startEditor(const QString& argument = {});

    std::unique_ptr<EditorMachine> m;
};

void TestKsvProWindow::init()
{
    m = std::make_unique<EditorMachine>();
}

void TestKsvProWindow::cleanup()
{
    m.reset();
}

std::unique_ptr<TKsvProForm1> TestKsvProWindow::startEditor(const QString& argument)
{
    return std::make_unique<TKsvProForm1>(argument);
}

void TestKsvProWindow::controlsCaptionsAndHints()
{
    auto form = startEditor();
    const char* const names[] = {"PageControl1",
                                 "TabAdd",
                                 "TabDel",
                                 "GbHeader",
                                 "LbQueryFile",
                                 "LbTargetFile",
                                 "GroupBox1",
                                 "ComboKsvFile",
                                 "BttnBrowse",
                                 "Lb3dNewFileKsv",
                                 "Bttn3dAddForm",
                                 "Lb3dDatas",
                                 "GroupBox2",
                                 "EdArchiveName",
                                 "LbDateZip",
                                 "LbZipExt",
                                 "CBDatePrefix",
                                 "CBUpdateZip",
                                 "CBExe",
                                 "CBPassWord",
                                 "EdTxComp",
                                 "UpTxComp",
                                 "EdArchAge",
                                 "UpArchAge",
                                 "LbSFXOptions",
                                 "GroupBox3",
                                 "Bttn3DDelComboPath",
                                 "ComboPath",
                                 "Bttn3dBrowseFolder",
                                 "PnAfter",
                                 "CbAutoClose",
                                 "CbEject",
                                 "CbQuitOS",
                                 "EditComment",
                                 "GbSchedule",
                                 "RBttnAllDay",
                                 "RBttnAtDayWeek",
                                 "RBttnAtPeriod",
                                 "ComboBox1",
                                 "GroupBox4",
                                 "RbttnTimeOnceAt",
                                 "RBttnEachTime",
                                 "EdHour1",
                                 "CptHour1",
                                 "EdMinu1",
                                 "CptMinu1",
                                 "EdHour2",
                                 "CptHour2",
                                 "EdMinu2",
                                 "CptMinu2",
                                 "EdHour3",
                                 "CptHour3",
                                 "EdMinu3",
                                 "CptMinu3",
                                 "EdHour4",
                                 "CptHour4",
                                 "EdMinu4",
                                 "CptMinu4",
                                 "CheckBox1",
                                 "CheckBox7",
                                 "CheckBox8",
                                 "CbMini",
                                 "CheckBox9",
                                 "Edit1",
                                 "Quitter",
                                 "Btn3dNew",
                                 "Bttn3dAdd",
                                 "Bttn3DModifCmd",
                                 "Bttn3dDelCmd",
                                 "StatusBar1",
                                 "PopupMenu1"};
    // Every name must match a QWidget child of the form; QVERIFY2 prints the name that is missing.
    for (const char* name : names)
        QVERIFY2(form->findChild<QWidget*>(QLatin1String(name)), name);
    // These four names are actions, not widgets, so they are looked up as QAction children.
    for (const char* name : {"PswIni", "JJMM", "MMJJ", "ShowHints"})
        QVERIFY2(form->findChild<QAction*>(QLatin1String(name)), name);

    const TKsvProForm1Controls& ui = form->controls();
    QCOMPARE(form->windowTitle(), u"Queries management"_s);
    QCOMPARE(ui.PageControl1->tabText(0), u"Create a new query file KSV"_s);
    QCOMPARE(ui.PageControl1->tabText(1), u"Modify / Del a query file KSV"_s);
    // At start the form opens on the Modify / Del page (TabDel, tab index 1), not on the new-query
    // page.
    QCOMPARE(ui.PageControl1->currentWidget(), ui.TabDel);
    // The caption is compared exactly, including the trailing space.
    QCOMPARE(ui.GbSchedule->title(), u"4. Automation Paramaters "_s);
    QVERIFY(!ui.GbSchedule->isChecked());
    QVERIFY(ui.GbSchedule->CheckBox8->isChecked());
    QVERIFY(!ui.GbSchedule->CheckBox8->isEnabled()); // the group is off
    QCOMPARE(ui.GbSchedule->weekdayBoxes[3]->text(), u"Thusday"_s);
    // The period combo has 44 items; item 36 is checked by its exact text, including the double
    // space.
    QCOMPARE(ui.GbSchedule->ComboBox1->count(), 44);
    QCOMPARE(ui.GbSchedule->ComboBox1->itemText(36), u"First Sunday  of the month"_s);
    QCOMPARE(ui.PswIni->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    QVERIFY(!ui.ShowHints->isChecked());

    // Short part as tooltip, long part in the status bar.
    const struct
    {
        // The control whose two texts are checked.
        QWidget* widget;
        // The expected tooltip; an empty string means the control has no tooltip and only a
        // status-bar text.
        const char* tip;
        // The expected status-bar text, the long part of the hint.
        const char* status;
    } hints[] = {
        {ui.BttnBrowse, "Browse", " Choose a file KSV"},
        {ui.ComboKsvFile, "", "Query files *.KSV List / CTRL+Clic to reset."},
        {ui.ComboPath, "", "Archives storage drive unit (+- directory). Last used by default."},
        {ui.UpArchAge, "Max number of dated archive on medium.", "Max number of dated archive on medium."},
        {ui.CbQuitOS, "", "Close Windows OS at the end of DataSaving process."},
        {ui.PnNew, "", "Reset canvas and prepare for a new query."},
        {ui.PnDel, "Delete this query", "Delete this query"},
        {ui.GbSchedule->CbMini, "", "Run Data Saving but only a small information showed on taskbar."}};
    // For UpArchAge and PnDel the tooltip and the status text are identical; for the others they
    // differ or the tooltip is empty.
    for (const auto& h : hints) {
        QCOMPARE(h.widget->toolTip(), QString::fromLatin1(h.tip));
        QCOMPARE(h.widget->statusTip(), QString::fromLatin1(h.status));
    }
}

void TestKsvProWindow::startShowsTheQueryFolder()
{
    // No history: the query folder's files fill the list and [KsvFile]; the field shows the
    // history's last entry, whose query is loaded.
    writeFile(m->query(u"b.ksv"_s), "[divers]\r\narch=Bee\r\n");
    // a.ksv is written after b.ksv, yet it becomes the combo's first item, so the list order comes
    // from the file names and not from the order the files were created.
    writeFile(m->query(u"a.ksv"_s), "[divers]\r\narch=Ay\r\n");
    writeFile(m->settings(), "[KsvFile]\r\nlast=C:\\Kestrave\\Ksv\\b.ksv\r\n");
    auto form = startEditor();
    const TKsvProForm1Controls& ui = form->controls();
    // With no history in the settings, both files of the query folder fill the combo.
    QCOMPARE(ui.ComboKsvFile->count(), 2);
    QCOMPARE(ui.ComboKsvFile->itemText(0), u"C:\\Kestrave\\Ksv\\a.ksv"_s);
    // The [KsvFile] last key picks which of the listed queries is loaded, here b.ksv.
    QCOMPARE(form->queryFile(), u"C:\\Kestrave\\Ksv\\b.ksv"_s);
    QCOMPARE(ui.EdArchiveName->text(), u"Bee"_s);
    QVERIFY(!form->isModified());
    const IniDocument settings = IniDocument::fromBytes(readFile(m->settings()));
    // At start the folder's list is written back into [KsvFile] as numbered keys; n1 holds b.ksv,
    // the list's second item.
    QCOMPARE(settings.readString(u"KsvFile"_s, u"n1"_s), u"C:\\Kestrave\\Ksv\\b.ksv"_s);

    // No query at all: empty name and comment, the modified flag down.
    QFile::remove(m->query(u"a.ksv"_s));
    QFile::remove(m->query(u"b.ksv"_s));
    // Removing the settings as well takes away [KsvFile], so nothing is left to name a query at
    // start.
    QFile::remove(m->settings());
    auto empty = startEditor();
    QCOMPARE(empty->controls().EdArchiveName->text(), QString());
    QCOMPARE(empty->controls().EditComment->text(), QString());
    // With no query loaded, the target label shows its placeholder text instead of a file name.
    QCOMPARE(empty->controls().LbTargetFile->text(), u"A Zip or Exe archive file"_s);
    QVERIFY(!empty->isModified());
}

void TestKsvProWindow::startArgument_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("arch");
    // The drive letter and the folder names take the spelling of the folders on disk:
    // c:\kestrave\ksv becomes C:\Kestrave\Ksv.
    QTest::newRow("DOS path") << u"c:\\kestrave\\ksv\\job.ksv"_s << u"C:\\Kestrave\\Ksv\\job.ksv"_s
                              << u"Job"_s;
    QTest::newRow("native path") << u"@/c/Kestrave/Ksv/job.ksv"_s << u"C:\\Kestrave\\Ksv\\job.ksv"_s
                                 << u"Job"_s;
    // The file name takes its on-disk case too: JOB.KSV is shown as job.ksv, the name written
    // below.
    QTest::newRow("upper-case extension")
        << u"C:\\Kestrave\\Ksv\\JOB.KSV"_s << u"C:\\Kestrave\\Ksv\\job.ksv"_s << u"Job"_s;
    // An argument that does not end in .ksv is ignored, and the editor falls back to [KsvFile]
    // last, other.ksv.
    QTest::newRow("not a query file")
        << u"C:\\Kestrave\\Ksv\\job.txt"_s << u"C:\\Kestrave\\Ksv\\other.ksv"_s << u"Other"_s;
}

void TestKsvProWindow::startArgument()
{
    QFETCH(QString, argument);
    QFETCH(QString, field);
    QFETCH(QString, arch);
    writeFile(m->query(u"job.ksv"_s), "[divers]\r\narch=Job\r\n");
    writeFile(m->query(u"other.ksv"_s), "[divers]\r\narch=Other\r\n");
    writeFile(m->settings(), "[KsvFile]\r\nlast=C:\\Kestrave\\Ksv\\other.ksv\r\n");
    // An argument starting with '@' is a host path inside the sandbox; the machine's root replaces
    // the '@', so /c/... under it is the drive C: folder.
    if (argument.startsWith(u'@'))
        argument = m->root() + argument.mid(1);
    auto form = startEditor(argument);
    QCOMPARE(form->queryFile(), field);
    QCOMPARE(form->controls().EdArchiveName->text(), arch);
}

void TestKsvProWindow::saveKeepsWhatTheEditorDoesNotOwn()
{
    const QString file = m->query(u"hand.ksv"_s);
    writeFile(file, kHandMade);
    // The target folder E:\Backups exists beforehand, so the save asks no create-folder question
    // and the only recorded question is the saved notice.
    QDir().mkpath(m->root() + u"/e/Backups"_s);
    auto form = startEditor(u"C:\\Kestrave\\Ksv\\hand.ksv"_s);
    const TKsvProForm1Controls& ui = form->controls();
    QCOMPARE(ui.EdArchiveName->text(), u"Docs"_s);
    // level=4 from [divers] is read into the compression spin box.
    QCOMPARE(ui.UpTxComp->value(), 4);
    // subdir=0 and storepath=0 clear both boxes of the file selection dialog.
    QVERIFY(!form->addForm()->CbPath->isChecked() && !form->addForm()->CbSubDir->isChecked());
    // The relative entry "Docs\*.doc" is shown completed with PatchExeKsv from [application], as
    // an absolute path in row 1.
    QCOMPARE(form->addForm()->SelectedList->item(1)->text(), u"C:\\Apps\\Tool\\Docs\\*.doc"_s);

    // Save with the run-a-file box cleared: scmd stays as it is.
    SfxOptions sfx = form->sfxDialog()->options();
    // The run-a-file option is turned off and scmd changed. The file must still hold scmd=keep.exe
    // afterwards, while runfile=0 is written.
    sfx.runfile = false;
    sfx.scmd = u"other.exe"_s;
    form->sfxDialog()->setOptions(sfx);
    QVERIFY(form->Bttn3DModifCmdClick());
    QCOMPARE(m->questions(), QStringList{u"information|"_s + escaped(T::querySaved())});

    const QByteArray saved = readFile(file);
    QVERIFY2(!saved.contains('\r'), saved.constData()); // the file's line ends
    // The comment line, the unknown key, the subdir and storepath keys, the old scmd, the whole
    // [application] section and the Windows-1252 byte in [mine] must all survive the save
    // unchanged.
    for (const char* line :
         {"; written by hand\n", "colour=blue\n", "subdir=0\n", "storepath=0\n", "scmd=keep.exe\n",
          "[application]\nNameExeKsv=TOOL.EXE\nPatchExeKsv=C:\\Apps\\Tool\n", "[mine]\nx=caf\xe9\n"})
        QVERIFY2(saved.contains(line), line);
    // The relative entry is written back completed.
    QVERIFY(saved.contains(
        "[add]\n1=C:\\Data\\*.*<>11\n2=C:\\Apps\\Tool\\Docs\\*.doc\n[exc]\n1=C:\\Data\\*.tmp\n"));
    // runfile is written from the dialog's option even though scmd is left alone.
    QVERIFY(saved.contains("\nrunfile=0\n"));
    QVERIFY(!form->isModified());
    // The query shortcuts are refreshed in the Start-menu folder.
    const QDir shortcuts(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                         u"/applications/Kestrave backups"_s);
    // Exactly one launcher whose name begins with the query's base name is expected, and its
    // contents must mention hand.ksv.
    const QStringList launchers = shortcuts.entryList({u"kestrave-query-file-hand*.desktop"_s}, QDir::Files);
    QCOMPARE(launchers.size(), 1);
    QVERIFY(readFile(shortcuts.filePath(launchers.first())).contains("hand.ksv"));
}

void TestKsvProWindow::modifiedFlag_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("modified");
    // Schedule controls (other than the caption box) and the self-extractor options leave the
    // flag down; every other edit raises it.
    QTest::newRow("day mode") << u"dayMode"_s << false;
    QTest::newRow("time mode and time") << u"time"_s << false;
    QTest::newRow("run options") << u"runOptions"_s << false;
    QTest::newRow("self-extractor options") << u"sfxOptions"_s << false;
    QTest::newRow("caption box") << u"captionBox"_s << true;
    QTest::newRow("archive name typed") << u"archiveName"_s << true;
    QTest::newRow("comment typed") << u"comment"_s << true;
    QTest::newRow("password box") << u"password"_s << true;
    QTest::newRow("self-extracting box") << u"sfxBox"_s << true;
    QTest::newRow("compression level") << u"level"_s << true;
    QTest::newRow("target typed") << u"target"_s << true;
    QTest::newRow("file selection opened") << u"files"_s << true;
}

void TestKsvProWindow::modifiedFlag()
{
    QFETCH(QString, action);
    QFETCH(bool, modified);
    // The [RunService] line makes the schedule group come up checked, as the next checks show, so
    // its controls can be used without first ticking the caption box.
    writeFile(m->query(u"q.ksv"_s),
              "[divers]\r\narch=Q\r\n[RunService]\r\n1=A T J= LMMJVSD P 01:00             NN "
              "C:\\Kestrave\\Ksv\\q.ksv\r\n");
    auto form = startEditor(u"C:\\Kestrave\\Ksv\\q.ksv"_s);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    const TKsvProForm1Controls& ui = form->controls();
    ScheduleGroup* g = ui.GbSchedule;
    QVERIFY(g->isChecked());
    // Loading a query never raises the modified flag by itself.
    QVERIFY(!form->isModified());

    if (action == u"dayMode"_s) {
        QTest::mouseClick(g->RBttnAtDayWeek, Qt::LeftButton);
        QTest::mouseClick(g->weekdayBoxes[2], Qt::LeftButton);
        QVERIFY(g->weekdayBoxes[2]->isChecked());
    } else if (action == u"time"_s) {
        QTest::mouseClick(g->RBttnEachTime, Qt::LeftButton);
        g->CptHour4->stepUp();
        QVERIFY(g->RBttnEachTime->isChecked());
    } else if (action == u"runOptions"_s) {
        QTest::mouseClick(g->CbMini, Qt::LeftButton);
        QTest::mouseClick(g->CheckBox9, Qt::LeftButton);
        QVERIFY(g->CbMini->isChecked());
    } else if (action == u"sfxOptions"_s) {
        // whenModalShows runs the handler once the CfgSFX dialog opens modally. The handler
        // changes the title option and accepts, so LbSFXOptionsClick can return.
        whenModalShows<CfgSFX>([](CfgSFX* dialog) {
            SfxOptions o = dialog->options();
            o.stitre = u"Changed"_s;
            dialog->setOptions(o);
            dialog->accept();
        });
        form->LbSFXOptionsClick();
        // The dialog's change is kept in the options, yet the row expects the modified flag still
        // down.
        QCOMPARE(form->sfxDialog()->options().stitre, u"Changed"_s);
    } else if (action == u"captionBox"_s) {
        // Only the clicked signal is emitted and the checked state is not changed, so the signal
        // alone is what raises the flag.
        g->clicked(false);
    } else if (action == u"archiveName"_s) {
        QTest::keyClicks(ui.EdArchiveName, u"x"_s);
    } else if (action == u"comment"_s) {
        QTest::keyClicks(ui.EditComment, u"x"_s);
    } else if (action == u"password"_s) {
        QTest::mouseClick(ui.CBPassWord, Qt::LeftButton);
    } else if (action == u"sfxBox"_s) {
        QTest::mouseClick(ui.CBExe, Qt::LeftButton);
    } else if (action == u"level"_s) {
        ui.UpTxComp->stepUp();
    } else if (action == u"target"_s) {
        // Focus is put on the combo first so the typed key reaches its line edit.
        ui.ComboPath->setFocus();
        QTest::keyClicks(ui.ComboPath, u"x"_s);
    } else if (action == u"files"_s) {
        // The dialog is closed at once with Button3; just opening the file selection raises the
        // flag, even though the selection is not touched.
        whenModalShows<TAddForm>([](TAddForm* files) { files->Button3->click(); });
        QTest::mouseClick(ui.Bttn3dAddForm, Qt::LeftButton, {}, ui.Bttn3dAddForm->rect().center());
    }
    QCOMPARE(form->isModified(), modified);
}

void TestKsvProWindow::otherFileDropsUnmarkedChanges()
{
    // Self-extractor options changed alone: another query file is loaded without a question.
    writeFile(m->query(u"a.ksv"_s), "[divers]\r\narch=A\r\nstitre=Old\r\n");
    writeFile(m->query(u"b.ksv"_s), "[divers]\r\narch=B\r\n");
    auto form = startEditor(u"C:\\Kestrave\\Ksv\\a.ksv"_s);
    SfxOptions o = form->sfxDialog()->options();
    o.stitre = u"New"_s;
    form->sfxDialog()->setOptions(o);
    // The new name is put into the field and the change handler is called directly, which is the
    // path a changed query file name takes.
    form->controls().ComboKsvFile->setEditText(u"C:\\Kestrave\\Ksv\\b.ksv"_s);
    form->ComboKsvFileChange();
    // No question is asked, because the self-extractor change did not raise the modified flag.
    QCOMPARE(m->questions(), QStringList());
    QCOMPARE(form->controls().EdArchiveName->text(), u"B"_s);
    // a.ksv still holds the old title, so the unmarked change was dropped and not saved.
    QVERIFY(readFile(m->query(u"a.ksv"_s)).contains("stitre=Old"));

    // A real edit asks; No drops it.
    QTest::keyClicks(form->controls().EdArchiveName, u"x"_s);
    form->controls().ComboKsvFile->setEditText(u"C:\\Kestrave\\Ksv\\a.ksv"_s);
    form->ComboKsvFileChange();
    // With no scripted answer the confirmation gets No, just as the first Delete in deleteQueries
    // does nothing.
    QCOMPARE(m->questions(), QStringList{u"confirmation|WARNING, save your recent modifications ?"_s});
    QCOMPARE(form->controls().EdArchiveName->text(), u"A"_s);
    // The No answer leaves b.ksv byte for byte as it was written.
    QVERIFY(readFile(m->query(u"b.ksv"_s)) == "[divers]\r\narch=B\r\n");

    // A name without a dot gets ".KSV".
    writeFile(m->query(u"c.KSV"_s), "[divers]\r\narch=Cee\r\n");
    form->controls().ComboKsvFile->setEditText(u"C:\\Kestrave\\Ksv\\c"_s);
    form->ComboKsvFileChange();
    QCOMPARE(form->queryFile(), u"C:\\Kestrave\\Ksv\\c.KSV"_s);
    QCOMPARE(form->controls().EdArchiveName->text(), u"Cee"_s);
}

void TestKsvProWindow::refusals_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("message");
    // Each row expects exactly one error in the transcript, in escaped form.
    QTest::newRow("missing query file") << u"missing"_s << u"error|"_s + escaped(T::chooseExistingFile());
    QTest::newRow("forbidden characters")
        << u"characters"_s << u"error|"_s + escaped(T::forbiddenCharacters());
    QTest::newRow("empty name") << u"empty"_s << u"error|"_s + escaped(T::noArchiveName());
    QTest::newRow("read-only query file")
        << u"readonly"_s
        << u"error|"_s + escaped(T::cannotSaveQuery(u"C:\\Kestrave\\Ksv\\q.ksv"_s, T::readOnlyReason()));
}

void TestKsvProWindow::refusals()
{
    QFETCH(QString, situation);
    QFETCH(QString, message);
    // The original bytes, used at the end to prove a refused save wrote nothing.
    const QByteArray before = "[divers]\r\narch=Q\r\ndest=C:\\\r\n";
    writeFile(m->query(u"q.ksv"_s), before);
    auto form = startEditor(u"C:\\Kestrave\\Ksv\\q.ksv"_s);
    const TKsvProForm1Controls& ui = form->controls();
    // The comment is edited so the form has something to save and the modified flag is up.
    QTest::keyClicks(ui.EditComment, u"changed"_s);
    if (situation == u"missing"_s)
        QFile::remove(m->query(u"q.ksv"_s));
    else if (situation == u"characters"_s)
        ui.EdArchiveName->setText(u"a?b"_s);
    else if (situation == u"empty"_s)
        ui.EdArchiveName->clear();
    else
        QFile::setPermissions(m->query(u"q.ksv"_s), QFileDevice::ReadOwner);
    // Questions recorded while starting are dropped so only the save's message is compared.
    m->clearTranscript();

    // A refused save returns false.
    QVERIFY(!form->Bttn3DModifCmdClick());
    QCOMPARE(m->questions(), QStringList{message});
    // The missing-file case has no file to compare, so the byte check is skipped there.
    if (situation != u"missing"_s)
        QCOMPARE(readFile(m->query(u"q.ksv"_s)), before);
    QVERIFY(form->isModified()); // nothing saved, nothing forgotten
    QCOMPARE(ui.EditComment->text(), u"changed"_s);
}

void TestKsvProWindow::targetFolderIsCreated()
{
    writeFile(m->query(u"q.ksv"_s), "[divers]\r\narch=Q\r\ndest=E:\\New\\Deep\\\r\n");
    auto form = startEditor(u"C:\\Kestrave\\Ksv\\q.ksv"_s);
    // Yes answers the create-folder question that the save asks for the missing target
    // E:\New\Deep\.
    m->setScript({u"Yes"_s});
    QVERIFY(form->Bttn3DModifCmdClick());
    QCOMPARE(m->questions().first(), u"warning|[ E:\\New\\Deep\\ ] \\r\\nCreate this directory ?"_s);
    // The drive E: maps to the sandbox folder e under the root, and the whole chain of folders is
    // created.
    QVERIFY(QFileInfo(m->root() + u"/e/New/Deep"_s).isDir());

    // No: the query is saved all the same, the folder is not made.
    form->controls().ComboPath->setEditText(u"E:\\Other\\"_s);
    m->setScript({u"No"_s});
    QVERIFY(form->Bttn3DModifCmdClick());
    // With No the folder is not created, but the query file still gets the new dest value.
    QVERIFY(!QFileInfo::exists(m->root() + u"/e/Other"_s));
    QVERIFY(readFile(m->query(u"q.ksv"_s)).contains("dest=E:\\Other\\"));
}

void TestKsvProWindow::saveAs_data()
{
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<bool>("saved");
    // "path:" answers the save dialog with that file name. The name "fresh" has no extension, so
    // the saved file becomes fresh.ksv.
    QTest::newRow("new name") << QStringList{u"path:C:\\Kestrave\\Ksv\\fresh"_s} << true;
    QTest::newRow("existing file, Yes")
        << QStringList{u"path:C:\\Kestrave\\Ksv\\other.ksv"_s, u"Yes"_s} << true;
    QTest::newRow("existing file, No")
        << QStringList{u"path:C:\\Kestrave\\Ksv\\other.ksv"_s, u"No"_s} << false;
    // "cancel" closes the save dialog without a file.
    QTest::newRow("dialog cancelled") << QStringList{u"cancel"_s} << false;
}

void TestKsvProWindow::saveAs()
{
    QFETCH(QStringList, script);
    QFETCH(bool, saved);
    const QByteArray other = "[divers]\r\narch=Other\r\n";
    writeFile(m->query(u"q.ksv"_s), "[divers]\r\narch=Q\r\n");
    writeFile(m->query(u"other.ksv"_s), other);
    auto form = startEditor(u"C:\\Kestrave\\Ksv\\q.ksv"_s);
    // The key goes in after the loaded name, so a successful save writes arch=Q2.
    QTest::keyClicks(form->controls().EdArchiveName, u"2"_s);
    m->setScript(script);
    QCOMPARE(form->Bttn3dAddClick(), saved);

    // "path:" has five characters, so mid(5) leaves the chosen file name; for the cancelled row
    // the target stays empty.
    const QString target = script.first().startsWith(u"path:"_s) ? script.first().mid(5) : QString();
    if (!saved) {
        // Nothing written anywhere, the field unchanged.
        QCOMPARE(form->queryFile(), u"C:\\Kestrave\\Ksv\\q.ksv"_s);
        QCOMPARE(readFile(m->query(u"other.ksv"_s)), other);
        QCOMPARE(readFile(m->query(u"q.ksv"_s)), QByteArray("[divers]\r\narch=Q\r\n"));
        // A failed Save as keeps the edit and its modified flag.
        QVERIFY(form->isModified());
        return;
    }
    // The extension is added only when the chosen name lacks it, as in the "fresh" row.
    const QString expected = target.endsWith(u".ksv"_s) ? target : target + u".ksv"_s;
    QCOMPARE(form->queryFile(), expected);
    // The file name after the last backslash is looked up in the sandbox's query folder.
    const QString native = m->query(expected.mid(expected.lastIndexOf(u'\\') + 1));
    QVERIFY(readFile(native).contains("arch=Q2"));
    QVERIFY(!form->isModified());
    // The transcript's question at index 1 is the overwrite confirmation, the one that follows the
    // save dialog.
    if (target.endsWith(u"other.ksv"_s))
        QCOMPARE(m->questions().at(1),
                 u"confirmation|[ C:\\Kestrave\\Ksv\\other.ksv ] already exist. Do you want to "
                 u"overwrite ?"_s);
}

void TestKsvProWindow::deleteQueries()
{
    writeFile(m->query(u"a.ksv"_s), "[divers]\r\narch=A\r\n");
    writeFile(m->query(u"b.ksv"_s), "[divers]\r\narch=B\r\n");
    // Two schedules are registered in the settings: n0 for a.ksv, and n1 for a query outside the
    // query folder.
    writeFile(m->settings(),
              "[RunServiceKsv]\r\nn0=A T J= LMMJVSD P 01:00             NN C:\\Kestrave\\Ksv\\a.ksv\r\n"
              "n1=A T J= LMMJVSD P 02:00             NN C:\\Other\\o.ksv\r\n");
    auto form = startEditor(u"C:\\Kestrave\\Ksv\\a.ksv"_s);

    // No: nothing happens.
    form->Bttn3dDelCmdClick();
    QVERIFY(QFileInfo::exists(m->query(u"a.ksv"_s)));
    QCOMPARE(form->queryFile(), u"C:\\Kestrave\\Ksv\\a.ksv"_s);

    // Yes: the file goes, its schedule too, the next file is shown.
    m->setScript({u"Yes"_s});
    form->Bttn3dDelCmdClick();
    QVERIFY(!QFileInfo::exists(m->query(u"a.ksv"_s)));
    QCOMPARE(form->queryFile(), u"C:\\Kestrave\\Ksv\\b.ksv"_s);
    QCOMPARE(form->controls().EdArchiveName->text(), u"B"_s);
    const IniDocument settings = IniDocument::fromBytes(readFile(m->settings()));
    // Only a.ksv's schedule goes, and the remaining one is renumbered from n1 to n0.
    QCOMPARE(settings.keys(u"RunServiceKsv"_s), QStringList{u"n0"_s});
    QVERIFY(settings.readString(u"RunServiceKsv"_s, u"n0"_s).endsWith(u"o.ksv"_s));

    // The last file: the field is left empty, the controls show the defaults.
    m->setScript({u"Yes"_s});
    form->Bttn3dDelCmdClick();
    QVERIFY(!QFileInfo::exists(m->query(u"b.ksv"_s)));
    QCOMPARE(form->queryFile(), QString());
    QCOMPARE(form->controls().ComboKsvFile->count(), 0);
    // After the last file is deleted, the archive name shows SansNom, while the query field is
    // empty.
    QCOMPARE(form->controls().EdArchiveName->text(), u"SansNom"_s);
}

void TestKsvProWindow::newBrowseAndCtrlClick()
{
    writeFile(m->query(u"a.ksv"_s),
              "[divers]\r\narch=A\r\n[RunService]\r\n1=A T J= LMMJVSD R 08:00 18:30 01:15 "
              "NN C:\\Kestrave\\Ksv\\a.ksv\r\n");
    writeFile(m->c(u"Elsewhere/b.ksv"_s), "[divers]\r\narch=Bee\r\n");
    auto form = startEditor(u"C:\\Kestrave\\Ksv\\a.ksv"_s);
    const TKsvProForm1Controls& ui = form->controls();
    // The loaded "R 08:00 18:30 01:15" part selects the each-time mode.
    QVERIFY(ui.GbSchedule->RBttnEachTime->isChecked());

    // New: the schedule controls reset, the field names the default new file; nothing else.
    form->Btn3dNewClick();
    // The new file name sits in the Kestrave folder itself, not in its Ksv query folder.
    QCOMPARE(form->queryFile(), u"C:\\Kestrave\\SansNom.ksv"_s);
    QVERIFY(ui.GbSchedule->RbttnTimeOnceAt->isChecked());
    // New leaves the archive name as the loaded query had it.
    QCOMPARE(ui.EdArchiveName->text(), u"A"_s);
    QCOMPARE(ui.LbQueryFile->text(), u"C:\\Kestrave\\SansNom.ksv"_s);

    // Open: the chosen file is loaded and joins the field's history.
    m->setScript({u"path:C:\\Elsewhere\\b.ksv"_s});
    form->BttnBrowseClick();
    // The open dialog is recorded with its title, and the scripted path answers it.
    QCOMPARE(m->questions(), QStringList{u"open|Open un query file KSV for changes"_s});
    QCOMPARE(form->queryFile(), u"C:\\Elsewhere\\b.ksv"_s);
    QCOMPARE(ui.EdArchiveName->text(), u"Bee"_s);
    // The opened file goes to the top of the field's history.
    QCOMPARE(ui.ComboKsvFile->itemText(0), u"C:\\Elsewhere\\b.ksv"_s);

    // A click with Ctrl held empties the history; the query shown stays.
    QVERIFY(ui.ComboKsvFile->count() > 1);
    QTest::mousePress(ui.ComboKsvFile, Qt::LeftButton);
    QVERIFY(ui.ComboKsvFile->count() > 1); // without Ctrl: nothing
    QTest::mouseRelease(ui.ComboKsvFile, Qt::LeftButton);
    setEnv("KESTRAVE_CTRL", u"1"_s);
    QTest::mousePress(ui.ComboKsvFile, Qt::LeftButton);
    // The variable is emptied right after the one press, so no later event sees it set.
    setEnv("KESTRAVE_CTRL", QString());
    // The press with KESTRAVE_CTRL set empties the history list, while the query shown stays
    // loaded.
    QCOMPARE(ui.ComboKsvFile->count(), 0);
    QCOMPARE(form->queryFile(), u"C:\\Elsewhere\\b.ksv"_s);
}

void TestKsvProWindow::pageChange()
{
    writeFile(m->query(u"a.ksv"_s),
              "[divers]\r\narch=A\r\nnote=kept\r\n[add]\r\n1=C:\\Data\\*.*<>11\r\n"
              "[RunService]\r\n1=A T J= LMMJVSD R 08:00 18:30 01:15 NN C:\\Kestrave\\Ksv\\a.ksv\r\n");
    writeFile(m->query(u"b.ksv"_s), "[divers]\r\narch=B\r\n");
    writeFile(m->settings(), "[KsvFile]\r\nlast=C:\\Kestrave\\Ksv\\b.ksv\r\n");
    auto form = startEditor(u"C:\\Kestrave\\Ksv\\a.ksv"_s);
    const TKsvProForm1Controls& ui = form->controls();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));

    ui.PageControl1->setCurrentWidget(ui.TabAdd);
    // Shared is visible on the new-query page.
    QVERIFY(ui.Shared->isVisible());
    // The query-file combo and the Browse button are hidden there, and the new-file label takes
    // their place.
    QVERIFY(!ui.ComboKsvFile->isVisible() && !ui.BttnBrowse->isVisible() && ui.Lb3dNewFileKsv->isVisible());
    // The new-file label shows the date prefix followed by NoName.ksv, and the header shows the
    // same name.
    QCOMPARE(ui.Lb3dNewFileKsv->text(), u"0703NoName.ksv"_s);
    QCOMPARE(ui.LbQueryFile->text(), u"0703NoName.ksv"_s);
    QCOMPARE(ui.EdArchiveName->text(), u"NoName"_s);
    // The file selection starts empty on the new page.
    QCOMPARE(form->addForm()->SelectedList->count(), 0);
    QVERIFY(ui.GbSchedule->RbttnTimeOnceAt->isChecked()); // the schedule controls reset
    QCOMPARE(ui.EditComment->text(), u"kept"_s);          // the other controls stay
    // Switching pages does not raise the modified flag.
    QVERIFY(!form->isModified());

    // Back: the field takes [KsvFile] last, whose query is loaded.
    ui.PageControl1->setCurrentWidget(ui.TabDel);
    QVERIFY(ui.ComboKsvFile->isVisible() && !ui.Lb3dNewFileKsv->isVisible());
    // Coming back loads the [KsvFile] last entry, b.ksv, and not a.ksv, the file open before the
    // switch.
    QCOMPARE(form->queryFile(), u"C:\\Kestrave\\Ksv\\b.ksv"_s);
    QCOMPARE(ui.EdArchiveName->text(), u"B"_s);

    // A modified query on the new page is saved where the user says, never over the file the
    // hidden field names; a cancelled dialog keeps the page.
    ui.PageControl1->setCurrentWidget(ui.TabAdd);
    QTest::keyClicks(ui.EdArchiveName, u"X"_s);
    // Yes accepts saving the edit, then "cancel" closes the save dialog. The switch is refused and
    // the page stays on TabAdd.
    m->setScript({u"Yes"_s, u"cancel"_s});
    ui.PageControl1->setCurrentWidget(ui.TabDel);
    QCOMPARE(ui.PageControl1->currentWidget(), ui.TabAdd);
    // The hidden field still names b.ksv, yet b.ksv is not written.
    QCOMPARE(readFile(m->query(u"b.ksv"_s)), QByteArray("[divers]\r\narch=B\r\n"));
    m->setScript({u"Yes"_s, u"path:C:\\Kestrave\\Ksv\\new.ksv"_s});
    ui.PageControl1->setCurrentWidget(ui.TabDel);
    QCOMPARE(ui.PageControl1->currentWidget(), ui.TabDel);
    // The typed X follows the name NoName, and the query is saved only to the file chosen in the
    // dialog.
    QVERIFY(readFile(m->query(u"new.ksv"_s)).contains("arch=NoNameX"));
    QCOMPARE(readFile(m->query(u"b.ksv"_s)), QByteArray("[divers]\r\narch=B\r\n"));
}

void TestKsvProWindow::closing_data()
{
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QString>("savedTo");
    // An unmodified query closes without a question.
    QTest::newRow("unmodified") << true << QStringList{} << true << QString();
    // A modified query that is answered No closes without writing.
    QTest::newRow("modified, No") << true << QStringList{u"No"_s} << true << QString();
    // Yes saves over the loaded q.ksv before the window closes.
    QTest::newRow("modified, Yes") << true << QStringList{u"Yes"_s} << true << u"q.ksv"_s;
    // The file is gone: the editor asks where to save instead of dropping the edits.
    QTest::newRow("file gone, Yes, saved elsewhere")
        << false << QStringList{u"Yes"_s, u"path:C:\\Kestrave\\Ksv\\rescued.ksv"_s} << true
        << u"rescued.ksv"_s;
    QTest::newRow("file gone, Yes, dialog cancelled")
        << false << QStringList{u"Yes"_s, u"cancel"_s} << false << QString();
}

void TestKsvProWindow::closing()
{
    QFETCH(bool, fileExists);
    QFETCH(QStringList, script);
    QFETCH(bool, closed);
    QFETCH(QString, savedTo);
    writeFile(m->query(u"q.ksv"_s), "[divers]\r\narch=Q\r\n");
    auto form = startEditor(u"C:\\Kestrave\\Ksv\\q.ksv"_s);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    // Every row that scripts an answer first types a Z so the close has edits to ask about; the
    // unmodified row types nothing.
    if (!script.isEmpty())
        QTest::keyClicks(form->controls().EdArchiveName, u"Z"_s);
    if (!fileExists)
        QFile::remove(m->query(u"q.ksv"_s));
    form->controls().ComboPath->setEditText(u"E:\\Keep\\"_s);
    // The target path is added to the combo's history so that the saved history can be checked
    // after the close.
    ComboHistoryAdapter::addCurrentText(form->controls().ComboPath);
    m->setScript(script);
    m->clearTranscript();

    // close() returns false when the close is refused.
    QCOMPARE(form->close(), closed);
    if (!savedTo.isEmpty())
        QVERIFY(readFile(m->query(savedTo)).contains("arch=QZ"));
    if (!closed) {
        QVERIFY(form->isModified());
        return;
    }
    // The scheduler is started; the histories are kept.
    const QStringList lines = m->transcript();
    // The transcript records started programs as "act|start|..."; some line must start one whose
    // text mentions sv_run, case ignored.
    QVERIFY(std::any_of(lines.cbegin(), lines.cend(), [](const QString& line) {
        return line.startsWith(u"act|start|"_s) && line.contains(u"sv_run"_s, Qt::CaseInsensitive);
    }));
    const IniDocument settings = IniDocument::fromBytes(readFile(m->settings()));
    // The target history is written as numbered keys, and n0 holds the path added before the
    // close.
    QCOMPARE(settings.readString(u"HistoryNOParmDir"_s, u"n0"_s), u"E:\\Keep\\"_s);
    // The HWC section's last key holds *.*, even though the file selection was never opened in
    // this test.
    QCOMPARE(settings.readString(u"HWC"_s, u"last"_s), u"*.*"_s);
    QVERIFY(settings.hasSection(u"KsvFile"_s));
}

void TestKsvProWindow::administrator_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("c");
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<bool>("runnerOpen");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("allowed");
    // The stored value is made with AdminPassword::digest, so the settings hold the form the
    // editor compares the typed password against.
    const QString digest = AdminPassword::digest(u"Open sesame"_s);
    QTest::newRow("right password") << digest << u"0"_s << QStringList{u"text:Open sesame"_s} << false << true
                                    << true;
    // With c=0 a wrong password is refused, and an error follows the question.
    QTest::newRow("wrong password, c=0")
        << digest << u"0"_s << QStringList{u"text:x"_s} << false << true << false;
    QTest::newRow("cancelled, c=0") << digest << u"0"_s << QStringList{u"cancel"_s} << false << true << false;
    // Without a c key the question is still asked, but a wrong answer is not refused.
    QTest::newRow("wrong password, c missing")
        << digest << QString() << QStringList{u"text:x"_s} << false << true << true;
    // With an empty stored value, no password is asked.
    QTest::newRow("no password") << QString() << u"0"_s << QStringList{} << false << false << true;
    // This stored value asks nothing and allows the editor.
    QTest::newRow("built-in value") << u"6B0E4F27 A5C8D913 7F2E0B64 C1D95A38 E40B7C12"_s << u"0"_s
                                    << QStringList{} << false << false << true;
    // While a window titled KESTRAVE is registered, the editor asks nothing even with a password
    // set.
    QTest::newRow("runner open") << digest << u"0"_s << QStringList{} << true << false << true;
}

void TestKsvProWindow::administrator()
{
    QFETCH(QString, stored);
    QFETCH(QString, c);
    QFETCH(QStringList, script);
    QFETCH(bool, runnerOpen);
    QFETCH(bool, asked);
    QFETCH(bool, allowed);
    // The [admini] section gets passw, and a c key only when the row gives one.
    QByteArray settings = "[admini]\r\npassw=" + stored.toUtf8() + "\r\n";
    if (!c.isEmpty())
        settings += "c=" + c.toUtf8() + "\r\n";
    writeFile(m->settings(), settings);
    m->setScript(script);
    // The registry object lives until the test returns, so the title stays registered while the
    // editor starts.
    WindowRegistry runner;
    if (runnerOpen)
        QVERIFY(runner.registerTitle(u"KESTRAVE"_s));

    auto form = startEditor();
    QStringList expected;
    if (asked)
        expected << u"password|Administrator password:"_s;
    if (!allowed)
        expected << u"error|Forbidden use by your administrator"_s;
    QCOMPARE(m->questions(), expected);
    // endRequested is true exactly in the refused rows.
    QCOMPARE(form->endRequested(), !allowed);
}

void TestKsvProWindow::keys()
{
    writeFile(m->query(u"q.ksv"_s), "[divers]\r\narch=Q\r\n");
    auto form = startEditor(u"C:\\Kestrave\\Ksv\\q.ksv"_s);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QWidget* focus = form->controls().EditComment;
    focus->setFocus();

    QTest::keyClick(focus, Qt::Key_F12, Qt::AltModifier);
    QTest::keyClick(focus, Qt::Key_F11, Qt::AltModifier);
    // Alt+F12 records an edit action on the loaded query file, and Alt+F11 records an open action
    // on the settings file.
    QCOMPARE(m->transcript(),
             (QStringList{u"act|edit|C:\\Kestrave\\Ksv\\q.ksv"_s, u"act|open|C:\\Kestrave\\kestrave.ini"_s}));
    // Alt with another modifier is not Alt alone: F12 rescans the query folder.
    writeFile(m->query(u"late.ksv"_s), "");
    QTest::keyClick(focus, Qt::Key_F12, Qt::AltModifier | Qt::ShiftModifier);
    // The rescan picks up late.ksv next to q.ksv, and the loaded query does not change.
    QCOMPARE(form->controls().ComboKsvFile->count(), 2);
    QCOMPARE(form->queryFile(), u"C:\\Kestrave\\Ksv\\q.ksv"_s);
    // Esc closes.
    QTest::keyClick(focus, Qt::Key_Escape);
    // Esc hides the window.
    QVERIFY(!form->isVisible());
}

void TestKsvProWindow::scheduleThroughTheWindow()
{
    writeFile(m->query(u"a.ksv"_s), "[divers]\r\narch=A\r\n");
    writeFile(m->query(u"b.ksv"_s), "[divers]\r\narch=B\r\n");
    auto form = startEditor(u"C:\\Kestrave\\Ksv\\a.ksv"_s);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    ScheduleGroup* g = form->controls().GbSchedule;
    // Until the caption box is ticked, the time controls are disabled.
    QVERIFY(!g->RbttnTimeOnceAt->isEnabled());

    // Tick the caption box: the time modes come; the "Each" window 08:00 to 18:30 every 01:15.
    g->setChecked(true);
    // setChecked alone does not emit clicked, so the signal is emitted as a user's click on the
    // caption box would.
    emit g->clicked(true);
    QVERIFY(g->RbttnTimeOnceAt->isEnabled() && g->CheckBox8->isEnabled());
    QTest::mouseClick(g->RBttnEachTime, Qt::LeftButton);
    QVERIFY(g->RBttnAllDay->isChecked()); // the day mode stays
    // In each-time mode the fields of time 3 are enabled and those of time 1, the once-at time,
    // are not.
    QVERIFY(g->CptHour3->isFieldEnabled() && !g->CptHour1->isFieldEnabled());
    // Time 3 is the start, time 2 the end and time 4 the interval, written in that order as "08:00
    // 18:30 01:15".
    g->CptHour3->setValue(8);
    g->CptMinu3->setValue(0);
    g->CptHour2->setValue(18);
    g->CptMinu2->setValue(30);
    g->CptHour4->setValue(1);
    g->CptMinu4->setValue(15);
    QTest::mouseClick(g->RBttnAtPeriod, Qt::LeftButton);
    QVERIFY(g->ComboBox1->isEnabled());
    // Combo index 29 is written as "30 mois": the saved value is one more than the index.
    g->ComboBox1->setCurrentIndex(29);
    QVERIFY(form->Bttn3DModifCmdClick());
    const QString a = u"A M J= 30 mois R 08:00 18:30 01:15 NN C:\\Kestrave\\Ksv\\a.ksv"_s;
    // In the line, M stands for the period mode and R for each-time with its three times. The line
    // lands in the query's own [RunService] key 1.
    QCOMPARE(IniDocument::fromBytes(readFile(m->query(u"a.ksv"_s))).readString(u"RunService"_s, u"1"_s), a);
    // The reload decodes it again.
    QVERIFY(g->RBttnEachTime->isChecked() && g->RBttnAtPeriod->isChecked());
    QCOMPARE(g->CptMinu2->value(), 30);

    // A second query scheduled, then the first one's box cleared: one entry left, as n0.
    form->controls().ComboKsvFile->setEditText(u"C:\\Kestrave\\Ksv\\b.ksv"_s);
    form->ComboKsvFileChange();
    g->setChecked(true);
    emit g->clicked(true);
    QVERIFY(form->Bttn3DModifCmdClick());
    IniDocument settings = IniDocument::fromBytes(readFile(m->settings()));
    // After b.ksv is scheduled, the settings list both queries, and n0 is a's line, identical to
    // what its query file holds.
    QCOMPARE(settings.keys(u"RunServiceKsv"_s).size(), 2);
    QCOMPARE(settings.readString(u"RunServiceKsv"_s, u"n0"_s), a);

    form->controls().ComboKsvFile->setEditText(u"C:\\Kestrave\\Ksv\\a.ksv"_s);
    form->ComboKsvFileChange();
    QVERIFY(g->isChecked());
    g->setChecked(false);
    // Only the emitted clicked(false) with the box cleared lets the save drop the schedule.
    emit g->clicked(false);
    QVERIFY(form->Bttn3DModifCmdClick());
    settings = IniDocument::fromBytes(readFile(m->settings()));
    // Unticking a removes its entry from the settings and from its query file, and b's entry is
    // renumbered to n0.
    QCOMPARE(settings.keys(u"RunServiceKsv"_s), QStringList{u"n0"_s});
    QVERIFY(settings.readString(u"RunServiceKsv"_s, u"n0"_s).endsWith(u"b.ksv"_s));
    QVERIFY(!IniDocument::fromBytes(readFile(m->query(u"a.ksv"_s))).hasKey(u"RunService"_s, u"1"_s));
}

void TestKsvProWindow::filesThatAreNoQueries()
{
    // The file starts with a zip local-header signature and then has text that would read as a
    // query.
    const QByteArray zip =
        QByteArray("PK\x03\x04\x14", 5) + QByteArray(3, '\0') + "garbage[divers]\r\narch=Evil\r\n";
    writeFile(m->query(u"bad.ksv"_s), zip);
    auto form = startEditor(u"C:\\Kestrave\\Ksv\\bad.ksv"_s);
    // The binary start gives one warning, and nothing of the text is loaded: the name shows the
    // default SansNom, not Evil.
    QCOMPARE(m->questions(),
             QStringList{u"warning|"_s +
                         escaped(T::notAQueryFile(u"C:\\Kestrave\\Ksv\\bad.ksv"_s, T::binaryContent()))});
    QCOMPARE(form->controls().EdArchiveName->text(), u"SansNom"_s);
    QVERIFY(!form->isModified());
    // Closing without a change never touches it.
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QVERIFY(form->close());
    // An unchanged close leaves the binary file byte for byte as it was.
    QCOMPARE(readFile(m->query(u"bad.ksv"_s)), zip);
}

void TestKsvProWindow::unreadableScheduleLoadsTheRest()
{
    // Counting from 1, "ab" in "ab:30" sits in columns 18 and 19 of the value, the columns the
    // warning names.
    writeFile(m->query(u"q.ksv"_s), "[divers]\r\narch=Rest\r\nnote=loaded\r\n[RunService]\r\n"
                                    "1=A S J= L     D P ab:30             NN C:\\q.ksv\r\n");
    auto form = startEditor(u"C:\\Kestrave\\Ksv\\q.ksv"_s);
    const QStringList questions = m->questions();
    // One warning only: the rest of the query loads without further questions.
    QCOMPARE(questions.size(), 1);
    QVERIFY2(
        questions.first().startsWith(u"warning|The automation parameters of this query cannot be read"_s),
        qPrintable(questions.first()));
    QVERIFY(questions.first().contains(u"columns 18-19"_s));
    const TKsvProForm1Controls& ui = form->controls();
    QCOMPARE(ui.EdArchiveName->text(), u"Rest"_s);
    QCOMPARE(ui.EditComment->text(), u"loaded"_s);
    QVERIFY(ui.LbTargetFile->text().contains(u"Rest"_s));
    // What was read before the bad columns is shown.
    QVERIFY(ui.GbSchedule->RBttnAtDayWeek->isChecked());
    // The day-week letters L and D, read before the bad columns, tick weekday boxes 0 and 6.
    QVERIFY(ui.GbSchedule->weekdayBoxes[0]->isChecked() && ui.GbSchedule->weekdayBoxes[6]->isChecked());
    QVERIFY(!form->isModified());
}

void TestKsvProWindow::keystrokeFilters()
{
    auto form = startEditor();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    const TKsvProForm1Controls& ui = form->controls();
    // focusAsByClick returns the widget that ends up with focus, which is where the keys must go.
    QWidget* name = focusAsByClick(*form, ui.EdArchiveName);
    QVERIFY(name);
    // The slash, the question mark and the accented letter are dropped, while the colon, space and
    // # are kept, giving "MyBackup: #1".
    typeText(name, u"My/Back?up: \u00e9#1"_s);
    QCOMPARE(ui.EdArchiveName->text(), u"MyBackup: #1"_s);
    // Ctrl+C and Ctrl+V are refused as every control key is.
    QGuiApplication::clipboard()->setText(u"XYZ"_s);
    ui.EdArchiveName->selectAll();
    QTest::keyClick(name, Qt::Key_C, Qt::ControlModifier);
    // Ctrl+C copies nothing, so the clipboard still holds XYZ.
    QCOMPARE(QGuiApplication::clipboard()->text(), u"XYZ"_s);
    QTest::keyClick(name, Qt::Key_End);
    QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
    // Ctrl+V inserts nothing either.
    QCOMPARE(ui.EdArchiveName->text(), u"MyBackup: #1"_s);
    // Backspace still works and removes the final 1.
    QTest::keyClick(name, Qt::Key_Backspace);
    QCOMPARE(ui.EdArchiveName->text(), u"MyBackup: #"_s);

    ui.ComboPath->setEditText(QString());
    QWidget* target = focusAsByClick(*form, ui.ComboPath);
    QVERIFY(target);
    typeText(target, u"E:\\Out/Sub?\\"_s);
    // In the target, the slash and the question mark are dropped, while the backslashes and the
    // colon are kept.
    QCOMPARE(ui.ComboPath->currentText(), u"E:\\OutSub\\"_s);
    // Enter adds the target to its history.
    QTest::keyClick(target, Qt::Key_Return);
    // Return puts the typed target at the top of the combo's history, at item 0.
    QCOMPARE(ui.ComboPath->itemText(0), u"E:\\OutSub\\"_s);

    // Text pasted without a keystroke loses the refused characters it brings.
    ui.EdArchiveName->clear();
    QGuiApplication::clipboard()->setText(u"Da/ta?2"_s);
    ui.EdArchiveName->paste();
    // paste() goes through no key filter, yet the slash and question mark are still removed from
    // the result.
    QCOMPARE(ui.EdArchiveName->text(), u"Data2"_s);

    // The archive name also gets the file-name check on Save.
    QVERIFY(!IsStringGoodForDirectory(u"MyBackup: #"_s));
}

void TestKsvProWindow::selfExtractingBox()
{
    // The settings give icoIndex 7 and the query gives 2, so each check shows which source the
    // option came from.
    writeFile(m->settings(), "[divers]\r\nicoIndex=7\r\n");
    writeFile(m->query(u"q.ksv"_s), "[divers]\r\narch=Q\r\nicoIndex=2\r\n");
    auto form = startEditor(u"C:\\Kestrave\\Ksv\\q.ksv"_s);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    const TKsvProForm1Controls& ui = form->controls();
    QCOMPARE(ui.LbZipExt->text(), u".Zip"_s);
    QVERIFY(!ui.LbSFXOptions->isVisible());
    // Loading takes the query's icoIndex.
    QCOMPARE(form->sfxDialog()->options().icoIndex, 2);

    QTest::mouseClick(ui.CBExe, Qt::LeftButton);
    QCOMPARE(ui.LbZipExt->text(), u".Exe"_s);
    QVERIFY(ui.LbSFXOptions->isVisible());
    // Ticking the box replaces it with the settings' value.
    QCOMPARE(form->sfxDialog()->options().icoIndex, 7); // [divers] icoIndex of the settings file
    QVERIFY(ui.LbTargetFile->text().endsWith(u"Q.Exe"_s));

    QTest::mouseClick(ui.CBExe, Qt::LeftButton);
    QCOMPARE(form->sfxDialog()->options().icoIndex, 7); // the key, default 0 only when missing
    QFile::remove(m->settings());
    QTest::mouseClick(ui.CBExe, Qt::LeftButton);
    // With the settings file gone, ticking gives 1 and clearing, on the next click, gives 0.
    QCOMPARE(form->sfxDialog()->options().icoIndex, 1);
    QTest::mouseClick(ui.CBExe, Qt::LeftButton);
    QCOMPARE(form->sfxDialog()->options().icoIndex, 0);
}

void TestKsvProWindow::datePrefixMenu()
{
    writeFile(m->query(u"q.ksv"_s), "[divers]\r\narch=Q\r\ndest=E:\\\r\n");
    auto form = startEditor(u"C:\\Kestrave\\Ksv\\q.ksv"_s);
    const TKsvProForm1Controls& ui = form->controls();
    // Day-first is the prefix order the form starts with.
    QVERIFY(ui.JJMM->isChecked() && !ui.MMJJ->isChecked());
    QCOMPARE(ui.LbTargetFile->text(), u"E:\\0703Q.Zip"_s);
    // Emitting aboutToShow fills the two item texts with examples made from the current prefix.
    emit ui.DatePrefixMenu->aboutToShow();
    QCOMPARE(ui.JJMM->text(), u"DayMonthArchive.zip -> 0703MyDatas.zip"_s);
    QCOMPARE(ui.MMJJ->text(), u"MonthDayArchive.zip -> 0307MyDatas.zip"_s);

    ui.MMJJ->trigger();
    QVERIFY(!ui.JJMM->isChecked() && ui.MMJJ->isChecked());
    // Choosing month-first swaps the prefix's two two-digit halves in the target name and writes
    // dm=0 to [general].
    QCOMPARE(ui.LbTargetFile->text(), u"E:\\0307Q.Zip"_s);
    QCOMPARE(IniDocument::fromBytes(readFile(m->settings())).readString(u"general"_s, u"dm"_s), u"0"_s);
    // Choosing the ticked item swaps too.
    ui.MMJJ->trigger();
    QVERIFY(ui.JJMM->isChecked() && !ui.MMJJ->isChecked());
    QCOMPARE(IniDocument::fromBytes(readFile(m->settings())).readString(u"general"_s, u"dm"_s), u"1"_s);

    // "Show hints." writes vhint; the date-prefix box empties the prefix.
    ui.ShowHints->trigger();
    // Show hints writes vhint=1 to [general].
    QCOMPARE(IniDocument::fromBytes(readFile(m->settings())).readString(u"general"_s, u"vhint"_s), u"1"_s);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QTest::mouseClick(ui.CBDatePrefix, Qt::LeftButton);
    // Clearing the date-prefix box removes the prefix, so only the name and extension remain after
    // the drive.
    QCOMPARE(ui.LbTargetFile->text(), u"E:\\Q.Zip"_s);
}

// QTEST_MAIN creates the full application object that these widget tests need.
QTEST_MAIN(TestKsvProWindow)
#include "test_ksvpro_window.moc"
