/*
 * Presents the scheduler either through a tray icon with a context menu or, where no tray exists,
 * through a SchedulerWindow kept minimised. The scheduler's changed signal drives refreshIcon,
 * which works out the failure state from the results and the tooltip from the next run. The menu
 * is rebuilt from the scheduler's current state each time it is about to show, so it never has to
 * follow changes itself. The window is created on first use in showWindow and held through a
 * QPointer.
 */
#include "SchedulerTray.h"

#include "SchedulerIcon.h"
#include "SchedulerService.h"
#include "SchedulerTexts.h"
#include "SchedulerWindow.h"
#include "SystemActions.h"

#include <QFileInfo>
#include <QMenu>
#include <QSystemTrayIcon>

namespace ksv {

namespace {

// Caps the next-run lines and also the result lines, where running queries count toward the cap.
constexpr int MenuLines = 5;

QString shortName(const QString& dosPath)
{
    // Whichever separator comes last is used, so DOS and native paths both give their file name. A
    // path with neither gives itself whole, since -1 + 1 is 0.
    return dosPath.mid(
        std::max(dosPath.lastIndexOf(QLatin1Char('\\')), dosPath.lastIndexOf(QLatin1Char('/'))) + 1);
}

} // namespace

SchedulerTray::SchedulerTray(SchedulerService& service, QObject* parent) : QObject(parent), m_service(service)
{
    // Connected before the branch, so the icon and tooltip follow the scheduler in both modes.
    connect(&m_service.scheduler(), &Scheduler::changed, this, &SchedulerTray::refreshIcon);
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        m_window = new SchedulerWindow(m_service, false);
        // Without a tray the window is the only face, so closing must not delete it; its
        // closeEvent minimises it instead.
        m_window->setAttribute(Qt::WA_DeleteOnClose, false);
        m_window->showMinimized();
        refreshIcon();
        return;
    }
    // The menu has no parent, so the destructor deletes it.
    m_menu = new QMenu;
    connect(m_menu, &QMenu::aboutToShow, this, &SchedulerTray::rebuildMenu);
    m_tray = new QSystemTrayIcon(this);
    m_tray->setContextMenu(m_menu);
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            showWindow();
    });
    // The menu is filled once here as well; aboutToShow refills it at every opening.
    rebuildMenu();
    refreshIcon();
    m_tray->show();
}

SchedulerTray::~SchedulerTray()
{
    // The window has no parent either; a window that is already gone leaves the QPointer null, and
    // deleting null does nothing.
    delete m_window;
    delete m_menu;
}

void SchedulerTray::showWindow()
{
    // Told whether a tray exists, the window hides on close when there is one and minimises when
    // there is none.
    if (!m_window)
        m_window = new SchedulerWindow(m_service, m_tray != nullptr);
    m_window->showNormal();
    m_window->raise();
    m_window->activateWindow();
}

void SchedulerTray::refreshIcon()
{
    const auto& results = m_service.scheduler().results();
    m_failed = false;
    // Walks from the newest result backwards and takes the first one not started by Run now, so a
    // manual run never changes the mark. With no such result, the icon shows no failure.
    for (auto it = results.crbegin(); it != results.crend(); ++it) {
        if (it->run.origin != ScheduledRun::Origin::RunNow) {
            m_failed = !it->outcome.succeeded;
            break;
        }
    }
    // Rebuilds and sets the icon only when the state differs from the one last drawn.
    if (m_failed != m_iconFailed) {
        m_iconFailed = m_failed;
        const QIcon icon = schedulerIcon(m_failed);
        if (m_tray)
            m_tray->setIcon(icon);
        if (m_window)
            m_window->setWindowIcon(icon);
    }
    if (m_tray) {
        const auto next = m_service.scheduler().upcoming(1);
        QString state;
        // An ending service takes precedence over both "nothing scheduled" and the next run.
        if (m_service.isEnding())
            state = SchedulerTexts::endingStatus();
        else if (next.isEmpty())
            state = SchedulerTexts::nothingScheduled();
        else
            state = SchedulerTexts::nextRunTip(SchedulerTexts::when(next.first().due),
                                               shortName(next.first().queryFile));
        m_tray->setToolTip(SchedulerTexts::windowTitle() + QLatin1Char('\n') + state);
    }
}

void SchedulerTray::rebuildMenu()
{
    using namespace SchedulerTexts;
    Scheduler& scheduler = m_service.scheduler();
    m_menu->clear();

    m_menu->addSection(QStringLiteral("Next runs"));
    const bool ending = m_service.isEnding();
    // While the service is ending, no next runs are listed, so the "nothing scheduled" line
    // appears.
    const auto upcoming = ending ? QList<Scheduler::Upcoming>() : scheduler.upcoming(MenuLines);
    for (const Scheduler::Upcoming& u : upcoming)
        m_menu->addAction(when(u.due) + QStringLiteral("   ") + shortName(u.queryFile))->setEnabled(false);
    if (upcoming.isEmpty())
        m_menu->addAction(nothingScheduled())->setEnabled(false);

    m_menu->addSection(QStringLiteral("Last results"));
    const auto& results = scheduler.results();
    int shown = 0;
    // Running queries come first and count toward MenuLines, so five running queries leave no room
    // for finished results.
    for (const ScheduledRun& run : scheduler.running()) {
        m_menu->addAction(QStringLiteral("running   ") + shortName(run.queryFile))->setEnabled(false);
        ++shown;
    }
    // Walks backwards so the newest result comes first.
    for (auto it = results.crbegin(); it != results.crend() && shown < MenuLines; ++it, ++shown) {
        QAction* line =
            m_menu->addAction(when(it->ended) + QStringLiteral("   ") + shortName(it->run.queryFile) +
                              QStringLiteral("   ") + resultText(it->outcome.succeeded, it->outcome.failure));
        line->setEnabled(false);
    }
    if (shown == 0)
        m_menu->addAction(noResultYet())->setEnabled(false);

    m_menu->addSeparator();
    QMenu* runNow = m_menu->addMenu(QStringLiteral("&Run now"));
    for (const SchedulerEntry& e : scheduler.entries()) {
        // Entries whose query file is blank get no Run now action.
        if (e.schedule.queryFile.trimmed().isEmpty())
            continue;
        const int number = e.number;
        // The entry's number is captured by value, not the loop's reference to the entry.
        runNow->addAction(e.schedule.queryFile, this,
                          [this, number] { m_service.scheduler().runNow(number); });
    }
    // Disabled while ending, or when no entry has a query file.
    runNow->setEnabled(!ending && !runNow->isEmpty());
    m_menu->addAction(QStringLiteral("&Show the scheduler..."), this, &SchedulerTray::showWindow);
    m_menu->addAction(QStringLiteral("Open the &log"), this,
                      [this] { systemActions().openTextFile(m_service.log().path()); });
    m_menu->addSeparator();
    m_menu->addAction(QStringLiteral("&Quit"), &m_service, &SchedulerService::quit)->setEnabled(!ending);
}

} // namespace ksv
