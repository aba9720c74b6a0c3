// The scripted dialogs service and the transcript it writes.
#include "Dialogs.h"
#include "Drives.h"
#include "PlatformEnvironment.h"
#include "ScriptedDialogs.h"
#include "Transcript.h"
#include "support/Files.h"
#include "support/Programs.h"
#include "support/TranscriptLines.h"

#include <QTemporaryDir>
#include <QTest>

using namespace ksv;

class TestScriptedDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void safeAnswer_data();
    void safeAnswer();
    void buttonNames();
    void scriptAnsweredInOrderThenSafeAnswers();
    void answerThatDoesNotFit_data();
    void answerThatDoesNotFit();
    void positionSharedByTheProcess();
    void unattendedWithoutScript();
    void pathAnswersInEitherForm();
    void transcriptEscapesLineBreaks();

private:
    // Builds a path inside the test's temporary folder.
    QString path(const QString& name) const { return m_tmp.path() + QLatin1Char('/') + name; }
    void useScript(const QByteArray& script);
    // Reads the transcript file back one entry per element.
    QStringList transcript() const { return test::transcriptLines(path(QStringLiteral("transcript.txt"))); }

    // A single temporary folder holds the drive tree, the script and the transcript for every test
    // here.
    QTemporaryDir m_tmp;
};

void TestScriptedDialogs::initTestCase()
{
    QVERIFY(m_tmp.isValid());
    QVERIFY(QDir().mkpath(path(QStringLiteral("c/Data"))));
    QVERIFY(test::writeFile(path(QStringLiteral("drives.ini")), "[C]\nroot=c\n"));
    test::setEnv("KESTRAVE_DRIVES", path(QStringLiteral("drives.ini")));
    installDriveServices(nullptr);
}

// Runs before each test. It starts a fresh transcript, clears the unattended flag and any script,
// and resets the dialogs service, so each test starts at the script's first line.
void TestScriptedDialogs::init()
{
    QFile::remove(path(QStringLiteral("transcript.txt")));
    test::setEnv("KESTRAVE_TRANSCRIPT", path(QStringLiteral("transcript.txt")));
    test::setEnv("KESTRAVE_UNATTENDED", {});
    useScript({});
    installDialogs(nullptr); // the default service, built on first use
}

// An empty script unsets KESTRAVE_SCRIPT rather than writing an empty file.
void TestScriptedDialogs::useScript(const QByteArray& script)
{
    if (script.isEmpty()) {
        test::setEnv("KESTRAVE_SCRIPT", {});
    } else {
        QVERIFY(test::writeFile(path(QStringLiteral("script.txt")), script));
        test::setEnv("KESTRAVE_SCRIPT", path(QStringLiteral("script.txt")));
    }
    ScriptedDialogs::restartScript();
}

void TestScriptedDialogs::safeAnswer_data()
{
    QTest::addColumn<Buttons>("buttons");
    QTest::addColumn<Button>("safe");

    // These rows expect Cancel when it is offered, then No, and otherwise the first button. An
    // empty list gives Ok.
    QTest::newRow("OK alone") << Buttons{Button::Ok} << Button::Ok;
    QTest::newRow("OK and Cancel") << Buttons{Button::Ok, Button::Cancel} << Button::Cancel;
    QTest::newRow("Yes and No") << Buttons{Button::Yes, Button::No} << Button::No;
    QTest::newRow("Yes, No and Cancel") << Buttons{Button::Yes, Button::No, Button::Cancel} << Button::Cancel;
    QTest::newRow("Retry and Cancel") << Buttons{Button::Retry, Button::Cancel} << Button::Cancel;
    QTest::newRow("Abort, Retry and Ignore: the first")
        << Buttons{Button::Abort, Button::Retry, Button::Ignore} << Button::Abort;
    QTest::newRow("none given: OK") << Buttons{} << Button::Ok;
}

void TestScriptedDialogs::safeAnswer()
{
    QFETCH(Buttons, buttons);
    QFETCH(Button, safe);
    QCOMPARE(Dialogs::safeAnswer(buttons), safe);
}

