/*
 * Points TZ at the system zone file, but only while TZ is unset, so the C library loads the local
 * zone once instead of per conversion.
 */
#include "TimeZone.h"

#include <QByteArray>
#include <QtGlobal>

namespace ksv::TimeZone {

void readOnce()
{
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", QByteArrayLiteral(":/etc/localtime"));
}

} // namespace ksv::TimeZone
