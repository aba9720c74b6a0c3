#pragma once

#include "RunnerSettings.h"

#include <QString>
#include <QStringList>

#include <atomic>

namespace ksv {

// The auto-close counter: seconds since the last user activity.
class AutoCloseCountdown
{
public:
    void reset() { m_counter = 0; }
    // One second passed; returns the seconds left of the delay (0 or less: time to quit).
    int tick(int delaySeconds) { return delaySeconds - ++m_counter; }
    int counter() const { return m_counter; }

private:
    int m_counter = 0;
};

// A flag the window sets while a run on a worker thread reads it (cancel, a folder chosen).
class SharedFlag
{
public:
    SharedFlag(bool value = false) : m_value(value) {}
    SharedFlag(const SharedFlag& other) : m_value(other.m_value.load()) {}
    SharedFlag& operator=(const SharedFlag& other)
    {
        m_value = other.m_value.load();
        return *this;
    }
    SharedFlag& operator=(bool value)
    {
        m_value = value;
        return *this;
    }
    operator bool() const { return m_value; }

private:
    std::atomic<bool> m_value;
};

// The run state the main window keeps for the whole process.
struct RunState
{
    QStringList includeList;
    QStringList excludeList;
    int startupShowCommand = 0;
    AutoCloseCountdown autoClose;
    SharedFlag pathChosen = true;
    SharedFlag userCancel = false;
    bool screenSaverWasActive = false;
    QString destination = QStringLiteral("C:\\"); // the path combo's text with one trailing "\"
    RunnerSettings settings;
};

} // namespace ksv
