#pragma once

#include <QList>
#include <QMutex>
#include <QString>

namespace ksv {

// The engine's progress events, gathered on the thread that sends them and taken by the
// interface thread in batches: a short lock per event on the sender's side and one drain every
// few tens of milliseconds on the receiving side, instead of one queued call per event (tens of
// thousands for a large folder). Events keep their order; consecutive progress updates of one
// file are folded into one.
class ProgressMailbox
{
public:
    struct Event
    {
        int kind = 0;
        QString name;
        qint64 size = 0;
    };

    // Any thread. updateKind: the kind whose consecutive events for one name are added up.
    void post(int kind, const QString& name, qint64 size, int updateKind);
    // The events posted since the last call, oldest first.
    QList<Event> take();

private:
    QMutex m_mutex;
    QList<Event> m_events;
};

} // namespace ksv