void TestScriptedDialogs::buttonNames()
{
    // Each button's name must read back to the same button.
    for (const Button b :
         {Button::Ok, Button::Cancel, Button::Abort, Button::Retry, Button::Ignore, Button::Yes, Button::No})
        QCOMPARE(buttonFromName(buttonName(b)), std::optional<Button>(b));
    // Names are trimmed and matched without regard to case; an unknown word gives no button.
    QCOMPARE(buttonFromName(QStringLiteral(" yes ")), std::optional<Button>(Button::Yes));
    QCOMPARE(buttonFromName(QStringLiteral("CANCEL")), std::optional<Button>(Button::Cancel));
    QVERIFY(!buttonFromName(QStringLiteral("Maybe")));
    // The enum values are the Windows dialog result numbers: Yes is 6 and No is 7.
    QCOMPARE(int(Button::Yes), 6); // the Windows dialog result numbers
    QCOMPARE(int(Button::No), 7);
}

void TestScriptedDialogs::scriptAnsweredInOrderThenSafeAnswers()
{
    // CRLF line ends and blank lines are tolerated.
    useScript("Yes\r\n\r\ntext: two words \r\nOK\r\ntext:s3cret\r\npath:C:\\Data\\\r\ncancel\r\nRetry\r\n");
    Dialogs& d = dialogs();
    QCOMPARE(d.message(MessageKind::Confirmation, QStringLiteral("Replace it?"), {Button::Yes, Button::No}),
             Button::Yes);
    QCOMPARE(d.input(QStringLiteral("Name"), QStringLiteral("Archive name:")),
             std::optional<QString>(QStringLiteral(" two words ")));
    QCOMPARE(d.input(QStringLiteral("Name"), QStringLiteral("Keep:"), QStringLiteral("initial")),
             std::optional<QString>(QStringLiteral("initial")));
    QCOMPARE(d.password(QStringLiteral("Password"), QStringLiteral("Type it:")),
             std::optional<QString>(QStringLiteral("s3cret")));
    QCOMPARE(d.chooseFolder(QStringLiteral("Target folder"), QStringLiteral("C:\\")),
             std::optional<QString>(QStringLiteral("C:\\Data\\")));
    QCOMPARE(d.openFile(QStringLiteral("Open a query"), QStringLiteral("C:\\")), std::nullopt);
    QCOMPARE(d.message(MessageKind::Error, QStringLiteral("Disk full"),
                       {Button::Abort, Button::Retry, Button::Ignore}),
             Button::Retry);
    // The script is used up: safe answers from here on.
    QCOMPARE(
        d.message(MessageKind::Warning, QStringLiteral("Go on?"), {Button::Yes, Button::No, Button::Cancel}),
        Button::Cancel);
    QCOMPARE(d.message(MessageKind::Information, QStringLiteral("Done")), Button::Ok);
    // Once the script has run out, every box gets its safe answer, and input and file boxes return
    // no value.
    QCOMPARE(d.input(QStringLiteral("Name"), QStringLiteral("Again:"), QStringLiteral("x")), std::nullopt);
    QCOMPARE(d.saveFile(QStringLiteral("Save as"), QStringLiteral("C:\\")), std::nullopt);

    QCOMPARE(transcript(), QStringList({
                               QStringLiteral("ask|confirmation|Yes+No|Replace it?|Yes"),
                               QStringLiteral("ask|input|OK+Cancel|Archive name:|text: two words "),
                               QStringLiteral("ask|input|OK+Cancel|Keep:|text:initial"),
                               QStringLiteral("ask|password|OK+Cancel|Type it:|text:******"),
                               QStringLiteral("ask|folder|OK+Cancel|Target folder|path:C:\\Data\\"),
                               QStringLiteral("ask|open|OK+Cancel|Open a query|cancel"),
                               QStringLiteral("ask|error|Abort+Retry+Ignore|Disk full|Retry"),
                               QStringLiteral("ask|warning|Yes+No+Cancel|Go on?|Cancel"),
                               QStringLiteral("ask|information|OK|Done|OK"),
                               QStringLiteral("ask|input|OK+Cancel|Again:|cancel"),
                               QStringLiteral("ask|save|OK+Cancel|Save as|cancel"),
                           }));
}

