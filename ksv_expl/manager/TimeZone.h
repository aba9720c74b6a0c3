#pragma once

namespace ksv::TimeZone {

// The local time zone read once for the whole run: without TZ in the environment the C library
// looks at /etc/localtime again for every date it converts, three times per entry of an archive
// (100,000 entries, 300,000 file look-ups). A change of the system's zone is seen at the next
// start. Does nothing when TZ is set.
void readOnce();

} // namespace ksv::TimeZone
