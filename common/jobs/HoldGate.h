#pragma once

#include <QMutex>
#include <QWaitCondition>

namespace ksv {

// Lets the interface thread hold long work while it asks the user something about it ("Cancel
// this compression process ?"): the work waits at its next check until the question is
// answered, as it would if it ran on the window's own thread. Safe from any thread.
class HoldGate
{
public:
    void hold();
    void release();
    // Called by the work where it can stop: returns once nobody holds it.
    void waitWhileHeld();
    bool isHeld();

    // Holds the work for as long as it lives.
    class Scope
    {
    public:
        explicit Scope(HoldGate& gate) : m_gate(gate) { m_gate.hold(); }
        ~Scope() { m_gate.release(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        HoldGate& m_gate;
    };

private:
    QMutex m_mutex;
    QWaitCondition m_released;
    int m_holds = 0;
};

} // namespace ksv
