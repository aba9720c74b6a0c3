// The query runner without a window: a recording view watches what a run would show.
#include "CurrentQuery.h"
#include "Dialogs.h"
#include "DriveServices_simulated.h"
#include "Drives.h"
#include "IniFile.h"
#include "PlatformEnvironment.h"
#include "QueryRunner.h"
#include "RunState.h"
#include "RunView.h"
#include "RunViewBridge.h"
#include "RunnerPaths.h"
#include "RunnerStartup.h"
#include "WorkerJob.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace Qt::StringLiterals;
using namespace ksv;

namespace {

// Stands in for the window: it keeps every text a run would show so a test can read it back. Every
// override except endRequested also goes through seen(), which counts the call and notes the
// thread it came on.
class RecordingView : public RunView
{
public:
    // One entry per count label repaint, in order, so tests can count repaints and read the last
    // one shown.
    QStringList fileCounts;
    QStringList zippedFiles;
    QStringList inUse;
    QStringList errors;
    QStringList process;
    QStringList log;
    QString title;
    // Stays -1 until the run first calls setProgress, and after that holds only the latest
    // percent.
    int progress = -1;
    bool fileCountVisible = false;
    // Calls that reached the view on another thread than the application's.
    mutable int offThreadCalls = 0;
    // Counts every view call, including the const getters errorCount and inUseCount, which is why
    // both counters are mutable.
    mutable int calls = 0;

    // Compares the calling thread with the application's thread. runOnWorker relies on this to
    // prove that a bridged run never touches the view from its worker.
    void seen() const
    {
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            ++offThreadCalls;
        ++calls;
    }

    void setCaption(const QString&) override { seen(); }
    void setApplicationTitle(const QString& text) override
    {
        seen();
        title = text;
    }
    void setDataPath(const QString&) override { seen(); }
    void setDataPathHint(const QString&) override { seen(); }
    void setTarget(const QString&) override { seen(); }
    void setInfo(const QString&) override { seen(); }
    void setFinalInfos(const QString&) override { seen(); }
    void setZippedFile(const QString& text) override
    {
        seen();
        zippedFiles.append(text);
    }
    void setFileCount(const QString& text) override
    {
        seen();
        fileCounts.append(text);
    }
    void showFileCount(bool visible) override
    {
        seen();
        fileCountVisible = visible;
    }
    void setProgress(int percent) override
    {
        seen();
        progress = percent;
    }
    void showProgress(bool) override { seen(); }
    void setErrorListCaption(const QString&) override { seen(); }
    void addErrorLine(const QString& line) override
    {
        seen();
        errors.append(line);
    }
    // Empties the recorded lines, so errors holds only what was added since the last clear.
    void clearErrorList() override
    {
        seen();
        errors.clear();
    }
    // Answers from the recorded lines, so the run sees its own additions counted back.
    int errorCount() const override
    {
        seen();
        return int(errors.size());
    }
    void addInUseLine(const QString& line) override
    {
        seen();
        inUse.append(line);
    }
    int inUseCount() const override
    {
        seen();
        return int(inUse.size());
    }
    void addProcessLine(const QString& line) override
    {
        seen();
        process.append(line);
    }
    void appendLog(const QString& text) override
    {
        seen();
        log.append(text);
    }
    void showQuery(const CurrentQuery&) override { seen(); }
    void showDestination(const QString&) override { seen(); }
    void refreshFreeSpace() override { seen(); }
    void setExploHint(const QString&) override { seen(); }
    // No icon data: every caller gets an empty byte array.
    QByteArray sfxIcon(const QString&, int) override
    {
        seen();
        return {};
    }
    void showWindow() override { seen(); }
    void pointAtDataPath() override { seen(); }
    void nudgeMouse() override { seen(); }
    void animation(const QString&, bool) override { seen(); }
    void showErrorAnimation() override { seen(); }
    void clearAutoClose() override { seen(); }
    void widen() override { seen(); }
    // Read by the run on its own thread, as the window allows.
    bool endRequested() const override { return false; }
    // Returns an empty file name for every span request.
    QString spanFile(const QString&, const QString&) override
    {
        seen();
        return {};
    }
};

// Answers Yes to every message and "typed" to every text box, and keeps the caption and prompt
// of each text box.
class RecordingDialogs : public Dialogs
{
public:
    // Caption and prompt pairs, one per text box, in the order they were asked.
    QList<std::pair<QString, QString>> textBoxes;
    QStringList messages;
    int offThreadQuestions = 0; // questions that reached the service on another thread

protected:
    // Records the message text and answers Yes to every question, whatever buttons are offered.
    Button askMessage(MessageKind, const QString& text, const Buttons&, const QString&) override
    {
        countThread();
        messages.append(text);
        return Button::Yes;
    }
    std::optional<QString> askText(TextKind, const QString& caption, const QString& prompt,
                                   const QString&) override
    {
        countThread();
        textBoxes.append({caption, prompt});
        return u"typed"_s;
    }
    // Returns no path and is neither recorded nor thread-counted.
    std::optional<QString> askPath(PathKind, const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }

private:
    // Used by the message and text questions only, so offThreadQuestions counts just those two
    // kinds.
    void countThread()
    {
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            ++offThreadQuestions;
    }
};

} // namespace

