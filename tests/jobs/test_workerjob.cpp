// The worker job and the calls that carry a worker's requests to the interface thread.
#include "Dialogs.h"
#include "HoldGate.h"
#include "InterfaceThread.h"
#include "PlatformEnvironment.h"
#include "ScriptedDialogs.h"
#include "WorkerJob.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace ksv;

namespace {

bool onInterfaceThread()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Answers from a list and notes the thread each question reached it on.
class ListDialogs : public Dialogs
{
public:
    QList<Button> answers;
    QStringList asked;
    int offThread = 0;

protected:
    Button askMessage(MessageKind, const QString& text, const Buttons& buttons, const QString&) override
    {
        if (!onInterfaceThread())
            ++offThread;
        asked << text;
        return answers.isEmpty() ? safeAnswer(buttons) : answers.takeFirst();
    }
    std::optional<QString> askText(TextKind, const QString&, const QString& prompt, const QString&) override
    {
        if (!onInterfaceThread())
            ++offThread;
        asked << prompt;
        return u"typed"_s;
    }
    std::optional<QString> askPath(PathKind, const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
};

} // namespace

class TestWorkerJob : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { installDialogs(nullptr); }

    // Progress and messages sent by the work arrive on the interface thread, all of them and in
    // the order sent, before finished(); exec() returns once the work has ended.
    void reportsArriveInOrder()
    {
        WorkerJob job([](WorkerJob& self) {
            for (int p = 0; p <= 100; p += 10) {
                self.reportProgress(p);
                self.reportMessage(u"step %1"_s.arg(p));
            }
        });
        QList<int> percents;
        QStringList messages;
        int offThread = 0;
        bool finishedAfterReports = false;
        connect(&job, &WorkerJob::progress, this, [&](int p) {
            offThread += !onInterfaceThread();
            percents << p;
        });
        connect(&job, &WorkerJob::message, this, [&](const QString& m) {
            offThread += !onInterfaceThread();
            messages << m;
        });
        connect(&job, &WorkerJob::finished, this, [&] { finishedAfterReports = percents.size() == 11; });
        job.exec();
        QVERIFY(job.isFinished());
        QVERIFY(!job.isRunning());
        QCOMPARE(offThread, 0);
        QCOMPARE(percents, (QList<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
        QCOMPARE(messages.size(), 11);
        QCOMPARE(messages.last(), u"step 100"_s);
        QVERIFY(finishedAfterReports);
    }

    // A cancel asked on the interface thread (a Cancel button) reaches the work, which stops.
    void cancelReachesTheWork()
    {
        int rounds = 0;
        WorkerJob job([&](WorkerJob& self) {
            // Bounded, so that a cancel that never arrives fails the test instead of hanging it.
            while (!self.cancelRequested() && rounds < 100000) {
                ++rounds;
                self.reportProgress(rounds);
                QThread::usleep(50);
            }
        });
        connect(&job, &WorkerJob::progress, this, [&](int p) {
            if (p == 3)
                job.requestCancel();
        });
        job.exec();
        QVERIFY(job.cancelRequested());
        QVERIFY2(rounds < 100000, "the work never saw the cancel");
    }

    // Posted calls run on the interface thread in the order posted and before a later blocking
    // call of the same thread, which returns its value to the worker.
    void postedCallsKeepTheirOrder()
    {
        QList<int> seen;
        int offThread = 0;
        qsizetype countSeenByWorker = -1;
        WorkerJob job([&](WorkerJob&) {
            for (int i = 0; i < 200; ++i)
                InterfaceThread::post([&, i] {
                    offThread += !onInterfaceThread();
                    seen << i;
                });
            countSeenByWorker = InterfaceThread::call([&] { return seen.size(); });
        });
        job.exec();
        QCOMPARE(countSeenByWorker, 200);
        QCOMPARE(offThread, 0);
        for (int i = 0; i < seen.size(); ++i)
            QCOMPARE(seen.at(i), i);
    }

    // Questions asked by the work are asked on the interface thread, answered in order, and
    // the transcript keeps them in the order they were asked, with a question of the window
    // asked in between.
    void questionsFromAWorker()
    {
        QTemporaryDir dir;
        const QString transcript = dir.filePath(u"transcript.txt"_s);
        qputenv("KESTRAVE_TRANSCRIPT", QFile::encodeName(transcript));
        PlatformEnvironment::reload();
        auto* service = new ListDialogs;
        service->answers = {Button::Retry, Button::No, Button::Yes};
        installDialogs(service);

        QList<Button> answers;
        std::optional<QString> typed;
        WorkerJob job([&](WorkerJob&) {
            answers << dialogs().message(MessageKind::Warning, u"first"_s, {Button::Retry, Button::Cancel});
            // The window asks something of its own meanwhile (a key pressed during the run).
            InterfaceThread::call([&] {
                answers << dialogs().message(MessageKind::Confirmation, u"window"_s,
                                             {Button::Yes, Button::No});
            });
            answers << dialogs().message(MessageKind::Confirmation, u"second"_s, {Button::Yes, Button::No});
            typed = dialogs().password(u"caption"_s, u"password"_s);
        });
        job.exec();
        qunsetenv("KESTRAVE_TRANSCRIPT");
        PlatformEnvironment::reload();

        QCOMPARE(service->offThread, 0);
        QCOMPARE(service->asked, (QStringList{u"first"_s, u"window"_s, u"second"_s, u"password"_s}));
        QCOMPARE(answers, (QList<Button>{Button::Retry, Button::No, Button::Yes}));
        QCOMPARE(typed, std::optional<QString>(u"typed"_s));
        QFile file(transcript);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 4);
        QVERIFY(lines.at(0).contains(u"|first|Retry"_s));
        QVERIFY(lines.at(1).contains(u"|window|No"_s));
        QVERIFY(lines.at(2).contains(u"|second|Yes"_s));
        QVERIFY(lines.at(3).startsWith(u"ask|password|"_s));
    }

    // The scripted service answers a worker's questions from its script, as it answers the
    // window's.
    void scriptedAnswersReachAWorker()
    {
        QTemporaryDir dir;
        QFile script(dir.filePath(u"script.txt"_s));
        QVERIFY(script.open(QIODevice::WriteOnly) && script.write("Yes\nOK\n") > 0);
        script.close();
        qputenv("KESTRAVE_SCRIPT", QFile::encodeName(script.fileName()));
        PlatformEnvironment::reload();
        installDialogs(new ScriptedDialogs);
        ScriptedDialogs::restartScript();
        QList<Button> answers;
        WorkerJob job([&](WorkerJob&) {
            answers << dialogs().message(MessageKind::Confirmation, u"a"_s, {Button::Yes, Button::No});
            answers << dialogs().message(MessageKind::Information, u"b"_s, {Button::Ok, Button::Cancel});
            answers << dialogs().message(MessageKind::Information, u"c"_s, {Button::Ok, Button::Cancel});
        });
        job.exec();
        qunsetenv("KESTRAVE_SCRIPT");
        PlatformEnvironment::reload();
        // The script's two answers, then the safe answer.
        QCOMPARE(answers, (QList<Button>{Button::Yes, Button::Ok, Button::Cancel}));
    }

    // Holds nest: the work may go on once every hold is released. A work waiting at the gate
    // goes on when the interface thread releases it.
    void holdGateWaitsForTheLastRelease()
    {
        HoldGate gate;
        gate.waitWhileHeld(); // nobody holds it: returns at once
        gate.hold();
        gate.hold();
        gate.release();
        QVERIFY(gate.isHeld());
        bool passed = false;
        WorkerJob job([&](WorkerJob& self) {
            self.reportMessage(u"at the gate"_s);
            gate.waitWhileHeld();
            passed = true;
        });
        connect(&job, &WorkerJob::message, this, [&] { gate.release(); });
        job.exec();
        QVERIFY(!gate.isHeld());
        QVERIFY(passed);
    }

    // The program is told to quit while the work runs, which ends every event loop of the
    // interface thread: the job still serves the work's question and returns once it ends.
    void quitDuringTheWork()
    {
        auto* service = new ListDialogs;
        installDialogs(service);
        Button answer = Button::None;
        WorkerJob job([&](WorkerJob& self) {
            self.reportProgress(1);
            // The quit has happened by the time the progress was delivered.
            InterfaceThread::call([] {});
            answer = dialogs().message(MessageKind::Warning, u"after quit"_s, {Button::Yes, Button::No});
        });
        connect(&job, &WorkerJob::progress, this, [] { QCoreApplication::exit(3); });
        job.exec();
        QVERIFY(job.isFinished());
        QCOMPARE(service->asked, QStringList{u"after quit"_s});
        QCOMPARE(answer, Button::No);
    }
};

QTEST_GUILESS_MAIN(TestWorkerJob)
#include "test_workerjob.moc"
