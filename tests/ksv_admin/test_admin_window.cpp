// ksv_admin's window in process (offscreen) with real clicks and keys: each flag unticked, saved
// and read back by the runner's main window; the administrator password set, changed and removed
// as the runner checks it; a wrong current password refused, also by the real executable.
#include "AdminPassword.h"
#include "BlinkingLabel.h"
#include "HemisphereButton.h"
#include "IniFile.h"
#include "Settings.h"
#include "TForm1.h"
#include "TFormAdmin.h"
#include "WindowCommands.h"

#include "support/DriveTable.h"
#include "support/Files.h"
#include "support/Keyboard.h"
#include "support/Programs.h"
#include "support/Sandbox.h"
#include "support/TranscriptLines.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace ksv;
using namespace ksv::test;

namespace {

// Drives ksv_admin's TFormAdmin in process with mouse clicks and key presses, then builds the
// runner's TForm1 on the same settings file to see what it enables, refuses or asks. Before each
// test, init makes a fresh Sandbox with drives C: and A:, the program home under c/Kestrave, a
// transcript and an empty script of answers; cleanup drops both again. Each question a window asks
// takes the next scripted answer and leaves a line in the transcript, which the tests compare with
// askLine and questionsIn. The last slot starts the built ksv_admin executable with a written
// script and checks its exit code.
const QString kRefused = u"Feature DEactivated by your administrator."_s;

QString hintOf(const QObject* object)
{
    // The hint is read as the dynamic property "hint"; a control that never got one yields an
    // empty string.
    return object->property("hint").toString();
}

// What the runner's window shows of the flags that disable a control at start.
struct EnabledControls
{
    // The order matches both enabledControls and the expected values built in
    // eachFlagIsReadBackByTheRunner.
    bool log, automation, format, explorer, password, editorItem, editorLabel;
    // The defaulted comparison lets one QCOMPARE check all seven states at once.
    bool operator==(const EnabledControls&) const = default;
};

EnabledControls enabledControls(const TForm1& form)
{
    const TForm1Controls& ui = form.controls();
    // editorItem and editorLabel both follow flag c, so two members answer to one key.
    return {ui.LOG->isEnabled(),          ui.CbAutomation->isEnabled(),
            ui.Lb3dFormat->isEnabled(),   ui.Lb3dExplo->isEnabled(),
            ui.PswTime->isEnabled(),      ui.Editerlefichierinidesparamtrages1->isEnabled(),
            ui.Label3Requete->isEnabled()};
}

} // namespace

class TestAdminWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void eachFlagIsReadBackByTheRunner_data();
    void eachFlagIsReadBackByTheRunner();
    void passwordSetChangeRemove();
    void differingPasswordsAreRefused();
    void closingWithChangesAsks();
    void realProgramRefusesAWrongPassword_data();
    void realProgramRefusesAWrongPassword();

private:
    QString settingsPath() const { return Settings::settingsFilePath(); }
    // Clicks a box of the window the way a mouse does.
    static void click(QWidget* control)
    {
        // Clicks at x = 8, half the control's height, close to its left edge.
        QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(8, control->height() / 2));
    }
    void saveByClick(TFormAdmin& form);

    std::unique_ptr<Sandbox> m_box;
};

void TestAdminWindow::init()
{
    // Hiding or closing the admin window would otherwise be able to end the application between
    // steps.
    QApplication::setQuitOnLastWindowClosed(false);
    // Each test function gets a fresh sandbox, since init runs before every one.
    m_box = std::make_unique<Sandbox>();
    QVERIFY(m_box->isValid());
    DriveTable()
        .fixed(u'C', m_box->makeFolder(u"c"_s))
        .removable(u'A', m_box->makeFolder(u"a"_s))
        .install(m_box->drivesFile());
    setEnv("KESTRAVE_HOME", m_box->makeFolder(u"c/Kestrave"_s));
    setEnv("KESTRAVE_SCREENSAVER", QString());
    m_box->useTranscript();
    // An empty script: any question asked without scripted answers for it must still be answerable
    // by the sandbox.
    m_box->useScript({});
    // The runner's companion programs are not needed here: none is started.
    WindowCommands::setCompanionLookup([](const QString&) { return QString(); });
}

void TestAdminWindow::cleanup()
{
    // An empty lookup is set back so later tests do not inherit the stub.
    WindowCommands::setCompanionLookup({});
    m_box.reset();
}

void TestAdminWindow::saveByClick(TFormAdmin& form)
{
    QTest::mouseClick(form.BtSave, Qt::LeftButton);
}

