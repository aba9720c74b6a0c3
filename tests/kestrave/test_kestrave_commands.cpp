// The main window's commands, in process on the offscreen platform with scripted answers: the
// keys in each shift state, the administrator's restrictions, the path combo (key filter, Enter,
// folder creation, history, free-space label, splitter), the menu toggles, automatic launch with
// the scheduler running, the companion programs, the about box and help.
#include "BlinkingLabel.h"
#include "HelpWindow.h"
#include "HemisphereButton.h"
#include "IniFile.h"
#include "PermanentPassword.h"
#include "PlatformEnvironment.h"
#include "ScriptedDialogs.h"
#include "TAboutBox.h"
#include "TForm1.h"
#include "TFormCut.h"
#include "WindowCommands.h"
#include "WindowRegistry.h"
#include "widgets/SplitterBar.h"

#include "support/DriveTable.h"
#include "support/Files.h"
#include "support/Keyboard.h"
#include "support/Sandbox.h"
#include "support/TextsShownWhole.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPair>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace ksv;
using namespace ksv::test;

namespace {

// The hint that a refused command puts on its control. Tests read it through the "hint" property
// and compare it to this text.
const QString kRefused = u"Feature DEactivated by your administrator."_s;

// Shows the window, gives the path combo the focus as a click would, and returns the widget a
// keyboard's keys now reach (null when the window did not become active).
QWidget* focusPathCombo(TForm1& form)
{
    return focusAsByClick(form, form.controls().ComboPath);
}

// An unset property gives an invalid QVariant, so a control never marked yields an empty string.
QString hintOf(const QObject* object)
{
    return object->property("hint").toString();
}

// Closes the first modal window that opens while it watches, and remembers what it was.
struct ModalWatcher
{
    // Stays empty until a modal window is caught; tests take an empty name to mean nothing opened.
    QString className;
    QWidget* owner = nullptr;
    QString productName; // the about box's product label
    // Fires every 10 ms, but only while an event loop runs, such as the modal window's own loop or
    // a QTRY wait.
    QTimer timer;

    // The timer starts at once. A modal window opened by the very next call is caught from inside
    // its own loop and closed, so that call can return.
    ModalWatcher()
    {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] { poll(); });
        timer.start();
    }
    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // Stopped first, so only the first modal window is recorded and any later one is left
        // alone.
        timer.stop();
        className = QString::fromLatin1(modal->metaObject()->className());
        owner = modal->parentWidget();
        // The product label is read before closing, because the about box is freed once closed.
        if (auto* box = qobject_cast<TAboutBox*>(modal))
            productName = box->ProductName()->text();
        // Closing ends the modal loop, which hands control back to the code that opened the
        // window.
        modal->close();
    }
};

} // namespace

// Each slot builds its own main window after init has prepared fresh drives, a fresh home folder,
// a pinned clock and an empty script of answers. Questions and actions are then checked through
// the sandbox's transcript.
class TestKestraveCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void keyCommands_data();
    void keyCommands();
    void altF10EmptiesTheWorkFolder_data();
    void altF10EmptiesTheWorkFolder();
    void cuttingAndRestoring_data();
    void cuttingAndRestoring();
    void cutFromF7ShowsItsDestination();
    void formatButtons_data();
    void formatButtons();
    void floppyButtonWithoutDriveA();
    void restrictions_data();
    void restrictions();
    void disabledItemsDoNothingThroughShortcuts();
    void comboKeyFilter_data();
    void comboKeyFilter();
    void enterCreatesTheFolder_data();
    void enterCreatesTheFolder();
    void historyResetAndExplorerLabel();
    void freeSpaceLabel_data();
    void freeSpaceLabel();
    void freeSpaceLabelStaysWhole();
    void splitterGeometry_data();
    void splitterGeometry();
    void menuTogglesWriteTheirKeys_data();
    void menuTogglesWriteTheirKeys();
    void automaticLaunch_data();
    void automaticLaunch();
    void queryEditorCommands_data();
    void queryEditorCommands();
    void permanentPassword();
    void missingCompanionProgram();
    void aboutBoxAndHelp();
    // Last: ending the program asks the application to quit, after which no event loop of this
    // process runs again (no modal window, no waiting for a signal).
    void administrationEndsAtOnce();

private:
    void setScript(const QStringList& answers);
    void writeDrives(const DriveTable& extra = {});
    void writeSettings(const QString& text);
    QStringList transcript() const;
    QStringList actions() const;
    // The folder that the drive table maps to C:.
    QString cRoot() const { return m_drives.filePath(u"drive_c"_s); }

    // The drive table stays in one place for the whole process (the platform keeps its path).
    QTemporaryDir m_drives;
    // Recreated by init for each slot and each data row, so settings, log, transcript and script
    // never carry over.
    std::unique_ptr<Sandbox> m_home;
    // Where the companion lookup finds programs. Once cleared, the lookup returns an empty path,
    // which the window treats as a missing program.
    QString m_companionFolder;
};

// All of this happens before the slot builds its window. The window reads the drive table, home
// folder and clock from these variables.
void TestKestraveCommands::init()
{
    m_home = std::make_unique<Sandbox>();
    QVERIFY(m_home->isValid());
    writeDrives();
    qputenv("KESTRAVE_HOME", m_home->path(u"prog"_s).toUtf8());
    m_home->useTranscript();
    // Pins the clock, so every log line written during a slot carries 14:03:05.
    qputenv("KESTRAVE_NOW", "2026-03-07T14:03:05");
    setScript({});
    // Companion programs: present unless a test says otherwise.
    m_companionFolder = m_home->path(u"bin"_s);
    // Maps a program to a file in the companion folder: "configksv.exe" loses its last four
    // characters and becomes ".../bin/configksv". The folder is read at each call, so clearing it
    // later in a slot takes effect.
    WindowCommands::setCompanionLookup([this](const QString& program) {
        QString name = program.toLower();
        name.chop(4);
        return m_companionFolder.isEmpty() ? QString() : m_companionFolder + u'/' + name;
    });
}

void TestKestraveCommands::cleanup()
{
    // Drops the lookup set by init, whose lambda holds a pointer to this object.
    WindowCommands::setCompanionLookup({});
}

void TestKestraveCommands::writeDrives(const DriveTable& extra)
{
    // C: fixed, 30 MiB; A: removable floppy; D: a ZIP disk (100,000,000 bytes). Each test
    // starts with empty drives.
    for (const char* d : {"drive_c", "drive_a", "drive_d"}) {
        // Drives A, C and D are emptied and recreated. A drive added through extra keeps its files
        // unless the slot clears it.
        QDir(m_drives.filePath(QLatin1String(d))).removeRecursively();
        QDir().mkpath(m_drives.filePath(QLatin1String(d)));
    }
    DriveTable table;
    table.fixed(u'C', u"drive_c"_s, 31457280)
        .removable(u'A', u"drive_a"_s)
        .removable(u'D', u"drive_d"_s, 100000000);
    // Extra drives follow the three defaults in the same table.
    for (const SimulatedDrive& drive : extra.drives())
        table.add(drive);
    QVERIFY(table.write(m_drives.filePath(u"drives.ini"_s)));
    qputenv("KESTRAVE_DRIVES", m_drives.filePath(u"drives.ini"_s).toUtf8());
}

