// The real Qt dialogs behind the dialogs service, driven offscreen.
#include "MessageDialog.h"
#include "QtDialogs.h"
#include "ScriptedDialogs.h"
#include "support/Files.h"
#include "support/Modal.h"
#include "support/Programs.h"
#include "support/TranscriptLines.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QTimer>
#include <QTreeView>
#include <QUrl>

#include <algorithm>
#include <functional>

using namespace ksv;

using test::whenModalShows;

// Each test installs a handler with whenModalShows before asking. The handler receives the shown
// dialog, reads what it displays and answers it; the test checks the answer after the call
// returns.
class TestQtDialogs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void qtFilter_data();
    void qtFilter();
    void messageBoxShowsKindButtonsAndLineBreaks();
    void buttonsKeepTheTextsOrderAndArrowsLineUp();
    void escapeGivesTheSafeAnswer();
    void fileDialogsStartOnADrive();
    void passwordBoxMasksAndAnswers();
    void installKeepsScriptedServiceWhenScripted();

private:
    // A single temporary folder serves the whole test object. The transcript and the drive tree
    // live in it.
    QTemporaryDir m_tmp;
};

// Runs before each test function. It deletes the last transcript so each test reads only its own
// lines, and installs the real Qt dialogs as the service.
void TestQtDialogs::init()
{
    QFile::remove(m_tmp.path() + QStringLiteral("/t.txt"));
    test::setEnv("KESTRAVE_TRANSCRIPT", m_tmp.path() + QStringLiteral("/t.txt"));
    installDialogs(new QtDialogs);
}

void TestQtDialogs::qtFilter_data()
{
    QTest::addColumn<QString>("windows");
    QTest::addColumn<QString>("qt");
    // A Windows filter is a "description|patterns" list. Each pair becomes "description
    // (patterns)" with ";;" between pairs, and semicolons inside the patterns become spaces.
    QTest::newRow("two filters") << "Zip files|*.zip|All files|*.*"
                                 << "Zip files (*.zip);;All files (*.*)";
    QTest::newRow("several patterns") << "Archives|*.zip;*.exe"
                                      << "Archives (*.zip *.exe)";
    // When the description already ends with its patterns in brackets, they are not added a second
    // time.
    QTest::newRow("description already shows patterns") << "Queries (*.ksv)|*.ksv"
                                                        << "Queries (*.ksv)";
    // Text with no "|" passes through unchanged.
    QTest::newRow("Qt form unchanged") << "Images (*.png *.gif)"
                                       << "Images (*.png *.gif)";
    QTest::newRow("empty") << ""
                           << "";
}

void TestQtDialogs::qtFilter()
{
    QFETCH(QString, windows);
    QFETCH(QString, qt);
    QCOMPARE(QtDialogs::qtFilter(windows), qt);
}

// The texts of a message box's buttons, left to right as they are on the screen.
QStringList buttonsOnScreen(const MessageDialog* box)
{
    // The buttons come from the box's button-to-answer map, whose order need not match the screen.
    QList<QPushButton*> shown;
    for (const auto& [button, answer] : box->buttons())
        shown << button;
    // Mapping each button's origin into the box's coordinates lets buttons from different layouts
    // be compared by their x position.
    std::sort(shown.begin(), shown.end(), [box](QPushButton* a, QPushButton* b) {
        return a->mapTo(box, QPoint()).x() < b->mapTo(box, QPoint()).x();
    });
    QStringList texts;
    for (QPushButton* b : shown)
        texts << b->text().remove(QLatin1Char('&'));
    return texts;
}

void TestQtDialogs::messageBoxShowsKindButtonsAndLineBreaks()
{
    QString shownText;
    QString shownTitle;
    bool hasIcon = false;
    QStringList shownButtons;
    whenModalShows([&](QWidget* modal) {
        auto* box = qobject_cast<MessageDialog*>(modal);
        QVERIFY(box);
        shownText = box->textLabel()->text();
        shownTitle = box->windowTitle();
        hasIcon = box->findChild<QLabel*>(QStringLiteral("icon")) != nullptr;
        shownButtons = buttonsOnScreen(box);
        // The test answers by clicking the button whose object name is "buttonRetry".
        box->findChild<QPushButton*>(QStringLiteral("buttonRetry"))->click();
    });
    // The text uses a lone \r as a line break. The screen must show it as \n, while the transcript
    // keeps the original text with \r written as \\r.
    const Button answer = dialogs().message(MessageKind::Error, QStringLiteral("Disk full\rInsert another"),
                                            {Button::Retry, Button::Cancel}, QStringLiteral("Copy"));
    QCOMPARE(answer, Button::Retry);
    QCOMPARE(shownText, QStringLiteral("Disk full\nInsert another"));
    QCOMPARE(shownTitle, QStringLiteral("Copy"));
    QVERIFY(hasIcon);
    QCOMPARE(shownButtons, (QStringList{QStringLiteral("Retry"), QStringLiteral("Cancel")}));
    // Each transcript line reads ask|kind|buttons joined by +|text|answer.
    QCOMPARE(test::transcriptLines(m_tmp.path() + QStringLiteral("/t.txt")),
             QStringList{QStringLiteral("ask|error|Retry+Cancel|Disk full\\rInsert another|Retry")});
}

