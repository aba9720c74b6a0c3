/*
 * Chooses between the simulated and the Linux implementations of drive services and system
 * actions, following the process's PlatformEnvironment. Creating the drive services also logs the
 * settings that drive the choice on lcPlatform.
 */
#include "PlatformBackends.h"
#include "PlatformLogging.h"

#include "DriveServices_linux.h"
#include "DriveServices_simulated.h"
#include "PlatformEnvironment.h"
#include "SystemActions_linux.h"
#include "SystemActions_simulated.h"

namespace ksv {

std::unique_ptr<DriveServices> createDriveServices()
{
    const auto& env = PlatformEnvironment::current();
    // The fixed clock is logged in ISO form, or as an empty string when it is unset.
    qCInfo(lcPlatform) << "backend:" << (env.simulated ? "simulated" : "linux")
                       << "drives file:" << env.drivesFile << "script:" << env.scriptFile
                       << "unattended:" << env.unattended
                       << "fixed clock:" << (env.fixedNow ? env.fixedNow->toString(Qt::ISODate) : QString())
                       << "second:" << env.secondMs << "ms";
    if (env.simulated)
        return std::make_unique<SimulatedDriveServices>(env.drivesFile);
    return std::make_unique<LinuxDriveServices>();
}

std::unique_ptr<SystemActions> createSystemActions()
{
    if (PlatformEnvironment::current().simulated)
        return std::make_unique<SimulatedSystemActions>();
    return std::make_unique<LinuxSystemActions>();
}

} // namespace ksv
