// The scheduler's small window in process (offscreen), used with real keys and clicks: the lists,
// "Run now" on the chosen entry (and not on an entry without a query file), Esc, and Quit, after
// which the window starts nothing more.
#include "SchedulerService.h"
#include "SchedulerWindow.h"
#include "support/DriveTable.h"
#include "support/Files.h"
#include "support/Keyboard.h"
#include "support/Programs.h"
#include "support/Sandbox.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

using namespace Qt::StringLiterals;
using namespace ksv;

namespace {

QStringList columnTexts(const QTreeWidget* list, int column)
{
    QStringList texts;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        texts << list->topLevelItem(row)->text(column);
    return texts;
}

} // namespace

class TestSchedulerWindow : public QObject
{
    Q_OBJECT

private slots:
    void runNowEscAndQuit();
};

void TestSchedulerWindow::runNowEscAndQuit()
{
    test::Sandbox box;
    QVERIFY(box.isValid());
    const QString home = box.makeFolder(u"c/Kestrave"_s);
    QVERIFY(box.writeDrives(test::DriveTable().fixed(u'C', box.path(u"c"_s))));
    test::setEnv("KESTRAVE_DRIVES", box.drivesFile());
    test::setEnv("KESTRAVE_HOME", home);
    test::setEnv("KESTRAVE_NOW", u"2026-03-02T07:00:00"_s);
    box.useTranscript();
    // Two entries whose query files are not there (nothing is started, their runs fail at once),
    // one of them in a folder with a very long name, and one without a query file.
    const QString second = u"C:\\Ksv\\"_s + QString(200, u'x') + u"\\second.ksv"_s;
    QVERIFY(test::writeText(home + u"/kestrave.ini"_s,
                            u"[RunServiceKsv]\n"
                            u"n0=A T J= LMMJVSD P 08:00             NN C:\\Ksv\\first.ksv\n"
                            u"n1=junk\n"
                            u"n2=A T J= LMMJVSD P 09:30             NN "_s +
                                second + u"\n"_s));

    SchedulerService service;
    QCOMPARE(service.start(), SchedulerService::Start::Running);
    SchedulerWindow window(service, true);
    auto* entries = window.findChild<QTreeWidget*>(u"Entries"_s);
    auto* next = window.findChild<QTreeWidget*>(u"NextRuns"_s);
    auto* results = window.findChild<QTreeWidget*>(u"Results"_s);
    auto* runNow = window.findChild<QPushButton*>(u"RunNow"_s);
    auto* quit = window.findChild<QPushButton*>(u"Quit"_s);
    QVERIFY(entries && next && results && runNow && quit);

    QWidget* keys = test::focusAsByClick(window, entries);
    QCOMPARE(keys, entries);
    QCOMPARE(columnTexts(next, 1), (QStringList{u"C:\\Ksv\\first.ksv"_s, second}));
    QCOMPARE(columnTexts(entries, 0), (QStringList{u"C:\\Ksv\\first.ksv"_s, u"n1"_s, second}));
    QCOMPARE(entries->topLevelItem(1)->text(2), u"Never runs"_s);
    QVERIFY(entries->topLevelItem(1)->text(1).startsWith(u"no query file"_s));

    // The first entry is chosen from the start; Down moves to the one without a query file, which
    // has nothing to run; Down again, then Enter, runs the second entry only.
    QCOMPARE(entries->currentItem(), entries->topLevelItem(0));
    QVERIFY(runNow->isEnabled());
    QTest::keyClick(keys, Qt::Key_Down);
    QVERIFY(!runNow->isEnabled());
    QTest::keyClick(keys, Qt::Key_Down);
    QVERIFY(runNow->isEnabled());
    QTest::keyClick(keys, Qt::Key_Return);
    QCOMPARE(columnTexts(results, 1), QStringList{second});
    QCOMPARE(results->topLevelItem(0)->text(2), u"Failed: the query file does not exist"_s);
    // A click on the button runs it again: the user always gets the answer.
    QTest::mouseClick(runNow, Qt::LeftButton);
    QCOMPARE(columnTexts(results, 1), (QStringList{second, second}));
    // Run now is not a scheduled run: no desktop notification.
    QVERIFY(box.transcript().filter(u"act|notify|"_s).isEmpty());

    // Every column in view, the long query file's included (the file column gives way).
    QTRY_VERIFY2(entries->header()->length() <= entries->viewport()->width(),
                 qPrintable(u"%1 > %2"_s.arg(entries->header()->length()).arg(entries->viewport()->width())));
    QVERIFY(entries->columnWidth(2) > 0);

    // Esc hides the window (the tray icon stays); the scheduler goes on.
    QTest::keyClick(keys, Qt::Key_Escape);
    QVERIFY(!window.isVisible());
    QVERIFY(!service.isEnding());

    // Quit: the scheduler ends; the window shows it and starts nothing more.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy ended(&service, &SchedulerService::ended);
    QTest::mouseClick(quit, Qt::LeftButton);
    QVERIFY(service.isEnding());
    QVERIFY(!runNow->isEnabled() && !quit->isEnabled());
    QVERIFY(window.findChild<QLabel*>(u"Status"_s)->isVisible());
    QVERIFY(ended.wait(5000));
    QVERIFY(test::readText(home + u"/kestrave.log"_s).contains(u"Scheduler ended."_s));
}

QTEST_MAIN(TestSchedulerWindow)
#include "test_scheduler_window.moc"