void TestKestraveCommands::writeSettings(const QString& text)
{
    writeText(m_home->path(u"prog/kestrave.ini"_s), text);
}

void TestKestraveCommands::setScript(const QStringList& answers)
{
    m_home->useScript(answers);
}

QStringList TestKestraveCommands::transcript() const
{
    return m_home->transcript();
}

// Screensaver actions are left out, so the compared lists hold only what the tested command did.
QStringList TestKestraveCommands::actions() const
{
    QStringList acts;
    for (const QString& line : transcript()) {
        if (line.startsWith(u"act|"_s) && !line.startsWith(u"act|screensaver"_s))
            acts << line;
    }
    return acts;
}

// ------------------------------------------------------------------------------------------

void TestKestraveCommands::keyCommands_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("shift");
    QTest::addColumn<QString>("action"); // the recorded action, empty for none

    // Plain ints, so rows can combine modifiers with | and pass them through QFETCH.
    const int none = Qt::NoModifier, alt = Qt::AltModifier, ctrl = Qt::ControlModifier,
              sh = Qt::ShiftModifier;
    // F12 explores the history's last path, C:\, with no modifier, Shift, Ctrl or Ctrl+Alt; Alt
    // alone does nothing.
    QTest::newRow("F12") << int(Qt::Key_F12) << none << u"act|explore|C:\\"_s;
    QTest::newRow("Shift+F12") << int(Qt::Key_F12) << sh << u"act|explore|C:\\"_s;
    QTest::newRow("Ctrl+F12") << int(Qt::Key_F12) << ctrl << u"act|explore|C:\\"_s;
    QTest::newRow("Ctrl+Alt+F12") << int(Qt::Key_F12) << (ctrl | alt) << u"act|explore|C:\\"_s;
    QTest::newRow("Alt+F12") << int(Qt::Key_F12) << alt << QString();
    // Alt+F9 and Alt+F11 open the log and the settings file. Their action starts with "act|open|"
    // and ends with the file's path.
    QTest::newRow("Alt+F9 log") << int(Qt::Key_F9) << alt << u"act|open|"_s;
    QTest::newRow("Alt+F11 settings") << int(Qt::Key_F11) << alt << u"act|open|"_s;
    QTest::newRow("F11") << int(Qt::Key_F11) << none << QString();
    QTest::newRow("F10") << int(Qt::Key_F10) << none << QString();
    QTest::newRow("Alt+F5") << int(Qt::Key_F5) << alt << QString();
    // The format action names the drive and the format result from the drive table. It is 0 when
    // the table sets no result.
    QTest::newRow("Shift+F5") << int(Qt::Key_F5) << sh << u"act|format|A: 0"_s;
    QTest::newRow("F6") << int(Qt::Key_F6) << none << u"act|format|D: 0"_s;
}

void TestKestraveCommands::keyCommands()
{
    QFETCH(int, key);
    QFETCH(int, shift);
    QFETCH(QString, action);
    // The history's last entry gives F12 its path, and the log file written next gives Alt+F9 a
    // file to open.
    writeSettings(u"[HistoryNOParmDir]\nn0=C:\\\nn1=A:\\\nlast=C:\\\n"_s);
    writeText(m_home->path(u"prog/kestrave.log"_s), u"old line\n"_s);
    TForm1 form({});
    const int width = form.width();
    // Actions recorded while the window was built are skipped: only those after this count are
    // taken.
    const QStringList before = actions();

    QTest::keyClick(&form, Qt::Key(key), Qt::KeyboardModifiers(shift));

    const QStringList added = actions().mid(before.size());
    if (action.isEmpty()) {
        QVERIFY2(added.isEmpty(), qPrintable(added.join(u'\n')));
    } else {
        QCOMPARE(added.size(), 1);
        // Only the start is compared, since the open and explore actions continue with a path.
        QVERIFY2(added.first().startsWith(action), qPrintable(added.first()));
    }
    if (key == Qt::Key_F9 && shift == Qt::AltModifier) {
        QVERIFY(added.first().endsWith(u"kestrave.log"_s));
        QCOMPARE(form.width(), width); // Alt+F9 is not the layout switch
    }
    if (key == Qt::Key_F11)
        QVERIFY(action.isEmpty() || added.first().endsWith(u"kestrave.ini"_s));
    // F12 logs nothing.
    if (key == Qt::Key_F12)
        QVERIFY(!form.runLog().lines().join(u'\n').contains(u"explorer"_s));
}

void TestKestraveCommands::altF10EmptiesTheWorkFolder_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("emptied");
    QTest::newRow("yes") << u"Yes"_s << true;
    QTest::newRow("no") << u"No"_s << false;
}

void TestKestraveCommands::altF10EmptiesTheWorkFolder()
{
    QFETCH(QString, answer);
    QFETCH(bool, emptied);
    TForm1 form({});
    // The work folder gets two files of different kinds; a Yes must remove both.
    const QString work = m_home->path(u"prog/Sas_Zip/"_s);
    writeText(work + u"old.zip"_s, u"zip"_s);
    writeText(work + u"other.exe"_s, u"exe"_s);
    const int linesBefore = form.runLog().lineCount();
    // The answer is scripted after the window is built, just before the key that asks for it.
    setScript({answer});

    QTest::keyClick(&form, Qt::Key_F10, Qt::AltModifier);

    // One transcript line carries the question's kind, buttons and text, followed by the answer
    // given.
    QVERIFY(transcript().contains(u"ask|confirmation|Yes+No|Really want to delete le sas_zip directory ?|"_s +
                                  answer));
    QCOMPARE(QDir(work).entryList(QDir::Files).isEmpty(), emptied);
    if (emptied) {
        // Emptying adds exactly one line, stamped with the pinned time; No adds none.
        QCOMPARE(form.runLog().lineCount(), linesBefore + 1);
        QVERIFY(form.runLog().lines().last().endsWith(
            u" 14:03:05 Erasure of SAS archives directory on hard disk :  ---> OK "_s));
        QVERIFY(form.runLog().lines().last().contains(u"14:03:05"_s));
    } else {
        QCOMPARE(form.runLog().lineCount(), linesBefore);
    }
}

void TestKestraveCommands::cuttingAndRestoring_data()
{
    QTest::addColumn<bool>("allowed");
    QTest::newRow("allowed") << true;
    QTest::newRow("forbidden: silent") << false;
}