void TestScriptedDialogs::answerThatDoesNotFit_data()
{
    QTest::addColumn<QByteArray>("script");
    // The question column picks the call: 0 is a message with OK and Cancel, 1 an input box, 2 an
    // open-file box.
    QTest::addColumn<int>("question"); // 0 message OK+Cancel, 1 input, 2 open file
    QTest::addColumn<QString>("askLine");
    QTest::addColumn<QString>("shown"); // the unfitting line as the transcript quotes it

    QTest::newRow("Yes offered only OK and Cancel")
        << QByteArray("Yes\n") << 0 << "ask|plain|OK+Cancel|Q|Cancel"
        << "Yes";
    QTest::newRow("text for a message box") << QByteArray("text:x\n") << 0 << "ask|plain|OK+Cancel|Q|Cancel"
                                            << "text:*";
    QTest::newRow("password for a message box")
        << QByteArray("TEXT:s3cret pw\n") << 0 << "ask|plain|OK+Cancel|Q|Cancel"
        << "TEXT:*********";
    QTest::newRow("unknown word") << QByteArray("Perhaps\n") << 0 << "ask|plain|OK+Cancel|Q|Cancel"
                                  << "Perhaps";
    QTest::newRow("path for an input box")
        << QByteArray("path:C:\\x\n") << 1 << "ask|input|OK+Cancel|Q|cancel"
        << "path:C:\\x";
    QTest::newRow("Yes for an input box") << QByteArray("Yes\n") << 1 << "ask|input|OK+Cancel|Q|cancel"
                                          << "Yes";
    QTest::newRow("password for a file dialog")
        << QByteArray("text:hunter2\n") << 2 << "ask|open|OK+Cancel|Q|cancel"
        << "text:*******";
}

void TestScriptedDialogs::answerThatDoesNotFit()
{
    QFETCH(QByteArray, script);
    QFETCH(int, question);
    QFETCH(QString, askLine);
    QFETCH(QString, shown);
    // An OK line is added after the line under test, so the closing check can show that the
    // unfitting line was used up.
    useScript(script + "OK\n");
    const QString q = QStringLiteral("Q");
    switch (question) {
    case 0:
        QCOMPARE(dialogs().message(MessageKind::Plain, q, {Button::Ok, Button::Cancel}), Button::Cancel);
        break;
    case 1:
        QCOMPARE(dialogs().input(q, q, QStringLiteral("init")), std::nullopt);
        break;
    default:
        QCOMPARE(dialogs().openFile(q, {}), std::nullopt);
        break;
    }
    const QStringList lines = transcript();
    // A line that does not fit writes two transcript lines: an act|script line quoting it (with
    // typed text masked), then the ask line with the safe answer.
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines.at(0).startsWith(QStringLiteral("act|script|line 1 \"") + shown + QLatin1Char('"')),
             qPrintable(lines.at(0)));
    // A typed value never reaches the transcript in clear, even from a line that did not fit.
    const QString typed = QString::fromUtf8(script.trimmed()).mid(5);
    // The check runs only for values longer than three characters, so a short value like "x"
    // cannot match by chance elsewhere in the line.
    if (shown.startsWith(QLatin1String("text:"), Qt::CaseInsensitive) && typed.size() > 3)
        QVERIFY(!lines.join(QLatin1Char('\n')).contains(typed));
    QCOMPARE(lines.at(1), askLine);
    // The unfitting line is used up: the next question gets the next line.
    QCOMPARE(dialogs().message(MessageKind::Plain, q, {Button::Ok, Button::Cancel}), Button::Ok);
}

void TestScriptedDialogs::positionSharedByTheProcess()
{
    useScript("No\nYes\nNo\n");
    ScriptedDialogs first;
    ScriptedDialogs second;
    const Buttons yesNo{Button::Yes, Button::No};
    QCOMPARE(first.message(MessageKind::Confirmation, QStringLiteral("1"), yesNo), Button::No);
    QCOMPARE(second.message(MessageKind::Confirmation, QStringLiteral("2"), yesNo), Button::Yes);
    installDialogs(new ScriptedDialogs);
    QCOMPARE(dialogs().message(MessageKind::Confirmation, QStringLiteral("3"), yesNo), Button::No);
    QCOMPARE(first.message(MessageKind::Confirmation, QStringLiteral("4"), {Button::Yes, Button::No}),
             Button::No);
}