void TestAdminWindow::eachFlagIsReadBackByTheRunner_data()
{
    QTest::addColumn<QString>("flag");
    // Ten rows, one per key, each run in a fresh sandbox.
    for (const char* flag : {"s", "e", "f", "c", "a", "d", "n", "z", "r", "l"})
        QTest::newRow(flag) << QString::fromLatin1(flag);
}

void TestAdminWindow::eachFlagIsReadBackByTheRunner()
{
    QFETCH(QString, flag);
    // The file has no [admini] section, so every flag starts ticked.
    const QByteArray others = "; the user's settings\r\n[general]\r\ntimeoutsec=7\r\n"
                              "[HistoryNOParmDir]\r\nn0=C:\\New\\\r\nn1=C:\\\r\nlast=C:\\New\\\r\n"
                              "[5]\r\ndata=C:\\Docs\r\narch=Docs\r\n";
    writeFile(settingsPath(), others);

    {
        // The scope ends the admin window before the runner reads the file.
        TFormAdmin admin(settingsPath());
        admin.show();
        QVERIFY(QTest::qWaitForWindowExposed(&admin));
        QCheckBox* box = admin.flagBox(QLatin1String(flag.toLatin1()));
        QVERIFY(box);
        QVERIFY(box->isChecked());
        click(box);
        QVERIFY(!box->isChecked());
        saveByClick(admin);
        QVERIFY(admin.saved());
        // A successful save also hides the window.
        QVERIFY(!admin.isVisible());
    }
    // Only [admini] was added; the rest of the file is as it was.
    QVERIFY(readFile(settingsPath()).startsWith(others));
    const IniFile settings(settingsPath());
    // Every key is written: only the row's key is 0, all others are 1.
    for (const char* key : {"s", "e", "f", "c", "a", "d", "n", "z", "r", "l"})
        QCOMPARE(settings.readString(u"admini"_s, QString::fromLatin1(key)),
                 QString::fromLatin1(key) == flag ? u"0"_s : u"1"_s);

    const QStringList transcriptBefore = m_box->transcript();
    TForm1 form({});
    const TForm1Controls& ui = form.controls();
    // l, a, f, e and z each disable one control and c disables two; s, d, n and r leave all seven
    // enabled.
    EnabledControls expected{flag != u"l"_s, flag != u"a"_s, flag != u"f"_s, flag != u"e"_s,
                             flag != u"z"_s, flag != u"c"_s, flag != u"c"_s};
    QCOMPARE(enabledControls(form), expected);

    // The screen saver is switched off at start only when the administrator forbids it.
    const QStringList started = m_box->transcript().mid(transcriptBefore.size());
    // Exactly one screensaver action appears in the transcript when s is off, none otherwise.
    QCOMPARE(actionsIn(started, u"screensaver"_s).size(), flag == u"s"_s ? 1 : 0);

    // The commands the flag guards answer with the refusal on their own control.
    if (flag == u"f"_s) {
        QTest::keyClick(&form, Qt::Key_F5);
        QCOMPARE(hintOf(ui.Bttn3DForDsk), kRefused);
    } else if (flag == u"e"_s) {
        form.Lb3dExploClick();
        QCOMPARE(hintOf(ui.Lb3dExplo), kRefused);
    } else if (flag == u"d"_s) {
        QTest::mouseClick(ui.Bttn3DDelComboPath, Qt::LeftButton);
        QCOMPARE(hintOf(ui.Bttn3DDelComboPath), kRefused);
        // The refused delete leaves the history's first entry in the combo.
        QCOMPARE(ui.ComboPath->itemText(0), u"C:\\New\\"_s);
    } else if (flag == u"n"_s) {
        form.CreerRepertoire();
        QCOMPARE(hintOf(ui.ComboPath), kRefused);
        // With n off, creating the folder is refused and nothing appears on disk.
        QVERIFY(!QFileInfo::exists(m_box->path(u"c/New"_s)));
    } else if (flag == u"z"_s) {
        form.PswTimeClick();
        QCOMPARE(hintOf(ui.PswTime), kRefused);
    } else if (flag == u"r"_s) {
        // F7 and F8 do nothing: no window opens (a bounded wait for one), no question.
        QVERIFY(form.FormKeyDown(Qt::Key_F7, Qt::NoModifier));
        QVERIFY(form.FormKeyDown(Qt::Key_F8, Qt::NoModifier));
        // Waits up to 30 ms for a modal window and expects the wait to time out.
        QVERIFY(!QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 30));
        QVERIFY(questionsIn(m_box->transcript().mid(transcriptBefore.size())).isEmpty());
    }
}

