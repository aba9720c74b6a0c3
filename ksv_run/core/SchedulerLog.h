#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace ksv {

// The scheduler's lines in the suite's log ("ksv_run <date> <time> ..."). Each write is one short
// load-append-save of the log file under its write lock (RunLog), so lines of runners saving at
// the same time are kept. An empty path keeps the lines in memory only.
class SchedulerLog
{
public:
    explicit SchedulerLog(QString nativePath = {});

    void write(const QDateTime& now, const QString& text);
    void write(const QDateTime& now, const QStringList& texts);

    const QString& path() const { return m_path; }
    // Every line this object wrote, in order.
    const QStringList& lines() const { return m_lines; }

private:
    QString m_path;
    QStringList m_lines;
};

} // namespace ksv