void TestKestraveCommands::cuttingAndRestoring()
{
    QFETCH(bool, allowed);
    // The [admini] key r set to 0 forbids both windows; an empty file leaves them allowed.
    writeSettings(allowed ? QString() : u"[admini]\nr=0\n"_s);
    TForm1 form({});
    const QStringList before = transcript();
    // Ctrl+F7 opens the cutting window and Ctrl+F8 the restoring one. Each is modal and each is
    // closed by the watcher.
    const QList<QPair<int, QString>> keys{{Qt::Key_F7, u"ksv::TFormCut"_s},
                                          {Qt::Key_F8, u"ksv::TFormRest"_s}};
    for (const auto& [key, window] : keys) {
        ModalWatcher watcher;
        QTest::keyClick(&form, Qt::Key(key), Qt::ControlModifier);
        if (allowed) {
            QTRY_COMPARE(watcher.className, window);
        } else {
            // Nothing marks a window that does not open: a bounded wait for one to open.
            QVERIFY(!QTest::qWaitFor([&watcher] { return !watcher.className.isEmpty(); }, 20));
            QCOMPARE(watcher.className, QString());
        }
    }
    if (!allowed) {
        // A forbidden command here is silent: no question, no action, and no control carries the
        // refusal hint, unlike the refusals checked in restrictions.
        QCOMPARE(transcript(), before);
        for (QWidget* w : form.findChildren<QWidget*>())
            QVERIFY2(hintOf(w) != kRefused, qPrintable(w->objectName()));
    }
}

// A cut from F7 in the welcome view: the destination chosen in the cutting window becomes the
// path combo's, and the free-space label follows it.
void TestKestraveCommands::cutFromF7ShowsItsDestination()
{
    // The source file for the cut. A second piece, big.002, checked below, shows that the cut ran.
    writeText(cRoot() + u"/big.zip"_s, QString(150000, u'z'));
    writeSettings(u"[HistoryNOParmDir]\nn0=C:\\Work\\\nn1=C:\\\nlast=C:\\Work\\\n"_s);
    TForm1 form({});
    QWidget* keyboard = focusPathCombo(form);
    QVERIFY(keyboard);
    bool cutShown = false;
    // Polls for the cutting window, fills its fields as a user would and presses Cut, all from
    // inside the modal loop that F7 starts.
    QTimer fill;
    fill.setInterval(10);
    QObject::connect(&fill, &QTimer::timeout, [&] {
        auto* cut = qobject_cast<TFormCut*>(QApplication::activeModalWidget());
        if (!cut)
            return;
        fill.stop();
        cutShown = true;
        cut->CBSetup->setChecked(false);
        cut->setDiskSizeItem(1);
        cut->edtFreeSize->setText(u"100"_s);
        cut->EdSourceFile->setText(u"C:\\big.zip"_s);
        cut->ComboDestCut->setEditText(u"C:\\Cuts\\"_s);
        cut->Cut->click(); // the window closes by itself after the cut
        // Rejected if the cut left it open, so that the F7 call returns either way.
        if (cut->isVisible())
            cut->reject();
    });
    fill.start();
    // F7 goes to the combo's focus widget, the one a keyboard's keys reach.
    QTest::keyClick(keyboard, Qt::Key_F7);
    QVERIFY(cutShown);
    QVERIFY(QFileInfo::exists(cRoot() + u"/Cuts/big.002"_s));
    // The destination typed in the cutting window becomes the combo's text and the run's
    // destination. Since it is a folder, the label shows its occupancy.
    QCOMPARE(form.controls().ComboPath->currentText(), u"C:\\Cuts\\"_s);
    QCOMPARE(form.runState().destination, u"C:\\Cuts\\"_s);
    QVERIFY2(form.controls().Lb3dExplo->text().startsWith(u"Occupy ("_s),
             qPrintable(form.controls().Lb3dExplo->text()));
}

void TestKestraveCommands::formatButtons_data()
{
    QTest::addColumn<bool>("zipButton");
    QTest::addColumn<QString>("formatResult"); // formatresult of the drive, empty for success
    QTest::addColumn<bool>("zipDrivePresent");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("logLine");
    QTest::addColumn<QString>("comboText");

    // With no format result set, the log shows OK and the combo moves to the formatted drive's
    // root.
    QTest::newRow("floppy") << false << QString() << true << u"act|format|A: 0"_s
                            << u"-Format a disk ---> OK "_s << u"A:\\"_s;
    // A result of -2 appears in the action and the log shows ERRORS, yet the combo still moves to
    // A:\.
    QTest::newRow("floppy cancelled") << false << u"-2"_s << true << u"act|format|A: -2"_s
                                      << u"-Format a disk ---> ERRORS !"_s << u"A:\\"_s;
    QTest::newRow("zip") << true << QString() << true << u"act|format|D: 0"_s << u"-Format a disk ---> OK "_s
                         << u"D:\\"_s;
    // No ZIP drive: the blank goes to drive A's format and the combo keeps its text.
    QTest::newRow("no zip drive") << true << QString() << false << u"act|format|A: 0"_s
                                  << u"-Format a disk ---> OK "_s << u"C:\\Work\\"_s;
}

void TestKestraveCommands::formatButtons()
{
    QFETCH(bool, zipButton);
    QFETCH(QString, formatResult);
    QFETCH(bool, zipDrivePresent);
    QFETCH(QString, action);
    QFETCH(QString, logLine);
    QFETCH(QString, comboText);
    writeSettings(u"[HistoryNOParmDir]\nn0=C:\\Work\\\nn1=C:\\\nlast=C:\\Work\\\n"_s);
    TForm1 form({});
    // At construction, the ZIP button takes drive D's letter.
    QCOMPARE(form.controls().Bttn3dForZip->text(), u"D:"_s);
    // The table is edited after the window is built; the clicks below see the edited table.
    QString drives = readText(m_drives.filePath(u"drives.ini"_s));
    if (!formatResult.isEmpty())
        drives.replace(u"[A]\n"_s, u"[A]\nformatresult="_s + formatResult + u'\n');
    if (!zipDrivePresent)
        drives.replace(u"[D]\n"_s, u"[D]\npresent=0\n"_s);
    writeText(m_drives.filePath(u"drives.ini"_s), drives);

    if (zipButton)
        form.controls().Bttn3dForZip->click();
    else
        form.controls().Bttn3DForDsk->click();

    const QStringList acts = actions();
    QVERIFY2(acts.contains(action), qPrintable(acts.join(u'\n')));
    QCOMPARE(form.runLog().lines().last(), logLine);
    QCOMPARE(form.controls().ComboPath->currentText(), comboText);

    // The ZIP button's caption follows the drive at each mouse move over the panel; without a
    // ZIP drive it stays as it was.
    form.controls().Bttn3dForZip->setText(u"X:"_s);
    // The caption X:, set just above, belongs to no drive. sendEvent delivers the move at once, so
    // the check below shows whether the move rewrote the caption.
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(form.controls().PnFormat, &move);
    QCOMPARE(form.controls().Bttn3dForZip->text(), zipDrivePresent ? u"D:"_s : u"X:"_s);
}