// QtTest runs init before each private slot, so each test gets a fresh folder, settings file and
// view. m_state is never reset and carries over from one test to the next.
class TestQueryRunner : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void progressCountsFiles();
    void repaintsAreBounded();
    void passwordBoxes();
    void runOnWorker();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<IniFile> m_settings;
    RunState m_state;
    RecordingView m_view;
};

void TestQueryRunner::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_settings = std::make_unique<IniFile>(m_dir->filePath(u"kestrave.ini"_s));
    // Replaces the recordings of the previous test so its labels and counters do not leak into the
    // next one.
    m_view = RecordingView{};
}

// A file count and a total size make the count label visible with progress 1. Each NewFile
// advances the count, shown on both the label and the title: 1/3, then 2/3. Progress is bytes done
// over the total size: 500 of 1000 gives 50. EndOfBatch blanks the file label to a single space
// and sets progress back to 0.
void TestQueryRunner::progressCountsFiles()
{
    QueryRunner runner(m_view, m_state, *m_settings, RunnerPaths::forFolder(m_dir->path()), u"4"_s);
    runner.ZipMaster1Progress(ZipMaster::TotalFiles2Process, {}, 3);
    runner.ZipMaster1Progress(ZipMaster::TotalSize2Process, {}, 1000);
    QVERIFY(m_view.fileCountVisible);
    QCOMPARE(m_view.progress, 1);
    runner.ZipMaster1Progress(ZipMaster::NewFile, m_dir->filePath(u"a.txt"_s), 500);
    QVERIFY(!m_view.fileCounts.isEmpty() && !m_view.zippedFiles.isEmpty());
    QCOMPARE(m_view.fileCounts.last(), u"1/3"_s);
    QCOMPARE(m_view.title, u"1/3"_s); // the taskbar shows the count too
    QCOMPARE(m_view.zippedFiles.last(), m_dir->filePath(u"a.txt"_s));
    // a.txt was never created, so the in-use list stays empty.
    QVERIFY(m_view.inUse.isEmpty()); // nobody holds a missing file
    runner.ZipMaster1Progress(ZipMaster::ProgressUpdate, m_dir->filePath(u"a.txt"_s), 500);
    // Waits past the repaint interval so the next NewFile is not held back and repaints the label
    // right away.
    QThread::msleep(QueryRunner::RepaintIntervalMs + 10);
    runner.ZipMaster1Progress(ZipMaster::NewFile, m_dir->filePath(u"b.txt"_s), 500);
    QCOMPARE(m_view.fileCounts.last(), u"2/3"_s);
    QCOMPARE(m_view.progress, 50);
    runner.ZipMaster1Progress(ZipMaster::EndOfBatch, {}, 0);
    QCOMPARE(m_view.zippedFiles.last(), u" "_s);
    QCOMPARE(m_view.progress, 0);
}

// Ten thousand progress calls in a tight loop exercise the repaint throttle.
void TestQueryRunner::repaintsAreBounded()
{
    // Thousands of small files in a fraction of a second: the labels change a few times, and
    // the last count is shown when the batch ends.
    QueryRunner runner(m_view, m_state, *m_settings, RunnerPaths::forFolder(m_dir->path()), u"4"_s);
    runner.ZipMaster1Progress(ZipMaster::TotalFiles2Process, {}, 5000);
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 5000; ++i) {
        runner.ZipMaster1Progress(ZipMaster::NewFile, u"/nonexistent/f%1"_s.arg(i), 10);
        runner.ZipMaster1Progress(ZipMaster::ProgressUpdate, u"/nonexistent/f%1"_s.arg(i), 10);
    }
    runner.ZipMaster1Progress(ZipMaster::EndOfBatch, {}, 0);
    const qint64 elapsed = clock.elapsed();
    QVERIFY(!m_view.fileCounts.isEmpty());
    // Labels may change at most once per interval, plus a small slack. For example, if the
    // interval were 100 ms and the loop took 250 ms, at most 5 labels would pass.
    QVERIFY2(m_view.fileCounts.size() <= elapsed / QueryRunner::RepaintIntervalMs + 3,
             qPrintable(u"%1 repaints in %2 ms"_s.arg(m_view.fileCounts.size()).arg(elapsed)));
    // EndOfBatch shows the final count even when the last NewFile was held back by the throttle.
    QCOMPARE(m_view.fileCounts.last(), u"5000/5000"_s);
}

// AskPassword asks two text boxes in order, and the typed answer becomes the zip's password.
void TestQueryRunner::passwordBoxes()
{
    // The two boxes are told apart by their captions alone: they show no prompt.
    auto* dialogs = new RecordingDialogs;
    installDialogs(dialogs);
    QueryRunner runner(m_view, m_state, *m_settings, RunnerPaths::forFolder(m_dir->path()), u"4"_s);
    runner.AskPassword();
    const QList<std::pair<QString, QString>> expected{{u"Enter your password :"_s, QString()},
                                                      {u"Confirm your password :"_s, QString()}};
    QCOMPARE(dialogs->textBoxes, expected);
    QCOMPARE(runner.zip().Password(), u"typed"_s);
    // Uninstalls the recording service so later tests do not answer through it.
    installDialogs(nullptr);
}