void TestAdminWindow::passwordSetChangeRemove()
{
    static const QRegularExpression digestFormat(u"^[0-9A-F]{8}( [0-9A-F]{8}){4}$"_s);
    // Starts with d=0 and no passw, so the set must keep d unchanged.
    writeFile(settingsPath(), "[admini]\r\nd=0\r\n");

    // Set: typed twice with real keys.
    {
        TFormAdmin admin(settingsPath());
        QCOMPARE(admin.LbPasswordState->text(), u"No administrator password is set."_s);
        QVERIFY(!admin.CbRemovePassword->isVisible());
        typeText(focusAsByClick(admin, admin.EdNewPassword), u"Adm1n!"_s);
        typeText(focusAsByClick(admin, admin.EdConfirmPassword), u"Adm1n!"_s);
        // Return in the confirmation field saves just as the Save button does.
        QTest::keyClick(admin.EdConfirmPassword, Qt::Key_Return);
        QVERIFY(admin.saved());
    }
    const QString first = IniFile(settingsPath()).readString(u"admini"_s, u"passw"_s);
    QVERIFY2(digestFormat.match(first).hasMatch(), qPrintable(first));
    QCOMPARE(first, AdminPassword::digest(u"Adm1n!"_s));
    QCOMPARE(IniFile(settingsPath()).readString(u"admini"_s, u"d"_s), u"0"_s);

    // The runner takes the same password: the restrictions are lifted for its session.
    m_box->useScript({u"text:Adm1n!"_s});
    {
        TForm1 form({});
        QVERIFY(m_box->transcript().contains(
            askLine(u"information"_s, u"OK"_s, u"Entrance restrictions adjourned this cession."_s, u"OK"_s)));
    }

    // ksv_admin itself asks for the current password first.
    const AdminFlags stored = AdminFlags::load(IniFile(settingsPath()));
    // The error message takes its own answer.
    m_box->useScript({u"text:adm1n!"_s, u"OK"_s, u"cancel"_s, u"text:Adm1n!"_s});
    // The wrong answer gives Refused with one error message; the cancel gives Cancelled and the
    // right answer Allowed, neither adding an error.
    QCOMPARE(TFormAdmin::askPassword(stored), TFormAdmin::Entry::Refused);
    QCOMPARE(questionsIn(m_box->transcript()).filter(u"Wrong administrator password."_s).size(), 1);
    QCOMPARE(TFormAdmin::askPassword(stored), TFormAdmin::Entry::Cancelled);
    QCOMPARE(TFormAdmin::askPassword(stored), TFormAdmin::Entry::Allowed);
    QCOMPARE(questionsIn(m_box->transcript()).filter(u"Wrong administrator password."_s).size(), 1);

    // Change.
    {
        TFormAdmin admin(settingsPath());
        admin.show();
        QCOMPARE(admin.LbPasswordState->text(), u"An administrator password is set."_s);
        QVERIFY(admin.CbRemovePassword->isVisible());
        typeText(focusAsByClick(admin, admin.EdNewPassword), u"Second"_s);
        typeText(focusAsByClick(admin, admin.EdConfirmPassword), u"Second"_s);
        saveByClick(admin);
        QVERIFY(admin.saved());
    }
    const AdminFlags changed = AdminFlags::load(IniFile(settingsPath()));
    QCOMPARE(changed.passw, AdminPassword::digest(u"Second"_s));
    m_box->useScript({u"text:Adm1n!"_s});
    // After the change the old password is refused.
    QCOMPARE(TFormAdmin::askPassword(changed), TFormAdmin::Entry::Refused);

    // Remove: the fields give way, and the runner no longer asks.
    {
        TFormAdmin admin(settingsPath());
        admin.show();
        QVERIFY(QTest::qWaitForWindowExposed(&admin));
        typeText(focusAsByClick(admin, admin.EdNewPassword), u"typed then dropped"_s);
        // Ticking removal disables the new-password field and clears what was typed into it.
        click(admin.CbRemovePassword);
        QVERIFY(!admin.EdNewPassword->isEnabled());
        QVERIFY(admin.EdNewPassword->text().isEmpty());
        saveByClick(admin);
        QVERIFY(admin.saved());
    }
    QVERIFY(!AdminFlags::load(IniFile(settingsPath())).hasPassword());
    m_box->useScript({});
    const int asked = questionsIn(m_box->transcript()).size();
    {
        TForm1 form({});
        // With the password removed the runner starts without asking anything.
        QCOMPARE(questionsIn(m_box->transcript()).size(), asked);
    }
}