// Without a drive A the floppy button (and F5) say so instead of failing out of sight.
void TestKestraveCommands::floppyButtonWithoutDriveA()
{
    // The table now holds drive C only.
    writeText(m_drives.filePath(u"drives.ini"_s), u"[C]\nroot=drive_c\ntype=fixed\ncapacity=31457280\n"_s);
    writeSettings(u"[HistoryNOParmDir]\nn0=C:\\Work\\\nn1=C:\\\nlast=C:\\Work\\\n"_s);
    TForm1 form({});
    const QStringList logBefore = form.runLog().lines();
    form.controls().Bttn3DForDsk->click();
    QTest::keyClick(&form, Qt::Key_F5);
    const QString told = u"ask|information|OK|There is no drive A: on this computer: no floppy disk can be "
                         "formatted.|OK"_s;
    // The same information comes twice, once from the button and once from F5. Neither formats,
    // logs or moves the combo.
    QCOMPARE(transcript().filter(u"ask|"_s), (QStringList{told, told}));
    QCOMPARE(actions().filter(u"act|format"_s), QStringList());
    QCOMPARE(form.runLog().lines(), logBefore);
    QCOMPARE(form.controls().ComboPath->currentText(), u"C:\\Work\\"_s);
}

void TestKestraveCommands::restrictions_data()
{
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("control");

    // Each row names the [admini] flag, the command tried and the control that shows the refusal.
    // F5 and F6 mark their buttons, and folder creation marks the combo.
    QTest::newRow("f: floppy button") << u"f"_s << u"Bttn3DForDsk"_s << u"Bttn3DForDsk"_s;
    QTest::newRow("f: F5") << u"f"_s << u"F5"_s << u"Bttn3DForDsk"_s;
    QTest::newRow("f: zip button") << u"f"_s << u"Bttn3dForZip"_s << u"Bttn3dForZip"_s;
    QTest::newRow("f: F6") << u"f"_s << u"F6"_s << u"Bttn3dForZip"_s;
    QTest::newRow("d: history") << u"d"_s << u"Bttn3DDelComboPath"_s << u"Bttn3DDelComboPath"_s;
    QTest::newRow("e: free-space label") << u"e"_s << u"Lb3dExplo"_s << u"Lb3dExplo"_s;
    QTest::newRow("z: password") << u"z"_s << u"PswTime"_s << u"PswTime"_s;
    QTest::newRow("n: folder creation") << u"n"_s << u"CreerRepertoire"_s << u"ComboPath"_s;
}

void TestKestraveCommands::restrictions()
{
    QFETCH(QString, flag);
    QFETCH(QString, command);
    QFETCH(QString, control);
    // The flag is set to 0. The history holds two folders, the first being the current text;
    // neither exists on disk.
    writeSettings(u"[admini]\n"_s + flag +
                  u"=0\n[HistoryNOParmDir]\nn0=C:\\New\\\nn1=C:\\Old\\\nlast=C:\\New\\\n"_s);
    TForm1 form({});
    const TForm1Controls& ui = form.controls();
    const QStringList transcriptBefore = transcript();
    const QStringList logBefore = form.runLog().lines();
    // The first two history items, kept to show that the refused command left the list as it was.
    const QStringList itemsBefore{ui.ComboPath->itemText(0), ui.ComboPath->itemText(1)};

    if (command == u"F5"_s)
        QTest::keyClick(&form, Qt::Key_F5);
    else if (command == u"F6"_s)
        QTest::keyClick(&form, Qt::Key_F6);
    else if (command == u"Bttn3DForDsk"_s)
        ui.Bttn3DForDsk->click();
    else if (command == u"Bttn3dForZip"_s)
        ui.Bttn3dForZip->click();
    else if (command == u"Bttn3DDelComboPath"_s)
        ui.Bttn3DDelComboPath->click();
    else if (command == u"Lb3dExplo"_s)
        form.Lb3dExploClick();
    else if (command == u"PswTime"_s)
        form.PswTimeClick();
    else if (command == u"CreerRepertoire"_s)
        form.CreerRepertoire();

    // Controls are found by object name, using the names given in the rows.
    QObject* target = form.findChild<QObject*>(control);
    QVERIFY(target);
    QCOMPARE(hintOf(target), kRefused);
    // Nothing else: no question, no action, no log line, the combo unchanged.
    QCOMPARE(transcript(), transcriptBefore);
    QCOMPARE(form.runLog().lines(), logBefore);
    QCOMPARE((QStringList{ui.ComboPath->itemText(0), ui.ComboPath->itemText(1)}), itemsBefore);
    QCOMPARE(ui.ComboPath->currentText(), u"C:\\New\\"_s);
    // Folder creation did not run, so C:\New is still absent.
    QVERIFY(!QDir(cRoot() + u"/New"_s).exists());
}

void TestKestraveCommands::disabledItemsDoNothingThroughShortcuts()
{
    // Four features are refused. voirzip=1 turns the process view on at start, so Ctrl+S visibly
    // turns it off.
    writeSettings(
        u"[admini]\nz=0\nc=0\nn=0\ne=0\n[general]\nvoirzip=1\n[HistoryNOParmDir]\nn0=C:\\New\\\nn1=C:\\\nlast=C:\\New\\\n"_s);
    TForm1 form({});
    const TForm1Controls& ui = form.controls();
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // The controls of refused features start disabled, not merely marked.
    QVERIFY(!ui.PswTime->isEnabled());
    QVERIFY(!ui.Editerlefichierinidesparamtrages1->isEnabled());
    QVERIFY(!ui.Lb3dExplo->isEnabled());

    // An enabled item works through its shortcut...
    QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!ui.Voirleprocessusdesauvegarde1->isChecked());
    // ...the disabled ones do nothing, not even the refusal's hint.
    const QStringList before = transcript();
    const QStringList logBefore = form.runLog().lines();
    QTest::keyClick(&form, Qt::Key_P, Qt::ControlModifier);
    QTest::keyClick(&form, Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(transcript(), before);
    QCOMPARE(form.runLog().lines(), logBefore);
    // A disabled item is never reached, so not even the refusal hint is set on it.
    QCOMPARE(hintOf(ui.PswTime), QString());
    // A click on a disabled label does nothing either.
    QTest::mouseClick(ui.Lb3dExplo, Qt::LeftButton);
    QTest::mouseClick(ui.Label3Requete, Qt::LeftButton);
    QCOMPARE(transcript(), before);

    // With folder creation refused, F12 still opens the Explorer, and only the combo's hint
    // tells; Enter in the combo changes nothing.
    QTest::keyClick(&form, Qt::Key_F12);
    // The explored path is the current text, C:\New\, which still does not exist afterwards.
    QCOMPARE(actions().last(), u"act|explore|C:\\New\\"_s);
    QCOMPARE(hintOf(ui.ComboPath), kRefused);
    QVERIFY(!QDir(cRoot() + u"/New"_s).exists());
    // Enter on a new text neither adds a trailing backslash nor puts the text in the history.
    ui.ComboPath->setEditText(u"C:\\Other"_s);
    QWidget* keyboard = focusPathCombo(form);
    QVERIFY(keyboard);
    QTest::keyClick(keyboard, Qt::Key_Return);
    QCOMPARE(ui.ComboPath->currentText(), u"C:\\Other"_s);
    QCOMPARE(ui.ComboPath->findText(u"C:\\Other"_s), -1);
    // The "+/-" button beside the disabled label still starts the editor.
    ui.Button3DRequete->click();
    // The button starts the editor once, and no other program is started.
    QCOMPARE(actions().filter(u"act|start|"_s), (QStringList{u"act|start|configksv"_s}));
}