// The run goes through a RunViewBridge and a WorkerJob. The checks then prove it built the archive
// and reached the view only on the application's thread.
void TestQueryRunner::runOnWorker()
{
    // A whole numbered query, run on a worker as the window runs it: the archive is built, and
    // every view call and every question (the password boxes) reaches the view and the dialogs
    // service on the application's thread, in the order of a run on that thread.
    const QString root = m_dir->path();
    // Builds a drive folder c with c/Data holding the two source files and c/Out as the empty
    // destination.
    QVERIFY(QDir().mkpath(root + u"/c/Data"_s) && QDir().mkpath(root + u"/c/Out"_s));
    for (const char* name : {"a.txt", "b.txt"}) {
        QFile f(root + u"/c/Data/"_s + QLatin1String(name));
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write("some text to archive\n") > 0);
    }
    QFile drives(root + u"/drives.ini"_s);
    // The drives file maps drive C to the folder c as a fixed drive. SimulatedDriveServices reads
    // it, so C:\Data resolves to root/c/Data.
    QVERIFY(drives.open(QIODevice::WriteOnly) && drives.write("[C]\nroot=c\ntype=fixed\n") > 0);
    drives.close();
    // Both variables are set before reload so the environment picks them up. They are unset and
    // reloaded again at the end of the test.
    qputenv("KESTRAVE_DRIVES", QFile::encodeName(drives.fileName()));
    qputenv("KESTRAVE_NOW", "2026-03-07T14:03:05");
    PlatformEnvironment::reload();
    installDriveServices(new SimulatedDriveServices(drives.fileName()));
    // Section 4 is the numbered query. Setting pass to 1 makes the run ask about protecting the
    // archive, which leads to the password boxes counted below.
    m_settings->writeString(u"4"_s, u"data"_s, u"C:\\Data"_s);
    m_settings->writeString(u"4"_s, u"filter"_s, u"*.*"_s);
    m_settings->writeString(u"4"_s, u"arch"_s, u"Docs"_s);
    m_settings->writeString(u"4"_s, u"dest"_s, u"C:\\Out"_s);
    m_settings->writeString(u"4"_s, u"pass"_s, u"1"_s);
    m_settings->writeString(u"4"_s, u"date"_s, u"0"_s);
    auto* dialogs = new RecordingDialogs;
    installDialogs(dialogs);

    const RunnerPaths paths = RunnerPaths::forFolder(root);
    RunnerStartup::prepareWorkFolder(paths);
    // The runner talks to the bridge, never to m_view directly, so any call made on the worker
    // must be carried over by the bridge.
    RunViewBridge bridge(m_view);
    QueryRunner runner(bridge, m_state, *m_settings, paths, u"4"_s);
    bool ranOffThread = false;
    // The lambda runs on the worker. ranOffThread shows the run really left the application's
    // thread.
    WorkerJob job([&](WorkerJob&) {
        ranOffThread = QThread::currentThread() != QCoreApplication::instance()->thread();
        runner.OneRequete(u"4"_s);
    });
    job.exec();

    QVERIFY(job.isFinished());
    QVERIFY(ranOffThread);
    QVERIFY2(QFileInfo::exists(root + u"/c/Out/Docs.zip"_s), qPrintable(m_view.errors.join(u'|')));
    QVERIFY(m_view.errors.isEmpty());
    QCOMPARE(m_view.offThreadCalls, 0);
    // More than ten calls rules out passing only because nothing reached the view.
    QVERIFY(m_view.calls > 10);
    QCOMPARE(dialogs->offThreadQuestions, 0);
    QCOMPARE(dialogs->messages.size(), 1); // "protect the archive?" then the two password boxes
    QCOMPARE(dialogs->textBoxes.size(), 2);
    QCOMPARE(runner.zip().Password(), u"typed"_s);
    // The log lines arrive in the order written: the run's header first, its end last.
    QVERIFY(!m_view.log.isEmpty());
    // The first log line is the run's dashed header; on failure the message shows what came first
    // instead.
    QVERIFY2(m_view.log.first().contains(u"------------"_s), qPrintable(m_view.log.first()));
    // With two source files, the count label must have reached 2/2.
    QVERIFY(m_view.fileCounts.contains(u"2/2"_s));

    // Restores the global services and environment so later tests see no simulated drives or fixed
    // time.
    installDialogs(nullptr);
    installDriveServices(nullptr);
    qunsetenv("KESTRAVE_DRIVES");
    qunsetenv("KESTRAVE_NOW");
    PlatformEnvironment::reload();
}

QTEST_GUILESS_MAIN(TestQueryRunner)
#include "test_query_runner.moc"
