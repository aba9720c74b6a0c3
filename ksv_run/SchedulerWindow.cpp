#include "SchedulerWindow.h"

#include "Drives.h"
#include "ScheduleCalendar.h"
#include "SchedulerIcon.h"
#include "SchedulerService.h"
#include "SchedulerTexts.h"
#include "SystemActions.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ksv {

namespace {

QTreeWidget* makeList(const QString& name, const QStringList& headers, QWidget* parent)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setHeaderLabels(headers);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAlternatingRowColors(true);
    list->header()->setStretchLastSection(true);
    return list;
}

QLabel* makeHeading(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

SchedulerWindow::SchedulerWindow(SchedulerService& service, bool trayPresent, QWidget* parent)
    : QWidget(parent), m_service(service), m_trayPresent(trayPresent)
{
    setObjectName(QStringLiteral("SchedulerWindow"));
    setWindowTitle(SchedulerTexts::windowTitle());
    setWindowIcon(schedulerIcon(false));

    m_next =
        makeList(QStringLiteral("NextRuns"), {QStringLiteral("When"), QStringLiteral("Query file")}, this);
    m_entries =
        makeList(QStringLiteral("Entries"),
                 {QStringLiteral("Query file"), QStringLiteral("Schedule"), QStringLiteral("State")}, this);
    m_results =
        makeList(QStringLiteral("Results"),
                 {QStringLiteral("Ended"), QStringLiteral("Query file"), QStringLiteral("Result")}, this);
    m_next->setFocusPolicy(Qt::NoFocus);

    m_runNow = new QPushButton(QStringLiteral("&Run now"), this);
    m_runNow->setObjectName(QStringLiteral("RunNow"));
    auto* openLog = new QPushButton(QStringLiteral("Open &log"), this);
    openLog->setObjectName(QStringLiteral("OpenLog"));
    auto* quit = new QPushButton(QStringLiteral("&Quit"), this);
    quit->setObjectName(QStringLiteral("Quit"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_runNow);
    buttons->addWidget(openLog);
    buttons->addStretch();
    buttons->addWidget(quit);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeHeading(QStringLiteral("&Next runs"), m_next, this));
    layout->addWidget(m_next, 2);
    layout->addWidget(makeHeading(QStringLiteral("&Scheduled queries"), m_entries, this));
    layout->addWidget(m_entries, 3);
    layout->addWidget(makeHeading(QStringLiteral("Last r&esults"), m_results, this));
    layout->addWidget(m_results, 2);
    layout->addLayout(buttons);

    connect(m_runNow, &QPushButton::clicked, this, &SchedulerWindow::runSelected);
    connect(m_entries, &QTreeWidget::itemActivated, this, &SchedulerWindow::runSelected);
    connect(m_entries, &QTreeWidget::itemSelectionChanged, this, &SchedulerWindow::updateButtons);
    connect(openLog, &QPushButton::clicked, this,
            [this] { systemActions().openTextFile(m_service.log().path()); });
    connect(quit, &QPushButton::clicked, &m_service, &SchedulerService::quit);
    connect(&m_service.scheduler(), &Scheduler::changed, this, [this] {
        if (isVisible())
            refresh();
    });

    refresh();
    // Wide enough for the entries' texts (the state of an entry that never runs says why), within
    // most of the screen.
    int wanted =
        m_entries->frameWidth() * 2 + layout->contentsMargins().left() + layout->contentsMargins().right();
    m_entries->header()->setStretchLastSection(false);
    for (int column = 0; column < m_entries->columnCount(); ++column) {
        m_entries->resizeColumnToContents(column);
        wanted += m_entries->columnWidth(column);
    }
    m_entries->header()->setStretchLastSection(true);
    const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    resize(std::clamp(wanted, fontMetrics().averageCharWidth() * 70, screen.width() * 4 / 5),
           fontMetrics().height() * 26);
}

void SchedulerWindow::refresh()
{
    using namespace SchedulerTexts;
    Scheduler& scheduler = m_service.scheduler();

    m_next->clear();
    for (const Scheduler::Upcoming& u : scheduler.upcoming(10))
        new QTreeWidgetItem(m_next, {when(u.due), u.queryFile});
    if (m_next->topLevelItemCount() == 0)
        new QTreeWidgetItem(m_next, {nothingScheduled()});

    const int selected =
        m_entries->currentItem() ? m_entries->currentItem()->data(0, Qt::UserRole).toInt() : -1;
    m_entries->clear();
    for (const SchedulerEntry& e : scheduler.entries()) {
        auto* item = new QTreeWidgetItem(
            m_entries, {e.schedule.queryFile.isEmpty() ? e.key : e.schedule.queryFile,
                        e.problem.isEmpty() ? ScheduleCalendar::describe(e.schedule) : QString(),
                        entryState(e.schedule.active, e.problem)});
        item->setData(0, Qt::UserRole, e.number);
        item->setToolTip(2, item->text(2));
        if (e.number == selected)
            m_entries->setCurrentItem(item);
    }

    m_results->clear();
    const auto& results = scheduler.results();
    for (auto it = results.crbegin(); it != results.crend(); ++it) {
        auto* item = new QTreeWidgetItem(m_results, {when(it->ended), it->run.queryFile,
                                                     resultText(it->outcome.succeeded, it->outcome.failure)});
        item->setToolTip(2, item->text(2));
    }
    for (const ScheduledRun& run : scheduler.running())
        m_results->insertTopLevelItem(
            0, new QTreeWidgetItem({QStringLiteral("running"), run.queryFile, QString()}));
    if (m_results->topLevelItemCount() == 0)
        new QTreeWidgetItem(m_results, {noResultYet()});

    for (QTreeWidget* list : {m_next, m_entries, m_results})
        list->resizeColumnToContents(0);
    m_entries->resizeColumnToContents(1);
    updateButtons();
}

void SchedulerWindow::updateButtons()
{
    m_runNow->setEnabled(m_entries->currentItem() != nullptr);
}

void SchedulerWindow::runSelected()
{
    if (QTreeWidgetItem* item = m_entries->currentItem())
        m_service.scheduler().runNow(item->data(0, Qt::UserRole).toInt());
}

void SchedulerWindow::showEvent(QShowEvent* event)
{
    refresh();
    QWidget::showEvent(event);
}

void SchedulerWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SchedulerWindow::closeEvent(QCloseEvent* event)
{
    // The scheduler goes on: the window only hides (into the tray) or, without a tray, is
    // minimised, so it stays reachable. "Quit" ends the scheduler.
    event->ignore();
    if (m_trayPresent)
        hide();
    else
        showMinimized();
}

} // namespace ksv