void TestKestraveCommands::comboKeyFilter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    // Letters, digits and the symbols shown pass, so the row's text is kept whole.
    QTest::newRow("accepted") << u"C:\\Ab_1~*-.!#$&@ z"_s << u"C:\\Ab_1~*-.!#$&@ z"_s;
    // Parentheses, slash, apostrophe, comma, an accented letter and % are dropped, leaving
    // "C:\abcdef".
    QTest::newRow("refused") << u"C:\\(a)/b'c,d\u00e9e%f"_s << u"C:\\abcdef"_s;
}

void TestKestraveCommands::comboKeyFilter()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    TForm1 form({});
    QWidget* keyboard = focusPathCombo(form);
    QVERIFY(keyboard);
    QLineEdit* edit = form.controls().ComboPath->lineEdit();
    edit->clear();
    typeText(keyboard, typed);
    QCOMPARE(edit->text(), expected);
    // The editing keys still edit.
    QTest::keyClick(keyboard, Qt::Key_Backspace);
    QTest::keyClick(keyboard, Qt::Key_Home);
    QTest::keyClick(keyboard, Qt::Key_Delete);
    // Backspace drops the last character, Home goes to the start and Delete drops the first:
    // "C:\abcdef" becomes ":\abcde".
    QCOMPARE(edit->text(), expected.mid(1).chopped(1));
    // Keys sent straight to the line edit are filtered alike.
    edit->clear();
    // Typed straight into the line edit, the text passes the same filter.
    typeText(edit, typed);
    QCOMPARE(edit->text(), expected);
    // Backspace, carriage return and space are allowed; each refused character of the row is
    // refused on its own.
    for (const QChar c : u"\b\r (),/'\u00e9"_s)
        QCOMPARE(WindowCommands::pathCharacterAllowed(c), QStringLiteral("\b\r ").contains(c));
}

void TestKestraveCommands::enterCreatesTheFolder_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("finalText");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("logged"); // the log line's mark, empty for none

    // Enter adds a trailing backslash. Yes creates the folder and logs OK; No creates nothing and
    // logs nothing.
    QTest::newRow("yes") << u"C:\\Backup"_s << u"Yes"_s << u"C:\\Backup\\"_s << true << u" ---> OK "_s;
    QTest::newRow("no") << u"C:\\Backup"_s << u"No"_s << u"C:\\Backup\\"_s << true << QString();
    // One Yes creates every missing level of a nested path.
    QTest::newRow("nested") << u"C:\\Backup\\Daily\\Mon"_s << u"Yes"_s << u"C:\\Backup\\Daily\\Mon\\"_s
                            << true << u" ---> OK "_s;
    // A drive root is not offered for creation, so there is no question and no log line.
    QTest::newRow("drive root") << u"A:\\"_s << u"Yes"_s << u"A:\\"_s << false << QString();
    // A read-only medium refuses the folder, as a real one does.
    QTest::newRow("read-only drive") << u"R:\\Backup"_s << u"Yes"_s << u"R:\\Backup\\"_s << true
                                     << u" ---> ERRORS !"_s;
}

void TestKestraveCommands::enterCreatesTheFolder()
{
    QFETCH(QString, text);
    QFETCH(QString, answer);
    QFETCH(QString, finalText);
    QFETCH(bool, asked);
    QFETCH(QString, logged);
    // Adds a read-only drive R to the defaults.
    writeDrives(DriveTable().fixed(u'R', u"drive_r"_s).readOnly());
    // writeDrives empties only A, C and D, so drive R's folder is emptied here for each row.
    QDir(m_drives.filePath(u"drive_r"_s)).removeRecursively();
    QVERIFY(QDir().mkpath(m_drives.filePath(u"drive_r"_s)));
    TForm1 form({});
    QComboBox* combo = form.controls().ComboPath;
    QWidget* keyboard = focusPathCombo(form);
    QVERIFY(keyboard);
    combo->setEditText(text);
    setScript({answer});
    const int logBefore = form.runLog().lineCount();

    QTest::keyClick(keyboard, Qt::Key_Return);

    QCOMPARE(combo->currentText(), finalText);
    QCOMPARE(form.runState().destination, finalText);
    const QString question =
        u"ask|warning|Yes+No|[ "_s + finalText + u" ] Create this directory ?|"_s + answer;
    QCOMPARE(transcript().contains(question), asked);
    const bool created = logged == u" ---> OK "_s;
    // Turns the path into the drive's folder: "C:\Backup\" becomes drive_c followed by "/Backup/".
    const QString driveRoot = m_drives.filePath(u"drive_"_s + finalText.left(1).toLower());
    const QString native = driveRoot + u'/' + finalText.mid(3).replace(u'\\', u'/');
    // Roots such as "A:\" have no folder to check.
    if (finalText.size() > 3)
        QCOMPARE(QDir(native).exists(), created);
    if (!logged.isEmpty()) {
        QCOMPARE(form.runLog().lineCount(), logBefore + 1);
        QVERIFY(form.runLog().lines().last().contains(u"14:03:05"_s));
        QVERIFY2(form.runLog().lines().last().endsWith(u" Create new dir : "_s + finalText + logged),
                 qPrintable(form.runLog().lines().last()));
    } else {
        QCOMPARE(form.runLog().lineCount(), logBefore);
    }
    // A created folder switches the label from free space to occupancy.
    if (created)
        QVERIFY2(form.controls().Lb3dExplo->text().startsWith(u"Occupy ("_s),
                 qPrintable(form.controls().Lb3dExplo->text()));
    // The path joins the history once, also when Enter is pressed again (no second question).
    QTest::keyClick(keyboard, Qt::Key_Enter, Qt::KeypadModifier);
    // A keypad Enter counts as Enter. Items are compared without regard to case, so a differently
    // cased copy would also count.
    int copies = 0;
    for (int i = 0; i < combo->count(); ++i)
        copies += combo->itemText(i).compare(finalText, Qt::CaseInsensitive) == 0 ? 1 : 0;
    QCOMPARE(copies, 1);
    QCOMPARE(combo->itemText(0), finalText);
    const QStringList questions = transcript().filter(u"Create this directory"_s);
    // The question comes back only while the folder is missing: the No and read-only rows see it
    // twice, the Yes rows once, the root row never.
    QCOMPARE(questions.size(), asked ? (QDir(native).exists() ? 1 : 2) : 0);
}