void TestAdminWindow::differingPasswordsAreRefused()
{
    const QByteArray before = "[admini]\r\npassw=" + AdminPassword::digest(u"Kept"_s).toLatin1() + "\r\n";
    writeFile(settingsPath(), before);
    TFormAdmin admin(settingsPath());
    typeText(focusAsByClick(admin, admin.EdNewPassword), u"one"_s);
    typeText(focusAsByClick(admin, admin.EdConfirmPassword), u"two"_s);
    saveByClick(admin);
    // The refusal leaves the window open and unsaved, with the error recorded in the transcript.
    QVERIFY(!admin.saved());
    QVERIFY(admin.isVisible());
    QVERIFY(
        m_box->transcript().contains(askLine(u"error"_s, u"OK"_s, u"The two passwords differ."_s, u"OK"_s)));
    // The stored digest is untouched, byte for byte.
    QCOMPARE(readFile(settingsPath()), before);
    // The confirmation is to be typed again.
    QVERIFY(admin.EdConfirmPassword->text().isEmpty());
    QCOMPARE(admin.EdNewPassword->text(), u"one"_s);
}

void TestAdminWindow::closingWithChangesAsks()
{
    const QByteArray before = "[admini]\r\nz=1\r\n";
    writeFile(settingsPath(), before);
    TFormAdmin admin(settingsPath());
    admin.show();
    QVERIFY(QTest::qWaitForWindowActive(&admin));

    // Nothing changed: Escape closes without a question.
    QTest::keyClick(&admin, Qt::Key_Escape);
    QVERIFY(!admin.isVisible());
    QVERIFY(questionsIn(m_box->transcript()).isEmpty());

    admin.show();
    QVERIFY(QTest::qWaitForWindowActive(&admin));
    click(admin.flagBox(QLatin1String("z")));
    // %1 is filled with the answer the transcript records for each question.
    const QString question = askLine(u"confirmation"_s, u"Yes+No+Cancel"_s, u"Save the changes ?"_s, u"%1"_s);
    // Cancel keeps the window open after Escape; No then closes it through BtCancel without
    // writing.
    m_box->useScript({u"Cancel"_s, u"No"_s});
    QTest::keyClick(&admin, Qt::Key_Escape);
    QVERIFY(admin.isVisible());
    QTest::mouseClick(admin.BtCancel, Qt::LeftButton);
    QVERIFY(!admin.isVisible());
    QCOMPARE(questionsIn(m_box->transcript()),
             (QStringList{question.arg(u"Cancel"_s), question.arg(u"No"_s)}));
    QCOMPARE(readFile(settingsPath()), before);

    admin.show();
    m_box->useScript({u"Yes"_s});
    // close() asks the same question, and the Yes answer saves z=0.
    admin.close();
    QVERIFY(admin.saved());
    QCOMPARE(IniFile(settingsPath()).readString(u"admini"_s, u"z"_s), u"0"_s);
}

void TestAdminWindow::realProgramRefusesAWrongPassword_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("refusal");
    // A wrong password ends the program with exit code 1 after the error message; a cancel ends it
    // with 0 and no error.
    QTest::newRow("wrong") << u"text:nope"_s << 1 << true;
    QTest::newRow("cancelled") << u"cancel"_s << 0 << false;
}

void TestAdminWindow::realProgramRefusesAWrongPassword()
{
    QFETCH(QString, answer);
    QFETCH(int, exitCode);
    QFETCH(bool, refusal);
    const QByteArray before =
        "[admini]\r\nf=0\r\npassw=" + AdminPassword::digest(u"Right"_s).toLatin1() + "\r\n";
    writeFile(settingsPath(), before);
    // The separate process reads its answers from the script file rather than from the in-process
    // script.
    QVERIFY(m_box->writeScript({answer}));
    const ProgramRun run =
        runProgram(programPath(u"ksv_admin"_s), {},
                   m_box->programEnvironment().home(m_box->path(u"c/Kestrave"_s)).script(m_box->scriptFile()),
                   RunOptions().timeout(30000));
    QVERIFY(run.started);
    QCOMPARE(run.exitCode, exitCode);
    const QStringList asked = questionsIn(m_box->transcript());
    QCOMPARE(asked.value(0), askLine(u"password"_s, u"OK+Cancel"_s, u"Administrator password:"_s,
                                     answer == u"cancel"_s ? answer : u"text:****"_s));
    QCOMPARE(asked.contains(askLine(u"error"_s, u"OK"_s, u"Wrong administrator password."_s, u"OK"_s)),
             refusal);
    // Neither answer lets the program change the settings file.
    QCOMPARE(readFile(settingsPath()), before);
}

QTEST_MAIN(TestAdminWindow)
#include "test_admin_window.moc"