void TestScriptedDialogs::unattendedWithoutScript()
{
    test::setEnv("KESTRAVE_UNATTENDED", QStringLiteral("1"));
    // Unattended mode counts as scripted even with no script, and every question gets its safe
    // answer.
    QVERIFY(dialogsAreScripted());
    QCOMPARE(
        dialogs().message(MessageKind::Confirmation, QStringLiteral("Shut down?"), {Button::Yes, Button::No}),
        Button::No);
    QCOMPARE(
        dialogs().message(MessageKind::Error, QStringLiteral("Insert disk"), {Button::Retry, Button::Cancel}),
        Button::Cancel);
    QCOMPARE(dialogs().password(QStringLiteral("P"), QStringLiteral("P")), std::nullopt);
    QCOMPARE(dialogs().chooseFolder(QStringLiteral("F"), QStringLiteral("C:\\")), std::nullopt);
    test::setEnv("KESTRAVE_UNATTENDED", {});
    QVERIFY(!dialogsAreScripted());
    useScript("OK\n");
    // A script alone, without unattended mode, also makes the dialogs scripted.
    QVERIFY(dialogsAreScripted());
}

void TestScriptedDialogs::pathAnswersInEitherForm()
{
    const QString native = QDir(path(QStringLiteral("c/Data"))).absolutePath();
    // The first line is a native path inside C:'s folder and the second a DOS path with forward
    // slashes and a lower-case drive letter. The third lies outside every drive.
    useScript("path:" + native.toUtf8() + "/a.zip\npath:c:/data/b.zip\npath:/outside/every/drive.zip\n");
    QCOMPARE(dialogs().openFile(QStringLiteral("A"), {}),
             std::optional<QString>(QStringLiteral("C:\\Data\\a.zip")));
    QCOMPARE(dialogs().saveFile(QStringLiteral("B"), {}),
             std::optional<QString>(QStringLiteral("C:\\data\\b.zip")));
    // A native path outside every drive is refused with the platform's message.
    QCOMPARE(dialogs().openFile(QStringLiteral("C"), {}), std::nullopt);
    const QStringList lines = transcript();
    // The refused path writes the open box's cancel line, then an error box whose only button is
    // OK and whose answer is OK.
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.at(2), QStringLiteral("ask|open|OK+Cancel|C|cancel"));
    QCOMPARE(lines.at(3), QStringLiteral("ask|error|OK|") +
                              Transcript::escape(
                                  DosPath::outsideDrivesMessage(QStringLiteral("/outside/every/drive.zip"))) +
                              QStringLiteral("|OK"));
}

void TestScriptedDialogs::transcriptEscapesLineBreaks()
{
    // Only \r and \n are escaped. "|" is left as it is, even though it also separates the
    // transcript's fields.
    QCOMPARE(Transcript::escape(QStringLiteral("a\rb\nc\r\nd|e")), QStringLiteral("a\\rb\\nc\\r\\nd|e"));
    dialogs().message(MessageKind::Warning, QStringLiteral("No disk\rInsert one\nthen retry"),
                      {Button::Retry, Button::Cancel});
    // recordAction writes an act|kind|detail line, separate from the ask lines of the dialogs.
    Transcript::recordAction(QStringLiteral("sound"), QStringLiteral("error.wav"));
    QCOMPARE(transcript(),
             QStringList({QStringLiteral("ask|warning|Retry+Cancel|No disk\\rInsert one\\nthen retry|Cancel"),
                          QStringLiteral("act|sound|error.wav")}));
    // Without the variable nothing is written.
    test::setEnv("KESTRAVE_TRANSCRIPT", {});
    Transcript::recordAction(QStringLiteral("sound"), QStringLiteral("again.wav"));
    // With KESTRAVE_TRANSCRIPT unset, the new action is not written, so the file still holds the
    // two earlier lines.
    QCOMPARE(transcript().size(), 2);
}

QTEST_GUILESS_MAIN(TestScriptedDialogs)
#include "tst_scripteddialogs.moc"