void TestKestraveCommands::historyResetAndExplorerLabel()
{
    writeSettings(
        u"[HistoryNOParmDir]\nn0=C:\\Data\\Pictures\\\nn1=C:\\Other\\\nlast=C:\\Data\\Pictures\\\n"_s);
    TForm1 form({});
    const TForm1Controls& ui = form.controls();
    // One scripted Yes answers the creation question that the label click asks.
    setScript({u"Yes"_s});

    // A click on the free-space label offers the folder, opens it and logs it.
    QTest::mouseClick(ui.Lb3dExplo, Qt::LeftButton);
    // The folder was created by that Yes before it was explored.
    QVERIFY(QDir(cRoot() + u"/Data/Pictures"_s).exists());
    QCOMPARE(actions(), (QStringList{u"act|explore|C:\\Data\\Pictures\\"_s}));
    QCOMPARE(form.runLog().lines().filter(u"-Open explorer"_s),
             (QStringList{u"-Open explorer : C:\\Data\\Pictures\\"_s}));
    QCOMPARE(transcript().filter(u"Create this directory ?"_s).size(), 1);

    // The history button puts the drive roots back; the text stays.
    ui.Bttn3DDelComboPath->click();
    QStringList items;
    for (int i = 0; i < ui.ComboPath->count(); ++i)
        items << ui.ComboPath->itemText(i);
    // One root for each drive of the table, in letter order.
    QCOMPARE(items, (QStringList{u"A:\\"_s, u"C:\\"_s, u"D:\\"_s}));
    QCOMPARE(ui.ComboPath->currentText(), u"C:\\Data\\Pictures\\"_s);
}

void TestKestraveCommands::freeSpaceLabel_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caption");
    // C: 30 MiB with 2,048 bytes of files in C:\ab.
    QTest::newRow("root") << u"C:\\"_s << u"Free space on C:\\ ( 30 Mo )"_s;
    // Up to four characters still count as a drive, so "C:\a" shows drive C's free space.
    QTest::newRow("four characters") << u"C:\\a"_s << u"Free space on C:\\ ( 30 Mo )"_s;
    // Five characters make a folder: its 2,048 bytes show as occupancy, "2 KB".
    QTest::newRow("folder") << u"C:\\ab"_s << u"Occupy (2 KB)"_s;
    // The letter keeps the case it was typed in.
    QTest::newRow("lower-case drive") << u"c:\\"_s << u"Free space on c:\\ ( 30 Mo )"_s;
    // A drive without a medium, or one missing from the table, shows the caption with no size.
    QTest::newRow("no medium") << u"B:\\"_s << u"Free space on B:\\ "_s;
    QTest::newRow("unknown drive") << u"Q:\\"_s << u"Free space on Q:\\ "_s;
}

void TestKestraveCommands::freeSpaceLabel()
{
    QFETCH(QString, text);
    QFETCH(QString, caption);
    // Adds drive B, removable and not present.
    writeDrives(DriveTable().removable(u'B', u"drive_b"_s, 0).present(false));
    writeText(cRoot() + u"/ab/f.bin"_s, QString(2048, u'x'));
    TForm1 form({});
    form.controls().ComboPath->setEditText(text);
    QCOMPARE(form.controls().Lb3dExplo->text(), caption);
    // The hint repeats the caption.
    QCOMPARE(hintOf(form.controls().Lb3dExplo), caption);
}

// With the splitter dragged as far left as it goes, the free-space label still shows its
// caption whole; a longer caption arriving later pushes the splitter right.
void TestKestraveCommands::freeSpaceLabelStaysWhole()
{
    writeText(cRoot() + u"/ab/f.bin"_s, QString(2048, u'x'));
    TForm1 form({});
    const TForm1Controls& ui = form.controls();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Presses on the splitter, drags it to x = -400, past the left edge, and releases there.
    const auto dragFarLeft = [&] {
        QTest::mousePress(ui.SplitIt1, Qt::LeftButton, {}, QPoint(3, 5));
        QTest::mouseMove(ui.SplitIt1, QPoint(-400, 5));
        QTest::mouseRelease(ui.SplitIt1, Qt::LeftButton, {}, QPoint(-400, 5));
    };
    // Whole means no clipped text inside the panel, the caption's width within the label's
    // contents, and the label ending left of the splitter.
    const auto shownWhole = [&] {
        const QStringList clipped = test::clippedTexts(ui.PnExplo);
        const int needed = ui.Lb3dExplo->fontMetrics().horizontalAdvance(ui.Lb3dExplo->text());
        return clipped.isEmpty() && needed <= ui.Lb3dExplo->contentsRect().width() &&
               ui.Lb3dExplo->geometry().right() < ui.SplitIt1->x();
    };
    // Three captions in turn: a folder's occupancy, then the free space of drives D and C.
    for (const QString& text : {u"C:\\ab"_s, u"D:\\"_s, u"C:\\"_s}) {
        ui.ComboPath->setEditText(text);
        dragFarLeft();
        QVERIFY2(shownWhole(), qPrintable(text + u": "_s + ui.Lb3dExplo->text()));
        // The combo keeps at least 40 pixels whatever the drag.
        QVERIFY(ui.ComboPath->width() >= 40);
    }
    ui.ComboPath->setEditText(u"C:\\ab"_s);
    dragFarLeft();
    // The farthest-left position allowed for the short occupancy caption.
    const int shortLimit = ui.SplitIt1->x();
    ui.ComboPath->setEditText(u"D:\\"_s);
    QVERIFY2(shownWhole(), qPrintable(ui.Lb3dExplo->text()));
    // The longer free-space caption of D: moves the splitter right of that position on its own.
    QVERIFY(ui.SplitIt1->x() > shortLimit);
}

void TestKestraveCommands::splitterGeometry_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("labelWidth");
    QTest::addColumn<int>("buttonLeft");
    QTest::addColumn<int>("comboLeft");
    QTest::addColumn<int>("comboWidth");
    // The panel is 340 pixels wide.
    QTest::newRow("default 197") << 197 << 177 << 202 << 217 << 113;
    // Both rows fit one layout. Label width is position - 20, button left position + 5, combo left
    // position + 20, and combo width 340 - position - 30. At 260 that gives 240, 265, 280 and 50.
    QTest::newRow("right 260") << 260 << 240 << 265 << 280 << 50;
}

