#pragma once

#include "ZipTexts.h"

#include <QString>

#include <functional>

namespace ksv {

// The runner's archive copy (ZipMaster::CopyFile): a valid archive copied whole to its target.
// The copy is written beside the target under a hidden temporary name and replaces it only when
// complete and synced; a link at the target is followed to the file it names, anything else that
// is not a regular file is refused. Room is checked before and during the copy against the
// drive table's free space, so a full medium fails as ReadWriteError and keeps the old target.
class ZipCopy
{
public:
    // source, target: DOS or native paths. keepGoing is called after every block; false cancels
    // (General).
    static CopyResult copy(const QString& source, const QString& target,
                           const std::function<bool()>& keepGoing);
};

} // namespace ksv
