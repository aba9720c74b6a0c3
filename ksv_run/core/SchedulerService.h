#pragma once

#include "RunLauncher.h"
#include "Scheduler.h"
#include "SchedulerLog.h"
#include "SchedulerState.h"
#include "SettingsWatch.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include <memory>

namespace ksv {

class SleepWatcher;
class WindowRegistry;

// The resident scheduler without its window: one instance per user (the window title
// "KSV_RUN"), the settings file watched (file and folder watching, plus a look at the file at
// every tick), one timer armed for the next due time and at most a minute ahead, wake-ups from
// logind and from jumps of the wall clock against the steady one. The close command ends it on
// purpose; a second start asks it to read the list again. The timer counts on the steady clock
// and waits at most a minute, so a sleep or a change of the wall clock is noticed within a minute
// (at once for a wake-up logind reports) and judged by the missed-run policy.
class SchedulerService : public QObject
{
    Q_OBJECT
public:
    enum class Start
    {
        Running,
        OtherInstanceAsked, // another scheduler holds "KSV_RUN"; it was asked to read its list again
        AutomationOff,      // [general] automate is 0: nothing to do
        Failed              // the title could not be taken and nobody answers on it
    };

    explicit SchedulerService(QObject* parent = nullptr);
    ~SchedulerService() override;

    Start start();
    // Ends on purpose (Quit, the close command): nothing is caught up at the next start. Runs going
    // on are waited for; ended() follows.
    void quit();
    // Reads the list again now (the "reread" command, a second start).
    void reread();

    Scheduler& scheduler() { return m_scheduler; }
    // Quit or the close command came: nothing more starts; the runs going on are waited for.
    bool isEnding() const { return m_ending; }
    const SchedulerLog& log() const { return m_log; }
    QString settingsPath() const { return m_settingsPath; }

    // The title the scheduler holds, and the command a second start sends.
    static QString windowTitle();
    static QString rereadCommand();

signals:
    void ended();

private:
    std::optional<IniDocument> readSettings();
    bool applyReading(const IniDocument& settings, bool first);
    void tick();
    void arm();
    void watchSettings();
    void endWhenIdle();

    QString m_settingsPath;
    SchedulerLog m_log;
    SchedulerState m_state;
    ProcessRunLauncher m_launcher;
    Scheduler m_scheduler;
    std::unique_ptr<WindowRegistry> m_registry;
    std::unique_ptr<SleepWatcher> m_sleep;
    QFileSystemWatcher m_watcher;
    QTimer m_timer;
    QTimer m_settle;
    FileSignature m_signature;
    QList<QPair<QString, QString>> m_listLines;
    bool m_ending = false;
};

} // namespace ksv