// The box of the copy step lists its four choices as "text --> [ button ]": its buttons come in
// the order of the text (a standard box reorders them by role), the arrows form one column,
// and a box without a caption carries the program's name.
void TestQtDialogs::buttonsKeepTheTextsOrderAndArrowsLineUp()
{
    const QString text = QStringLiteral("YOU HAVE FOUR OPTIONS : \r\n"
                                        "- Run split file process                 --> [ Yes ]\r\n"
                                        "- Backup copy on hard disk C:\\           --> [ Cancel ]\r\n"
                                        "- Abandon data saving process....        --> [ Abandon ]\r\n"
                                        "- Put an other disk in drive unit        --> [ Retry ]");
    QStringList shownButtons;
    QList<int> arrowColumns;
    QString title;
    whenModalShows([&](QWidget* modal) {
        auto* box = qobject_cast<MessageDialog*>(modal);
        QVERIFY(box);
        title = box->windowTitle();
        shownButtons = buttonsOnScreen(box);
        // Each "-->" must begin a cell of one table column: then the arrows line up in any
        // font, which spaces in a proportional font do not.
        QTextDocument document;
        // The box may show its text as rich text (a table) or as plain text. Loading it the same
        // way lets the search below see any table.
        if (box->textLabel()->textFormat() == Qt::RichText)
            document.setHtml(box->textLabel()->text());
        else
            document.setPlainText(box->textLabel()->text());
        QTextCursor found = document.find(QStringLiteral("-->"));
        while (!found.isNull()) {
            QTextCursor start(&document);
            start.setPosition(found.selectionStart());
            const QTextTable* table = start.currentTable();
            // An arrow counts only when it opens a table cell (position 0 in its block). Otherwise
            // it gets -1, which the check below would reject.
            arrowColumns << (table && start.positionInBlock() == 0 ? table->cellAt(start).column() : -1);
            found = document.find(QStringLiteral("-->"), found);
        }
        // The text calls this choice Abandon, but the button is Abort and is reached by its object
        // name "buttonAbort".
        box->findChild<QPushButton*>(QStringLiteral("buttonAbort"))->click();
    });
    // No caption is passed here, so the box must take the application's display name as its title.
    QCOMPARE(dialogs().message(MessageKind::Warning, text,
                               {Button::Yes, Button::Cancel, Button::Abort, Button::Retry}),
             Button::Abort);
    QCOMPARE(shownButtons, (QStringList{QStringLiteral("Yes"), QStringLiteral("Cancel"),
                                        QStringLiteral("Abort"), QStringLiteral("Retry")}));
    // Every arrow sits in column 1, the second column, so the four arrows line up.
    QCOMPARE(arrowColumns, (QList<int>{1, 1, 1, 1}));
    QCOMPARE(title, QApplication::applicationDisplayName());
}