void TestKestraveCommands::splitterGeometry()
{
    QFETCH(int, position);
    QFETCH(int, labelWidth);
    QFETCH(int, buttonLeft);
    QFETCH(int, comboLeft);
    QFETCH(int, comboWidth);
    writeSettings(u"[general]\nsplit="_s + QString::number(position) + u'\n');
    TForm1 form({});
    const TForm1Controls& ui = form.controls();
    QCOMPARE(ui.PnExplo->width(), 340);
    // The settings loader applies the stored position.
    QCOMPARE(ui.Lb3dExplo->width(), labelWidth);
    // The bevel beside the label takes the same width.
    QCOMPARE(ui.BvlExplo->width(), labelWidth);
    QCOMPARE(ui.SplitIt1->x(), position);
    QCOMPARE(ui.Bttn3DDelComboPath->x(), buttonLeft);
    QCOMPARE(ui.ComboPath->x(), comboLeft);
    QCOMPARE(ui.ComboPath->width(), comboWidth);

    // Dragging to another place writes it back.
    form.SplitIt1Split(230);
    // At 230 the combo left is 230 + 20 = 250 and its width 340 - 230 - 30 = 80.
    QCOMPARE(ui.ComboPath->x(), 250);
    QCOMPARE(ui.ComboPath->width(), 340 - 210 - 50);
    QVERIFY(readText(m_home->path(u"prog/kestrave.ini"_s)).contains(u"split=230"_s));
    // Left of where the caption fits, the splitter stops where it fits.
    form.SplitIt1Split(120);
    // At 120 the label would get 120 - 20 = 100 pixels, less than its caption needs. So it takes
    // the needed width, and the splitter moves to needed + 20, which is also the value the file
    // stores.
    const QMargins margins = ui.Lb3dExplo->contentsMargins();
    const int needed = ui.Lb3dExplo->fontMetrics().horizontalAdvance(ui.Lb3dExplo->text()) + margins.left() +
                       margins.right();
    // Guards the check: if the caption fitted in 100 pixels, no clamping would be tested.
    QVERIFY2(needed > 100, "the caption would fit at 120: the row shows nothing");
    QCOMPARE(ui.Lb3dExplo->width(), needed);
    QCOMPARE(ui.SplitIt1->x(), needed + 20);
    QVERIFY(
        readText(m_home->path(u"prog/kestrave.ini"_s)).contains(u"split="_s + QString::number(needed + 20)));
}

void TestKestraveCommands::menuTogglesWriteTheirKeys_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("initially");
    // Each row names the menu action, the settings key it writes and its state on a fresh window.
    QTest::newRow("show process") << u"Voirleprocessusdesauvegarde1"_s << u"voirzip"_s << true;
    QTest::newRow("rotating set") << u"DskTurn"_s << u"DskTurnGame"_s << false;
    QTest::newRow("animations") << u"Gif"_s << u"gif"_s << true;
    QTest::newRow("hints") << u"AffichageHint"_s << u"vhint"_s << true;
}

void TestKestraveCommands::menuTogglesWriteTheirKeys()
{
    QFETCH(QString, item);
    QFETCH(QString, key);
    QFETCH(bool, initially);
    TForm1 form({});
    QAction* action = form.findChild<QAction*>(item);
    QVERIFY(action);
    QCOMPARE(action->isChecked(), initially);
    const QString ini = m_home->path(u"prog/kestrave.ini"_s);
    // Two triggers: the state flips, then flips back, and each time the key is written with 1 or
    // 0.
    for (bool expected : {!initially, initially}) {
        action->trigger();
        QCOMPARE(action->isChecked(), expected);
        QVERIFY2(readText(ini).contains(key + u'=' + (expected ? u'1' : u'0')), qPrintable(readText(ini)));
        if (item == u"Voirleprocessusdesauvegarde1"_s) {
            // The process view and the list box swap: one is shown while the other is hidden.
            QCOMPARE(form.controls().VisuZippage->isHidden(), !expected);
            QCOMPARE(form.controls().ListBox3->isHidden(), expected);
        }
    }
}

void TestKestraveCommands::automaticLaunch_data()
{
    QTest::addColumn<bool>("schedulerRunning");
    QTest::newRow("scheduler running: clear") << true;
    QTest::newRow("scheduler stopped: tick") << false;
}

void TestKestraveCommands::automaticLaunch()
{
    QFETCH(bool, schedulerRunning);
    // Registering the KSV_RUN title is how the window finds the scheduler running.
    WindowRegistry scheduler;
    if (schedulerRunning)
        QVERIFY(scheduler.registerTitle(u"KSV_RUN"_s));
    // Counts the close requests that the window sends to the scheduler.
    QSignalSpy closeSpy(&scheduler, &WindowRegistry::closeRequested);
    TForm1 form({});
    QCheckBox* box = form.controls().CbAutomation;
    // The no-argument start ticks the box when the scheduler runs, without the click's steps.
    QCOMPARE(box->isChecked(), schedulerRunning);
    // No program was started while the window was built.
    QVERIFY(actions().filter(u"act|start|"_s).isEmpty());

    box->click();

    const QString ini = readText(m_home->path(u"prog/kestrave.ini"_s));
    if (schedulerRunning) {
        // Unticking writes automate=0, says so, and asks the scheduler to close. The request comes
        // after the click returns, hence the wait of up to 2 s.
        QVERIFY(ini.contains(u"automate=0"_s));
        QVERIFY(transcript().contains(u"ask|information|OK|Data saving automation INACTIVATED|OK"_s));
        QVERIFY(closeSpy.wait(2000));
    } else {
        // Ticking writes automate=1 and explains how to set the automation up; no close request
        // follows.
        QVERIFY(ini.contains(u"automate=1"_s));
        QVERIFY(transcript().contains(
            u"ask|information|OK|       Data saving automatisation ACTIVATED        \\r\\rFor a data saving "
            u"to be "
            "automatically runned, you must\\rdefine automation parameters in Queries management form.|OK"_s));
        // Nothing marks a request that is not sent: a bounded wait for one to arrive.
        QVERIFY(!closeSpy.wait(50));
        // The spy must still hold nothing after the wait.
        QCOMPARE(closeSpy.count(), 0);
    }
    // In both cases the scheduler is started (again).
    QCOMPARE(actions().filter(u"act|start|"_s), (QStringList{u"act|start|ksv_run"_s}));
}

void TestKestraveCommands::queryEditorCommands_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("programArguments");
    QTest::addColumn<QString>("commandLine");
    // With no argument, the editor starts bare, and its command line keeps a trailing space after
    // the program.
    QTest::newRow("welcome") << QStringList() << u"configksv.exe"_s << QStringList()
                             << u"C:\\K\\configksv.exe "_s;
    QTest::newRow("query number") << QStringList{u"12"_s} << u"configksv.exe"_s << QStringList{u"12"_s}
                                  << u"C:\\K\\configksv.exe 12"_s;
    QTest::newRow("all queries") << QStringList{u"TOUS"_s} << u"configksv.exe"_s << QStringList{u"TOUS"_s}
                                 << u"C:\\K\\configksv.exe TOUS"_s;
    // A query file goes to the other program and is quoted in the command line; here the path
    // holds a space.
    QTest::newRow("query file") << QStringList{u"C:\\My Jobs\\daily.KSV"_s} << u"ksv_pro.exe"_s
                                << QStringList{u"C:\\My Jobs\\daily.KSV"_s}
                                << u"C:\\K\\ksv_pro.exe \"C:\\My Jobs\\daily.KSV\""_s;
    // ".KSV" only inside the name is not a query file for the editor.
    QTest::newRow("ksv in a folder name")
        << QStringList{u"C:\\a.ksv\\b.txt"_s} << u"configksv.exe"_s << QStringList{u"C:\\a.ksv\\b.txt"_s}
        << u"C:\\K\\configksv.exe C:\\a.ksv\\b.txt"_s;
}

