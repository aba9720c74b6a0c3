#include "SchedulerService.h"

#include "Clock.h"
#include "PackageConstants.h"
#include "PlatformBackends.h"
#include "ProgramFolder.h"
#include "RunLog.h"
#include "SchedulerAutostart.h"
#include "SchedulerTexts.h"
#include "Settings.h"
#include "SettingsKeys.h"
#include "SleepWatcher.h"
#include "WindowRegistry.h"

#include <QFileInfo>
#include <QThread>

namespace ksv {

namespace {

constexpr int MaxWaitMs = 60 * 1000; // never sleep longer than a minute
constexpr int SettleMs = 500;        // after a change of the settings file, let its writer finish

bool automationOn(const IniDocument& settings)
{
    return settings.readBool(SettingsKeys::General, SettingsKeys::general::automate, true);
}

} // namespace

QString SchedulerService::windowTitle()
{
    return QStringLiteral("KSV_RUN");
}

QString SchedulerService::rereadCommand()
{
    return QStringLiteral("reread");
}

SchedulerService::SchedulerService(QObject* parent)
    : QObject(parent), m_settingsPath(Settings::settingsFilePath()),
      m_log(ProgramFolder::native() + LogFileName),
      m_state(ProgramFolder::native() + QStringLiteral("ksv_run.state")),
      m_scheduler(m_launcher, m_log, m_state)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &SchedulerService::tick);
    m_settle.setSingleShot(true);
    connect(&m_settle, &QTimer::timeout, this, &SchedulerService::reread);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this] { m_settle.start(SettleMs); });
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { m_settle.start(SettleMs); });
}

SchedulerService::~SchedulerService() = default;

std::optional<IniDocument> SchedulerService::readSettings()
{
    return readStableSettings(m_settingsPath, &m_signature);
}

SchedulerService::Start SchedulerService::start()
{
    std::optional<IniDocument> settings;
    for (int attempt = 0; attempt < 20 && !settings; ++attempt) {
        if (attempt > 0)
            QThread::msleep(100);
        settings = readSettings();
    }
    if (!settings)
        settings = IniDocument::fromFile(m_settingsPath);
    if (!automationOn(*settings)) {
        SchedulerAutostart::apply(false);
        return Start::AutomationOff;
    }

    m_registry = std::make_unique<WindowRegistry>();
    if (!m_registry->registerTitle(windowTitle())) {
        m_registry.reset();
        if (WindowRegistry::sendCommand(windowTitle(), rereadCommand()))
            return Start::OtherInstanceAsked;
        m_registry = std::make_unique<WindowRegistry>();
        if (!m_registry->registerTitle(windowTitle())) {
            m_registry.reset();
            return Start::Failed;
        }
    }
    connect(m_registry.get(), &WindowRegistry::closeRequested, this, &SchedulerService::quit);
    connect(m_registry.get(), &WindowRegistry::commandReceived, this, [this](const QString& command) {
        if (command == rereadCommand())
            reread();
    });
    SchedulerAutostart::apply(true);

    m_sleep = createSleepWatcher();
    connect(m_sleep.get(), &SleepWatcher::wokeUp, this, &SchedulerService::tick);

    m_state.load();
    RunLog earlier;
    earlier.load(m_log.path());
    m_scheduler.restoreResults(earlier.lines());
    applyReading(*settings, true);
    watchSettings();
    tick();
    return Start::Running;
}

bool SchedulerService::applyReading(const IniDocument& settings, bool first)
{
    using namespace SchedulerTexts;
    const QDateTime now = Clock::now();
    if (!automationOn(settings)) {
        m_log.write(now, automationOff());
        quit();
        return false;
    }
    const QList<QPair<QString, QString>> lines = settings.sectionLines(SettingsKeys::RunServiceKsv);
    if (!first && lines == m_listLines)
        return true;
    m_listLines = lines;
    const SchedulerListReading list = readSchedulerList(settings);
    m_scheduler.setList(list, now);
    int running = 0;
    for (const SchedulerEntry& e : list.entries)
        running += e.runs() ? 1 : 0;
    m_log.write(now, first ? started(running, int(list.entries.size()))
                           : listRead(running, int(list.entries.size())));
    return true;
}

void SchedulerService::reread()
{
    if (m_ending)
        return;
    const std::optional<IniDocument> settings = readSettings();
    if (!settings) {
        m_settle.start(SettleMs); // someone is writing it: look again shortly
        return;
    }
    watchSettings();
    if (applyReading(*settings, false)) {
        m_scheduler.evaluate(Clock::now());
        arm();
    }
}

void SchedulerService::watchSettings()
{
    // A file replaced by rename is a new file: watch it again (and its folder, where it appears).
    const QString folder = QFileInfo(m_settingsPath).absolutePath();
    if (!m_watcher.directories().contains(folder))
        m_watcher.addPath(folder);
    if (QFileInfo::exists(m_settingsPath) && !m_watcher.files().contains(m_settingsPath))
        m_watcher.addPath(m_settingsPath);
}

void SchedulerService::tick()
{
    if (m_ending)
        return;
    // The periodic look at the settings file, for changes the watcher did not report.
    if (!(FileSignature::of(m_settingsPath) == m_signature)) {
        reread();
        if (m_ending)
            return;
    }
    m_scheduler.evaluate(Clock::now());
    arm();
}

void SchedulerService::arm()
{
    if (m_ending)
        return;
    // The timer counts on the steady clock, which stands still while the computer sleeps, and
    // knows nothing of changes of the wall clock: waiting at most a minute bounds how late a
    // wake-up or a clock change is noticed (logind's signal tells of a wake-up at once). The
    // evaluation then judges what fell due meanwhile by the missed-run policy.
    const QDateTime now = Clock::now();
    int wait = MaxWaitMs;
    const QDateTime next = m_scheduler.nextDue();
    if (next.isValid())
        wait = int(std::clamp<qint64>(now.msecsTo(next), 0, MaxWaitMs));
    m_timer.setTimerType(wait < MaxWaitMs ? Qt::PreciseTimer : Qt::CoarseTimer);
    m_timer.start(wait);
}

void SchedulerService::quit()
{
    if (m_ending)
        return;
    m_scheduler.markEndedOnPurpose();
    endWhenIdle();
}

void SchedulerService::endWhenIdle()
{
    m_ending = true;
    m_timer.stop();
    m_settle.stop();
    m_watcher.disconnect(this);
    // The title is free for the next scheduler at once; the registry object goes once the command
    // that asked for the end has been handled.
    if (m_registry) {
        m_registry->disconnect(this);
        m_registry->unregister();
        m_registry.release()->deleteLater();
    }
    m_scheduler.stopStarting();
    if (m_scheduler.idle()) {
        m_log.write(Clock::now(), SchedulerTexts::ended());
        QTimer::singleShot(0, this, &SchedulerService::ended);
        return;
    }
    // The end is said when it comes, after the end of the runs going on.
    m_log.write(Clock::now(), SchedulerTexts::endingAfterRuns(int(m_scheduler.running().size())));
    connect(
        &m_scheduler, &Scheduler::becameIdle, this,
        [this] {
            m_log.write(Clock::now(), SchedulerTexts::ended());
            emit ended();
        },
        Qt::SingleShotConnection);
}

} // namespace ksv
