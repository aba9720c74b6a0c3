/*
 * Shows the scheduler's state in three lists (next runs, scheduled queries, last results) with Run
 * now, Open log and Quit buttons. refresh rebuilds all three lists from the scheduler when the
 * window is shown and on each change while it is visible, then fits the columns and updates the
 * buttons. Columns are fitted to their texts and to each viewport's width, and again on every
 * viewport resize through the event filter. fitToContents sizes the window once, in the
 * constructor. Closing never destroys the window: it hides into the tray or minimises.
 */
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
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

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
    // Long query files lose their middle, not their name; the whole text is in the tooltip.
    list->setTextElideMode(Qt::ElideMiddle);
    return list;
}

// The width each column's texts want (header included).
int wantedWidth(const QTreeWidget* list, int column)
{
    // Room on both sides for the focus frame plus a few pixels, added to each item's text width.
    const int margin = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1) + 2;
    // The larger of the header's wish and the minimum section size.
    int width = std::max(list->header()->sectionSizeHint(column), list->header()->minimumSectionSize());
    // The stretched last column does not get narrower than the header's default section size.
    if (column == list->columnCount() - 1)
        width = std::max(width, list->header()->defaultSectionSize());
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = list->topLevelItem(row);
        width =
            std::max(width, QFontMetrics(item->font(column)).horizontalAdvance(item->text(column)) + margin);
    }
    return width;
}

// Columns as wide as their texts while they fit beside each other. When they do not, the query
// file column (`fileColumn`, elided in the middle so the file's name stays) gives way first, down to
// about 30 characters; then the widest columns are narrowed to one common width. Every column stays
// in view: none goes off the right edge behind a scroll bar.
void fitColumns(QTreeWidget* list, int fileColumn)
{
    const int columns = list->columnCount();
    QList<int> widths;
    int total = 0;
    for (int column = 0; column < columns; ++column) {
        widths << wantedWidth(list, column);
        total += widths.last();
    }
    // The viewport's width leaves out the vertical scroll bar. While it is zero or less, no column
    // is narrowed.
    const int available = list->viewport()->width();
    if (total > available && available > 0) {
        const int shortest = list->fontMetrics().averageCharWidth() * 30;
        const int file = widths.at(fileColumn);
        // Take total 700, available 500, file column 400 and an average character of 8 (shortest
        // 240): narrowed = min(400, max(240, 200)) = 240, so total drops to 540. That is still too
        // wide, so the common cap follows.
        const int narrowed = std::min(file, std::max(shortest, file - (total - available)));
        total -= file - narrowed;
        widths[fileColumn] = narrowed;
    }
    if (total > available && available > 0) {
        // The largest common cap c with sum(min(width, c)) <= available.
        QList<int> sorted = widths;
        std::sort(sorted.begin(), sorted.end());
        int below = 0;
        for (int i = 0; i < columns; ++i) {
            // The widths are walked in ascending order; columns below i stay whole and the other
            // columns - i share what is left. For widths 100, 150, 240 and 420 available: cap 140
            // > 100, cap 160 > 150, then cap 170 <= 240, giving 100, 150, 170.
            const int cap = (available - below) / (columns - i);
            if (cap <= sorted.at(i)) {
                // The cap never falls below eight average characters, even if the columns then
                // overflow.
                const int kept = std::max(cap, list->fontMetrics().averageCharWidth() * 8);
                for (int& width : widths)
                    width = std::min(width, kept);
                break;
            }
            below += sorted.at(i);
        }
    }
    // The last column is left unset: it stretches over the rest of the width.
    for (int column = 0; column + 1 < columns; ++column)
        list->setColumnWidth(column, widths.at(column));
}

QLabel* makeHeading(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // The buddy lets the heading's & shortcut move focus to its list.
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
    // Keyboard focus skips the next-runs list.
    m_next->setFocusPolicy(Qt::NoFocus);
    for (QTreeWidget* list : {m_next, m_entries, m_results})
        list->viewport()->installEventFilter(this);

    m_runNow = new QPushButton(QStringLiteral("&Run now"), this);
    m_runNow->setObjectName(QStringLiteral("RunNow"));
    auto* openLog = new QPushButton(QStringLiteral("Open &log"), this);
    openLog->setObjectName(QStringLiteral("OpenLog"));
    m_quit = new QPushButton(QStringLiteral("&Quit"), this);
    m_quit->setObjectName(QStringLiteral("Quit"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_runNow);
    buttons->addWidget(openLog);
    buttons->addStretch();
    buttons->addWidget(m_quit);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("Status"));
    m_status->setWordWrap(true);
    m_status->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_status);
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
    connect(m_quit, &QPushButton::clicked, &m_service, &SchedulerService::quit);
    // A hidden window skips the work; showEvent refreshes it when it appears.
    connect(&m_service.scheduler(), &Scheduler::changed, this, [this] {
        if (isVisible())
            refresh();
    });

    refresh();
    // Runs after refresh, so wantedWidth measures the real entries.
    fitToContents();
}

int SchedulerWindow::listHeight(const QTreeWidget* list, int rows)
{
    // The row height comes from the first item when there is one, or else from the font height
    // plus 2.
    const int rowHeight =
        list->topLevelItemCount() > 0
            ? std::max(list->visualItemRect(list->topLevelItem(0)).height(), list->fontMetrics().height())
            : list->fontMetrics().height() + 2;
    // A horizontal scroll bar's height is always included, whether the bar shows or not.
    return list->header()->sizeHint().height() + rowHeight * rows + list->frameWidth() * 2 +
           list->horizontalScrollBar()->sizeHint().height();
}

