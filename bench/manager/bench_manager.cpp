// Benchmark program of the archive manager.
//
//   bench_manager open ARCHIVE       opens the window on ARCHIVE, waits until the grid is filled and
//                                    painted, prints the time since the program started, then times
//                                    header clicks (each re-sort until painted) and ends
//   bench_manager steps ARCHIVE      the steps of an opening without the window, each timed: the
//                                    contents read by the engine, the model filled and sorted,
//                                    the texts measured for the column widths
//   bench_manager test ARCHIVE       Test through the manager's operation (no window)
//   bench_manager extract ARCHIVE DIR  Extract all into DIR (made when missing), overwriting (no window)
//
// Questions get their safe answers (run it with KESTRAVE_UNATTENDED=1).

#include "ArchiveManager.h"

#include "ContentsModel.h"
#include "TimeZone.h"

#ifdef KSV_BENCH_WINDOW
#include "EntryGrid.h"
#include "TMainForm.h"

#include <QApplication>
#include <QPaintEvent>
#include <QTimer>
#endif

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTextStream>

#include <cstdio>
#include <ctime>
#include <memory>

namespace {

QElapsedTimer sinceStart;

// Processor time of this process in milliseconds: on a shared machine it moves less than the
// wall clock with the other programs' load.
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

// "wall ms (cpu ms)" since the last call.
class Step
{
public:
    Step() { restart(); }
    QString restart()
    {
        const QString text =
            QStringLiteral("%1 ms (processor %2 ms)").arg(m_wall.restart()).arg(cpuMs() - m_cpu, 0, 'f', 0);
        m_cpu = cpuMs();
        return text;
    }

private:
    QElapsedTimer m_wall;
    double m_cpu = 0;
};

void say(const QString& text)
{
    QTextStream(stdout) << text << Qt::endl;
}

#ifdef KSV_BENCH_WINDOW
// Notes when the grid's viewport has painted rows.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(ksv::TMainForm& form) : m_form(form) {}
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && m_form.contents().entryCount() > 0) {
            QTimer::singleShot(0, [this] { painted = true; });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    ksv::TMainForm& m_form;
};

int openAndSort(const QString& archive)
{
    ksv::TMainForm form(QStringLiteral("-!") + archive);
    PaintWatch watch(form);
    form.StringGrid1->viewport()->installEventFilter(&watch);
    form.show();
    while (!watch.painted)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    say(QStringLiteral("open: %1 entries filled and painted %2 ms after the start (processor %3 ms)")
            .arg(form.contents().entryCount())
            .arg(sinceStart.elapsed())
            .arg(cpuMs(), 0, 'f', 0));
    for (const int column : {ksv::ContentsModel::Before, ksv::ContentsModel::Files, ksv::ContentsModel::Date,
                             ksv::ContentsModel::Path, ksv::ContentsModel::Rate}) {
        watch.painted = false;
        Step click;
        form.headerClick(column);
        form.StringGrid1->viewport()->update();
        while (!watch.painted)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        say(QStringLiteral("sort: column %1 sorted and painted in %2").arg(column).arg(click.restart()));
    }
    return 0;
}
#endif

} // namespace

int main(int argc, char* argv[])
{
    sinceStart.start();
    ksv::TimeZone::readOnce();
    const QStringList arguments = [&] {
        QStringList list;
        for (int i = 1; i < argc; ++i)
            list.append(QString::fromLocal8Bit(argv[i]));
        return list;
    }();
    if (arguments.size() < 2) {
        std::fputs("usage: bench_manager open|test|extract ARCHIVE [DIR]\n", stderr);
        return 2;
    }
    const QString mode = arguments.at(0);
    const QString archive = arguments.at(1);
#ifdef KSV_BENCH_WINDOW
    if (mode == QLatin1String("open")) {
        QApplication app(argc, argv);
        return openAndSort(archive);
    }
#endif
    QCoreApplication app(argc, argv);
    ksv::ArchiveManager manager;
    Step step;
    manager.open(archive);
    if (mode == QLatin1String("steps")) {
        say(QStringLiteral("contents read: %1").arg(step.restart()));
        ksv::ContentsModel model;
        model.setContents(manager.contents());
        say(QStringLiteral("model filled and sorted by name: %1").arg(step.restart()));
        for (int column = 0; column < ksv::ContentsModel::ColumnCount; ++column)
            model.widthCandidates(column);
        say(QStringLiteral("width candidates of the 7 columns: %1").arg(step.restart()));
        for (int column = 0; column < ksv::ContentsModel::ColumnCount; ++column) {
            model.sort(column, Qt::DescendingOrder);
            say(QStringLiteral("sort by column %1: %2").arg(column).arg(step.restart()));
        }
        return 0;
    }
    if (mode == QLatin1String("test")) {
        manager.Test();
        return manager.lastOutcome().failed ? 1 : 0;
    }
    if (mode == QLatin1String("extract") && arguments.size() > 2) {
        ksv::ArchiveManager::ExtractRequest request;
        request.destination = arguments.at(2);
        if (!request.destination.endsWith(QLatin1Char('/')))
            request.destination += QLatin1Char('/');
        request.overwrite = true;
        QDir().mkpath(request.destination);
        manager.Extract(request);
        return manager.lastOutcome().failed ? 1 : 0;
    }
    std::fputs("usage: bench_manager open|test|extract ARCHIVE [DIR]\n", stderr);
    return 2;
}