void TestKestraveCommands::queryEditorCommands()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, program);
    QFETCH(QStringList, programArguments);
    QFETCH(QString, commandLine);
    const WindowCommands::ProgramCommand command =
        WindowCommands::queryEditorCommand(u"C:\\K\\"_s, arguments);
    QCOMPARE(command.program, program);
    QCOMPARE(command.arguments, programArguments);
    QCOMPARE(command.commandLine, commandLine);
    // Alt+F11 opens the query file when the first argument names one.
    const QString opened = WindowCommands::queryOrSettingsFile(arguments, u"/p/kestrave.ini"_s);
    // Here a ".KSV" anywhere in the upper-cased first argument counts. So the last row opens that
    // argument, even though the editor did not take it as a query file.
    QCOMPARE(opened,
             arguments.value(0).toUpper().contains(u".KSV"_s) ? arguments.first() : u"/p/kestrave.ini"_s);
}

void TestKestraveCommands::permanentPassword()
{
    TForm1 form({});
    // The "text:" answer is what the password question receives as typed text.
    setScript({u"text:Open sesame 2"_s});
    form.controls().PswTime->trigger();
    // Exactly one password question is asked.
    QVERIFY(transcript().filter(u"ask|password|"_s).size() == 1);
    // Kept enciphered in [div] dateinstall, for the archive password step to read back.
    const QString stored =
        IniFile(m_home->path(u"prog/kestrave.ini"_s)).readString(u"div"_s, u"dateinstall"_s);
    // The stored value must exist and must not hold the typed words in clear.
    QVERIFY(!stored.isEmpty());
    QVERIFY(!stored.contains(u"sesame"_s));
    // Deciphering the stored value gives back the typed text.
    QCOMPARE(PermanentPassword::decipher(stored), u"Open sesame 2"_s);
}

void TestKestraveCommands::missingCompanionProgram()
{
    // An empty companion folder makes every lookup fail.
    m_companionFolder.clear();
    TForm1 form({});
    const int logBefore = form.runLog().lineCount();
    // One OK for each error message that the three commands below may show.
    setScript({u"OK"_s, u"OK"_s, u"OK"_s});

    form.controls().Button3DRequete->click();

    // The editor's button adds three log lines: the opening line, the command line ending in
    // "configksv.exe ", and the missing program marked with ERRORS.
    QStringList added = form.runLog().lines().mid(logBefore);
    QCOMPARE(added.size(), 3);
    QCOMPARE(added.at(0), u"-Open Add/Modify query : "_s);
    QVERIFY(added.at(1).endsWith(u"configksv.exe "_s));
    QVERIFY(added.at(2).startsWith(u"-Program not found : "_s));
    QVERIFY(added.at(2).endsWith(u" ---> ERRORS !"_s));
    const QStringList errors =
        transcript().filter(u"ask|error|OK|The program \"configksv\" is not installed"_s);
    QCOMPARE(errors.size(), 1);
    // Nothing is started when the program is missing.
    QVERIFY(actions().filter(u"act|start|"_s).isEmpty());

    // The automatic-launch box still records its choice; the missing scheduler is named.
    form.controls().CbAutomation->click();
    // The box click still names the missing scheduler, once.
    QCOMPARE(transcript().filter(u"ask|error|OK|The program \"ksv_run\" is not installed"_s).size(), 1);

    // Without the administration program the window does not end.
    form.adminiClick();
    QCOMPARE(transcript().filter(u"ask|error|OK|The program \"ksv_admin\" is not installed"_s).size(), 1);
    // The window keeps running because the administration program was not found.
    QVERIFY(!form.endRequested());
}

void TestKestraveCommands::administrationEndsAtOnce()
{
    // A known log content, to show later that the quit steps did not rewrite the log.
    writeText(m_home->path(u"prog/kestrave.log"_s), u"old line\n"_s);
    TForm1 form({});
    // A changed path that the history would save if the quit steps ran.
    form.controls().ComboPath->setEditText(u"C:\\Changed\\"_s);
    form.controls().admini->trigger();
    // Starts the administration program once and asks at once to end, with code 0.
    QCOMPARE(actions().filter(u"act|start|"_s), (QStringList{u"act|start|ksv_admin"_s}));
    QVERIFY(form.endRequested());
    QCOMPARE(form.exitCode(), 0);
    // The quit steps did not run: the log and the path history were not saved.
    QCOMPARE(readText(m_home->path(u"prog/kestrave.log"_s)), u"old line\n"_s);
    QVERIFY(!readText(m_home->path(u"prog/kestrave.ini"_s)).contains(u"Changed"_s));
}

void TestKestraveCommands::aboutBoxAndHelp()
{
    TForm1 form({});
    // The about box, modal over the window, from its button and from the menu.
    for (int way = 0; way < 2; ++way) {
        // Each watcher catches the box from inside its modal loop. The click or trigger returns
        // only after the box is closed, so the recorded fields can be compared at once.
        ModalWatcher watcher;
        if (way == 0)
            form.controls().Bttn3dAbout->click();
        else
            form.controls().about->trigger();
        QCOMPARE(watcher.className, u"ksv::TAboutBox"_s);
        QCOMPARE(watcher.owner, static_cast<QWidget*>(&form));
        QVERIFY2(watcher.productName.startsWith(u"KESTRAVE"_s), qPrintable(watcher.productName));
    }
    QVERIFY(form.findChildren<TAboutBox*>().isEmpty()); // freed after closing

    // Help: the keys topic from the "?" button, the whole help from the label.
    form.controls().Button3DNotice->click();
    // The help window is a child of the main window. The label click below reuses the same one and
    // only changes its page.
    auto* help = form.findChild<HelpWindow*>();
    QVERIFY(help);
    QVERIFY(help->isVisible());
    QVERIFY2(help->browser()->source().toString().endsWith(u"104.html"_s),
             qPrintable(help->browser()->source().toString()));
    QTest::mouseClick(form.controls().Label3DNotice, Qt::LeftButton);
    QVERIFY2(help->browser()->source().toString().endsWith(u"99.html"_s),
             qPrintable(help->browser()->source().toString()));

    // The queries label starts the editor as its button does.
    QTest::mouseClick(form.controls().Label3Requete, Qt::LeftButton);
    // The label starts the editor exactly as its button does.
    QCOMPARE(actions().filter(u"act|start|"_s), (QStringList{u"act|start|configksv"_s}));
}

// QTEST_MAIN builds a QApplication, which the windows need.
QTEST_MAIN(TestKestraveCommands)
#include "test_kestrave_commands.moc"