void SchedulerWindow::fitToContents()
{
    // Wide enough for the entries' texts and tall enough for their rows, within most of the screen;
    // the lists scroll beyond that.
    QLayout* box = layout();
    int wanted = m_entries->frameWidth() * 2 + box->contentsMargins().left() +
                 box->contentsMargins().right() + m_entries->verticalScrollBar()->sizeHint().width();
    for (int column = 0; column < m_entries->columnCount(); ++column)
        wanted += wantedWidth(m_entries, column);
    // Falls back to 1024 by 768 when the window has no screen yet.
    const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect(0, 0, 1024, 768);

    constexpr int ShownRows = 6;
    // Each list keeps at least three rows.
    m_next->setMinimumHeight(listHeight(m_next, 3));
    m_entries->setMinimumHeight(listHeight(m_entries, 3));
    m_results->setMinimumHeight(listHeight(m_results, 3));
    const int entryRows = std::clamp(int(m_entries->topLevelItemCount()), ShownRows, 12);
    // The layout's minimum height, with the lists' minimum heights swapped for their wanted
    // heights: six rows for next runs and results, and 6 to 12 rows for entries by count (20
    // entries give 12 rows, 2 give 6).
    const int height = box->minimumSize().height() - m_next->minimumHeight() - m_entries->minimumHeight() -
                       m_results->minimumHeight() + listHeight(m_next, ShownRows) +
                       listHeight(m_entries, entryRows) + listHeight(m_results, ShownRows);
    // The width is at least 70 average characters and at most four fifths of the screen; the
    // height is also at most four fifths.
    resize(std::clamp(wanted, fontMetrics().averageCharWidth() * 70, screen.width() * 4 / 5),
           std::min(height, screen.height() * 4 / 5));
}

void SchedulerWindow::refresh()
{
    using namespace SchedulerTexts;
    Scheduler& scheduler = m_service.scheduler();

    m_next->clear();
    // While ending, no next runs are listed, so the "nothing scheduled" line appears.
    if (!m_service.isEnding()) {
        for (const Scheduler::Upcoming& u : scheduler.upcoming(10))
            new QTreeWidgetItem(m_next, {when(u.due), u.queryFile});
    }
    if (m_next->topLevelItemCount() == 0)
        new QTreeWidgetItem(m_next, {nothingScheduled()});

    // The selection is remembered by entry number, not row, so it survives clear() and any change
    // in the entries.
    const int selected =
        m_entries->currentItem() ? m_entries->currentItem()->data(0, Qt::UserRole).toInt() : -1;
    m_entries->clear();
    for (const SchedulerEntry& e : scheduler.entries()) {
        auto* item = new QTreeWidgetItem(
            m_entries, {e.schedule.queryFile.isEmpty() ? e.key : e.schedule.queryFile,
                        e.problem.isEmpty() ? ScheduleCalendar::describe(e.schedule) : e.problem,
                        entryState(e.schedule.active, e.problem)});
        item->setData(0, Qt::UserRole, e.number);
        // Whether the entry has a non-blank query file; updateButtons reads this to enable Run
        // now.
        item->setData(0, Qt::UserRole + 1, !e.schedule.queryFile.trimmed().isEmpty());
        for (int column = 0; column < 3; ++column)
            item->setToolTip(column, item->text(column));
        if (e.number == selected)
            m_entries->setCurrentItem(item);
    }
    // The keys and "Run now" start from an entry.
    if (!m_entries->currentItem() && m_entries->topLevelItemCount() > 0)
        m_entries->setCurrentItem(m_entries->topLevelItem(0));

    m_results->clear();
    const auto& results = scheduler.results();
    // Walks backwards so the newest result comes first.
    for (auto it = results.crbegin(); it != results.crend(); ++it) {
        auto* item = new QTreeWidgetItem(m_results, {when(it->ended), it->run.queryFile,
                                                     resultText(it->outcome.succeeded, it->outcome.failure)});
        item->setToolTip(2, item->text(2));
    }
    // Each running query is inserted at the top, so they appear above the results, in the reverse
    // of running()'s order.
    for (const ScheduledRun& run : scheduler.running())
        m_results->insertTopLevelItem(
            0, new QTreeWidgetItem({QStringLiteral("running"), run.queryFile, QString()}));
    if (m_results->topLevelItemCount() == 0)
        new QTreeWidgetItem(m_results, {noResultYet()});

    fitAllColumns();
    updateButtons();
}

void SchedulerWindow::fitAllColumns()
{
    fitColumns(m_next, 1);
    fitColumns(m_entries, 0);
    fitColumns(m_results, 1);
}

bool SchedulerWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A list's columns follow the width of its viewport (the window's size, a scroll bar).
    if (event->type() == QEvent::Resize) {
        if (watched == m_next->viewport())
            fitColumns(m_next, 1);
        else if (watched == m_entries->viewport())
            fitColumns(m_entries, 0);
        else if (watched == m_results->viewport())
            fitColumns(m_results, 1);
    }
    // The event is passed on; the filter never consumes it.
    return QWidget::eventFilter(watched, event);
}

void SchedulerWindow::updateButtons()
{
    // An entry without a query file has nothing to run; an ending scheduler starts nothing more.
    const bool ending = m_service.isEnding();
    const QTreeWidgetItem* item = m_entries->currentItem();
    m_runNow->setEnabled(!ending && item && item->data(0, Qt::UserRole + 1).toBool());
    m_quit->setEnabled(!ending);
    m_status->setText(ending ? SchedulerTexts::endingStatus() : QString());
    m_status->setVisible(ending);
}

void SchedulerWindow::runSelected()
{
    // Runs by the entry number stored in the item, not by its row.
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
    // Only Escape without modifiers closes; close() goes through closeEvent, so the window just
    // hides or minimises.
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
