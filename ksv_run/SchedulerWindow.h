#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace ksv {

class SchedulerService;

// The scheduler's small window: the next runs, the entries of the list with their schedules in
// words, the last results, and "Run now", "Open log" and "Quit". Where the desktop has a tray it is
// opened from the tray icon and closing hides it; without a tray it is the scheduler's only face,
// starts minimised and closing minimises it again.
class SchedulerWindow : public QWidget
{
    Q_OBJECT
public:
    SchedulerWindow(SchedulerService& service, bool trayPresent, QWidget* parent = nullptr);

    void refresh();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void runSelected();
    void updateButtons();
    void fitToContents();
    void fitAllColumns();
    static int listHeight(const QTreeWidget* list, int rows);

    SchedulerService& m_service;
    bool m_trayPresent;
    QTreeWidget* m_next = nullptr;
    QTreeWidget* m_entries = nullptr;
    QTreeWidget* m_results = nullptr;
    QPushButton* m_runNow = nullptr;
    QPushButton* m_quit = nullptr;
    QLabel* m_status = nullptr;
};

} // namespace ksv
