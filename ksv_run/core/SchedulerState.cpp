/*
 * Writes and reads the state file. It holds a comment header, a "stopped" line with 0 or 1, then
 * one line per schedule text: the handled time in UTC ISO form with milliseconds, a tab, and the
 * text. Loading turns the times back into local time. Saving writes only when the new state
 * differs from the one held.
 */
#include "SchedulerState.h"

#include "AtomicFile.h"
#include "WriteFailures.h"

#include <QFile>
#include <QStringList>

#include <algorithm>

namespace ksv {

namespace {

const QString Header =
    QStringLiteral("# Kestrave scheduler: the time up to which each schedule was handled.");
const QString StoppedKey = QStringLiteral("stopped");

QByteArray render(const QHash<QString, QDateTime>& handled, bool stopped)
{
    QStringList texts = handled.keys();
    // Sorted texts make the file's bytes independent of the hash's order, so the same state always
    // gives the same file.
    texts.sort();
    QString out = Header + QLatin1Char('\n') + StoppedKey + QLatin1Char('\t') +
                  (stopped ? QLatin1Char('1') : QLatin1Char('0')) + QLatin1Char('\n');
    for (const QString& text : std::as_const(texts))
        out += handled.value(text).toUTC().toString(Qt::ISODateWithMs) + QLatin1Char('\t') + text +
               QLatin1Char('\n');
    return out.toUtf8();
}

} // namespace

SchedulerState::SchedulerState(QString nativePath) : m_path(std::move(nativePath)) {}

void SchedulerState::load()
{
    m_handled.clear();
    m_stopped = false;
    if (m_path.isEmpty())
        return;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Everything after the first tab is the text, so a schedule text that itself holds tabs is
    // read back whole.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        // Comment lines and lines without a tab are passed over rather than failing the whole
        // load.
        if (line.startsWith(QLatin1Char('#')) || tab < 0)
            continue;
        const QString first = line.left(tab);
        const QString rest = line.mid(tab + 1);
        if (first == StoppedKey) {
            // Anything other than exactly "1", spaces aside, reads as not stopped.
            m_stopped = rest.trimmed() == QLatin1String("1");
            continue;
        }
        const QDateTime when = QDateTime::fromString(first, Qt::ISODateWithMs);
        // Lines with an unreadable time or no text are dropped, and a later line for the same text
        // replaces an earlier one.
        if (when.isValid() && !rest.isEmpty())
            m_handled.insert(rest, when.toLocalTime());
    }
}

std::optional<QDateTime> SchedulerState::handled(const QString& text) const
{
    const auto it = m_handled.constFind(text);
    if (it == m_handled.constEnd())
        return std::nullopt;
    return *it;
}

bool SchedulerState::save(const QHash<QString, QDateTime>& handled, bool stoppedOnPurpose)
{
    // Nothing is written when both the times and the stopped flag equal what is held, and the call
    // counts as a success.
    if (handled == m_handled && stoppedOnPurpose == m_stopped)
        return true;
    m_handled = handled;
    m_stopped = stoppedOnPurpose;
    if (m_path.isEmpty())
        return true;
    // The whole file is written at once through AtomicFile. A failure is reported with its message
    // and makes the call return false.
    const Status status = AtomicFile::writeFile(m_path, render(m_handled, m_stopped));
    if (!status)
        WriteFailures::report(m_path, status.message());
    return status.isOk();
}

} // namespace ksv
