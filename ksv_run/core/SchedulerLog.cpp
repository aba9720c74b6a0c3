/*
 * Each write stamps all of its texts with one prefix for that moment and turns line breaks into
 * spaces. It keeps the lines in memory and, when a path is set, adds them to the log file in one
 * load-append-save.
 */
#include "SchedulerLog.h"

#include "RunLog.h"
#include "SchedulerTexts.h"

namespace ksv {

SchedulerLog::SchedulerLog(QString nativePath) : m_path(std::move(nativePath)) {}

void SchedulerLog::write(const QDateTime& now, const QString& text)
{
    write(now, QStringList{text});
}

void SchedulerLog::write(const QDateTime& now, const QStringList& texts)
{
    if (texts.isEmpty())
        return;
    const QString prefix = SchedulerTexts::logPrefix(now);
    QStringList lines;
    // A text "a\r\nb" becomes "a  b", so one text is always exactly one log line.
    for (const QString& text : texts)
        lines << prefix + QString(text)
                              .replace(QLatin1Char('\r'), QLatin1Char(' '))
                              .replace(QLatin1Char('\n'), QLatin1Char(' '));
    m_lines += lines;
    if (m_path.isEmpty())
        return;
    RunLog log;
    log.load(m_path);
    for (const QString& line : std::as_const(lines))
        log.append(line);
    log.save(m_path); // a failure is reported once by the log itself
}

} // namespace ksv
