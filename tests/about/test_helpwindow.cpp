/*
 * Opens help topics through showHelpTopic and checks what the window shows: the page file, the
 * document and window titles, and sample phrases of the text. initTestCase sets
 * KESTRAVE_TRANSCRIPT to a file in a temporary folder before PlatformEnvironment::reload. The link
 * test then reads that file to see that a web address went to the desktop and not to the browser
 * widget. Later tests depend on showHelpTopic handing back the same window for every topic, and on
 * the shipped HTML pages lying in the folder of the contents page. Only the unknown-topic test
 * swaps in a RecordingDialogs object, to catch the message shown.
 */
#include "Dialogs.h"
#include "HelpWindow.h"
#include "PlatformEnvironment.h"
#include "ProgramFolder.h"
#include "support/RecordingDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>

using namespace ksv;

namespace {

using test::RecordingDialogs;

} // namespace

// QtTest runs the private slots in the order they are declared, and one instance serves the whole
// run, so the members set in initTestCase stay valid for every test below.
class TestHelpWindow : public QObject
{
    Q_OBJECT

private:
    // Kept for the whole run so the transcript path handed to the environment in initTestCase
    // points into a folder that still exists when the link test reads it.
    QTemporaryDir m_dir;
    // Full path of the transcript file. The link test deletes it and then expects exactly the one
    // line its own action writes.
    QString m_transcript;

private slots:
    void initTestCase()
    {
        // Without a valid temporary folder, filePath would build a path the environment variable
        // should not point to.
        QVERIFY(m_dir.isValid());
        m_transcript = m_dir.filePath(QStringLiteral("transcript.txt"));
        // Set before the reload so that PlatformEnvironment::reload sees the transcript path.
        qputenv("KESTRAVE_TRANSCRIPT", m_transcript.toUtf8());
        PlatformEnvironment::reload();
    }

    // The two topics the main window opens: 99 from "Help", 104 from "?" (the shortcut keys).
    void topics_data()
    {
        // One row per topic: the number passed to showHelpTopic, the page's document title, and
        // phrases its plain text must contain.
        QTest::addColumn<int>("topic");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("phrases");
        // Phrases are matched as literal substrings of the plain text, so bracketed or upper-case
        // words count only if the page spells them exactly so.
        QTest::newRow("99 help file") << 99 << QStringLiteral("Using KESTRAVE")
                                      << QStringList{QStringLiteral("What is a query?"),
                                                     QStringLiteral("SETUP.EXE"), QStringLiteral("[exc]")};
        QTest::newRow("104 shortcut keys") << 104 << QStringLiteral("Shortcut keys")
                                           << QStringList{QStringLiteral("F12"), QStringLiteral("Alt+F10"),
                                                          QStringLiteral("Rotating Floppy Disk Set")};
    }
    void topics()
    {
        QFETCH(int, topic);
        QFETCH(QString, title);
        QFETCH(QStringList, phrases);
        // A null parent is passed; a non-null result is the only sign that the topic's page was
        // found, since an unknown topic gives nullptr.
        HelpWindow* window = showHelpTopic(topic, nullptr);
        QVERIFY(window);
        QVERIFY(window->isVisible());
        // The page loaded is the topic number with ".html", e.g. topic 104 loads "104.html"; only
        // the file name is compared, not the folder it came from.
        QCOMPARE(window->browser()->source().fileName(), QStringLiteral("%1.html").arg(topic));
        QCOMPARE(window->browser()->documentTitle(), title);
        // The window title is a fixed prefix followed by the title the loaded document declares,
        // so it follows the page rather than the topic number.
        QCOMPARE(window->windowTitle(), QStringLiteral("KESTRAVE Help - ") + title);
        const QString text = window->browser()->toPlainText();
        // QVERIFY2 names the phrase that is missing, which a plain QVERIFY would not.
        for (const QString& phrase : phrases)
            QVERIFY2(text.contains(phrase), qPrintable(phrase));
    }

    void oneWindowFollowsTheTopics()
    {
        // Both calls are made before any check, so the second call meets the window the first one
        // opened.
        HelpWindow* first = showHelpTopic(99, nullptr);
        HelpWindow* second = showHelpTopic(104, nullptr);
        QVERIFY(first);
        // The same pointer back means one help window is reused; it has moved on to the second
        // topic rather than a second window being opened.
        QCOMPARE(second, first);
        QCOMPARE(second->browser()->source().fileName(), QStringLiteral("104.html"));
    }

