/*
 * Events posted from any thread are queued under a mutex and handed over as one list by take;
 * consecutive update events for one name merge by summing sizes.
 */
#include "ProgressMailbox.h"

#include <QMutexLocker>

namespace ksv {

void ProgressMailbox::post(int kind, const QString& name, qint64 size, int updateKind)
{
    const QMutexLocker lock(&m_mutex);
    // Only the newest event is compared, so an update after another file's event starts a new
    // entry.
    if (kind == updateKind && !m_events.isEmpty() && m_events.last().kind == updateKind &&
        m_events.last().name == name) {
        m_events.last().size += size;
        return;
    }
    m_events.append({kind, name, size});
}

QList<ProgressMailbox::Event> ProgressMailbox::take()
{
    const QMutexLocker lock(&m_mutex);
    QList<Event> taken;
    // The swap empties the queue under the lock.
    taken.swap(m_events);
    return taken;
}

} // namespace ksv
