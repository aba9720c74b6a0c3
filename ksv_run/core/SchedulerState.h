#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

#include <optional>

namespace ksv {

// What the scheduler must remember across its own restarts, in the program folder's
// "ksv_run.state" (written whole through AtomicFile): for each schedule text, the time up to which
// its due times were handled (run, or judged too old), and whether the scheduler was ended on
// purpose. After an end on purpose (Quit, the close command) nothing is caught up at the next
// start: the user chose not to run the queries meanwhile. After any other end (logout, power off,
// a crash) the due times since then count as missed.
class SchedulerState
{
public:
    // An empty path keeps the state in memory only.
    explicit SchedulerState(QString nativePath = {});

    // Reads the file; a missing or damaged file gives an empty state.
    void load();
    std::optional<QDateTime> handled(const QString& text) const;
    bool stoppedOnPurpose() const { return m_stopped; }

    // Replaces the state and writes it when it differs from what the file holds.
    bool save(const QHash<QString, QDateTime>& handled, bool stoppedOnPurpose);

    const QString& path() const { return m_path; }

private:
    QString m_path;
    QHash<QString, QDateTime> m_handled;
    bool m_stopped = false;
};

} // namespace ksv