void TestQtDialogs::escapeGivesTheSafeAnswer()
{
    bool hasIcon = false;
    whenModalShows([&](QWidget* modal) {
        hasIcon = modal->findChild<QLabel*>(QStringLiteral("icon")) != nullptr;
        // Escape on a Yes/No box must give No, the same safe answer the scripted service uses.
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    QCOMPARE(
        dialogs().message(MessageKind::Confirmation, QStringLiteral("Shut down?"), {Button::Yes, Button::No}),
        Button::No);
    QVERIFY(hasIcon);
    // Enter takes the first button.
    whenModalShows([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Return); });
    QCOMPARE(dialogs().message(MessageKind::Plain, QStringLiteral("Go?"), {Button::Yes, Button::No}),
             Button::Yes);
}

// File dialogs open on a drive, never in the process's current folder, list the drives that
// hold a medium in their side bar and widen the name column to the longest name shown.
void TestQtDialogs::fileDialogsStartOnADrive()
{
    // The drive table maps A, C and D to folders given relative to the drives.ini folder. A is
    // removable and has no medium (present=0), so it is left out of the side bar.
    const QString root = m_tmp.path() + QStringLiteral("/drives");
    const QString c = root + QStringLiteral("/c");
    const QString longName = QStringLiteral("a rather long archive name that a narrow column would cut.zip");
    QVERIFY(QDir().mkpath(c + QStringLiteral("/Data")));
    QVERIFY(QDir().mkpath(root + QStringLiteral("/d")));
    QVERIFY(test::writeFile(c + QStringLiteral("/Data/") + longName, "x"));
    QVERIFY(test::writeFile(root + QStringLiteral("/drives.ini"),
                            "[A]\nroot=a\ntype=removable\npresent=0\n[C]\nroot=c\n[D]\nroot=d\n"));
    test::setEnv("KESTRAVE_DRIVES", root + QStringLiteral("/drives.ini"));

    // Holds what one file dialog showed: its starting folder, its side bar, and the name column's
    // width next to the width the long name needs.
    struct Shown
    {
        QString directory;
        QList<QUrl> sideBar;
        int nameColumn = 0;
        int nameWidth = 0;
    };
    // Each call installs a fresh handler that records the dialog and then rejects it. If the
    // service still returns an answer, the recorded folder becomes "answered ...", so the folder
    // checks below fail.
    const auto show = [](std::function<std::optional<QString>()> ask) {
        Shown shown;
        whenModalShows([&shown](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            shown.directory = dialog->directory().absolutePath();
            shown.sideBar = dialog->sidebarUrls();
            if (auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"))) {
                // The view's contents, and so the column width, settle only after the background
                // read of the folder, which is why the test waits.
                QTest::qWait(300); // the folder is read in the background
                shown.nameColumn = view->header()->sectionSize(0);
                shown.nameWidth = view->fontMetrics().horizontalAdvance(
                    QStringLiteral("a rather long archive name that a narrow column would cut.zip"));
            }
            dialog->reject();
        });
        const std::optional<QString> answer = ask();
        if (answer)
            shown.directory = QStringLiteral("answered ") + *answer;
        return shown;
    };

    // With no start folder, the dialog must open at the root of C:, the first drive holding a
    // medium.
    const Shown anywhere = show([] { return dialogs().openFile(QStringLiteral("Open"), QString()); });
    QCOMPARE(anywhere.directory, c);
    QCOMPARE(anywhere.sideBar,
             (QList<QUrl>{QUrl::fromLocalFile(c), QUrl::fromLocalFile(root + QStringLiteral("/d"))}));

    // C:\Data\New does not exist, so the dialog falls back to its deepest existing folder,
    // C:\Data.
    const Shown missingFolder = show(
        [] { return dialogs().saveFile(QStringLiteral("Save"), QStringLiteral("C:\\Data\\New\\x.zip")); });
    QCOMPARE(missingFolder.directory, c + QStringLiteral("/Data"));
    QVERIFY2(
        missingFolder.nameColumn >= missingFolder.nameWidth,
        qPrintable(QStringLiteral("%1 < %2").arg(missingFolder.nameColumn).arg(missingFolder.nameWidth)));

    // The temp folder is the parent of every drive root and so lies outside all drives. The dialog
    // falls back to C:.
    const Shown outside =
        show([this] { return dialogs().chooseFolder(QStringLiteral("Folder"), m_tmp.path()); });
    QCOMPARE(outside.directory, c);
    // Clears the drives file so the next test does not use this test's drive table.
    test::setEnv("KESTRAVE_DRIVES", {});
}

void TestQtDialogs::passwordBoxMasksAndAnswers()
{
    QLineEdit::EchoMode mode = QLineEdit::Normal;
    whenModalShows([&](QWidget* modal) {
        auto* edit = modal->findChild<QLineEdit*>();
        QVERIFY(edit);
        mode = edit->echoMode();
        edit->setText(QStringLiteral("abc"));
        // The dialog is accepted after "abc" is typed, so password() returns exactly that text.
        qobject_cast<QDialog*>(modal)->accept();
    });
    QCOMPARE(dialogs().password(QStringLiteral("Password"), QStringLiteral("Type it:")),
             std::optional<QString>(QStringLiteral("abc")));
    QCOMPARE(mode, QLineEdit::Password);

    // Rejecting the input box must give no value, not the initial "x".
    whenModalShows([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    QCOMPARE(dialogs().input(QStringLiteral("Name"), QStringLiteral("Name:"), QStringLiteral("x")),
             std::nullopt);
}

void TestQtDialogs::installKeepsScriptedServiceWhenScripted()
{
    // A null service is installed first so the default choice below decides the service.
    installDialogs(nullptr);
    test::setEnv("KESTRAVE_UNATTENDED", QStringLiteral("1"));
    // When the environment asks for unattended runs, the GUI default must keep the scripted
    // service rather than put up real dialogs.
    installDefaultDialogsForGui();
    QVERIFY(dynamic_cast<ScriptedDialogs*>(&dialogs()));
    test::setEnv("KESTRAVE_UNATTENDED", {});
    installDefaultDialogsForGui();
    QVERIFY(dynamic_cast<QtDialogs*>(&dialogs()));
}

QTEST_MAIN(TestQtDialogs)
#include "tst_qtdialogs.moc"
