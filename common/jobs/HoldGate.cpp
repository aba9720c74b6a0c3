/*
 * Counts holds under one mutex, so holds nest; the count reaching zero wakes every thread waiting
 * in waitWhileHeld.
 */
#include "HoldGate.h"

namespace ksv {

void HoldGate::hold()
{
    QMutexLocker lock(&m_mutex);
    ++m_holds;
}

void HoldGate::release()
{
    QMutexLocker lock(&m_mutex);
    // A release with no hold is ignored.
    if (m_holds > 0 && --m_holds == 0)
        m_released.wakeAll();
}

void HoldGate::waitWhileHeld()
{
    QMutexLocker lock(&m_mutex);
    while (m_holds > 0)
        m_released.wait(&m_mutex);
}

bool HoldGate::isHeld()
{
    QMutexLocker lock(&m_mutex);
    return m_holds > 0;
}

} // namespace ksv
