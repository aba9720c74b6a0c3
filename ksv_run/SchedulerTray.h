#pragma once

#include <QObject>
#include <QPointer>

class QMenu;
class QSystemTrayIcon;

namespace ksv {

class SchedulerService;
class SchedulerWindow;

// The scheduler's face: a tray icon where the desktop has a tray (its menu lists the next runs
// and the last results and offers "Run now" per query, the window, the log and Quit), else the
// small window alone, started minimised.
class SchedulerTray : public QObject
{
    Q_OBJECT
public:
    explicit SchedulerTray(SchedulerService& service, QObject* parent = nullptr);
    ~SchedulerTray() override;

    void showWindow();

private:
    void rebuildMenu();
    void refreshIcon();

    SchedulerService& m_service;
    QSystemTrayIcon* m_tray = nullptr;
    QMenu* m_menu = nullptr;
    QPointer<SchedulerWindow> m_window;
    bool m_failed = false;
    bool m_iconFailed = true; // forces the first icon
};

} // namespace ksv