    void linksBetweenPagesAndBack()
    {
        HelpWindow* window = showHelpTopic(104, nullptr);
        QVERIFY(window);
        // showContents reports success as a bool and loads the contents page, which becomes the
        // starting point of the history the back button uses below.
        QVERIFY(window->showContents());
        QCOMPARE(window->browser()->source().fileName(), QStringLiteral("index.html"));
        // Emitting anchorClicked directly stands in for a user click on a link without needing a
        // rendered page; the fragment is part of the URL but only the file name is checked.
        emit window->browser()->anchorClicked(QUrl(QStringLiteral("99.html#restore")));
        QCOMPARE(window->browser()->source().fileName(), QStringLiteral("99.html"));
        QCOMPARE(window->windowTitle(), QStringLiteral("KESTRAVE Help - Using KESTRAVE"));
        // The back button is found by its object name, so renaming it in the window's code breaks
        // this lookup; it is enabled because the history now holds the contents page behind
        // 99.html.
        auto* back = window->findChild<QPushButton*>(QStringLiteral("BtBack"));
        QVERIFY(back && back->isEnabled());
        // A real mouse click on the button, which must take the browser back to the contents page.
        QTest::mouseClick(back, Qt::LeftButton);
        QCOMPARE(window->browser()->source().fileName(), QStringLiteral("index.html"));

        // A web address opens in the desktop's browser, not in the help window.
        QFile::remove(m_transcript);
        // The transcript was deleted just before, so the comparison below sees only what this
        // click wrote; the browser's source must stay on the contents page.
        emit window->browser()->anchorClicked(QUrl(QStringLiteral("https://www.kestrave.example/")));
        QCOMPARE(window->browser()->source().fileName(), QStringLiteral("index.html"));
        QFile transcript(m_transcript);
        QVERIFY(transcript.open(QIODevice::ReadOnly));
        // One line with a trailing newline, naming the action and the address as it was given.
        QCOMPARE(transcript.readAll(), QByteArray("act|open|https://www.kestrave.example/\n"));
    }

    // Every link of every shipped page leads to a page (and anchor) that exists.
    void shippedLinksResolve()
    {
        // The contents page is located through ProgramFolder::findAsset, and its folder is taken
        // as the folder of every help page.
        const QString contents = ProgramFolder::findAsset(HelpWindow::contentsPageName());
        QVERIFY(!contents.isEmpty());
        const QDir folder = QFileInfo(contents).dir();
        // Only files directly in that folder ending in ".html" count as pages; links to anything
        // else fail the check below.
        const QStringList pages = folder.entryList({QStringLiteral("*.html")}, QDir::Files);
        QVERIFY(pages.contains(QStringLiteral("99.html")) && pages.contains(QStringLiteral("104.html")));
        // Captures the value of each href written in double quotes; hrefs in single quotes or
        // without quotes are not found and so not checked.
        const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
        for (const QString& page : pages) {
            QFile file(folder.filePath(page));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString html = QString::fromUtf8(file.readAll());
            for (auto it = href.globalMatch(html); it.hasNext();) {
                const QUrl link(it.next().captured(1));
                // Links with a scheme, such as web addresses, are left out; only links between the
                // help pages are resolved.
                if (!link.isRelative())
                    continue;
                // A link that is only a fragment, such as "#top", has an empty path and points
                // into the page it sits on.
                const QString target = link.path().isEmpty() ? page : link.path();
                // The message names the page and the link, e.g. "104.html -> 99.html#restore", so
                // a failure shows where the broken link is.
                QVERIFY2(pages.contains(target), qPrintable(page + QStringLiteral(" -> ") + link.toString()));
                if (link.hasFragment()) {
                    QFile linked(folder.filePath(target));
                    QVERIFY(linked.open(QIODevice::ReadOnly));
                    // An anchor counts only when the target page contains the literal text
                    // name="fragment"; an element that has only an id attribute with that value
                    // does not satisfy it.
                    const QString anchor = QStringLiteral("name=\"%1\"").arg(link.fragment());
                    QVERIFY2(QString::fromUtf8(linked.readAll()).contains(anchor),
                             qPrintable(page + QStringLiteral(" -> ") + link.toString()));
                }
            }
        }
    }

    void missingTopicIsReported()
    {
        // The recording object takes the place of the dialogs so that the message about the
        // missing topic is captured instead of shown.
        auto* recording = new RecordingDialogs;
        installDialogs(recording);
        // No page exists for this number: showHelpTopic must give nullptr rather than an empty
        // window.
        QCOMPARE(showHelpTopic(12345, nullptr), nullptr);
        QCOMPARE(recording->texts().size(), 1);
        // Exactly one message, and it names the topic number asked for.
        QVERIFY(recording->texts().first().contains(QStringLiteral("12345")));
        installDialogs(nullptr);
    }
};

// QTEST_MAIN runs the test object inside a full application, which the help window, a widget,
// needs.
QTEST_MAIN(TestHelpWindow)
#include "test_helpwindow.moc"
