/*
 * Builds the path panel's space caption from the combo text's length: a folder's occupied size, a
 * drive's free space, or the previous text unchanged.
 */
#include "FreeSpaceCaption.h"

#include "PackageFiles.h"
#include "RunnerTexts.h"

#include <cmath>

namespace ksv::FreeSpaceCaption {

QString sizeText(qint64 freeBytes)
{
    if (freeBytes < 0)
        return {};
    // Rounds to whole mebibytes: 1572864 bytes is 1.5, which gives "( 2 Mo )".
    return QStringLiteral("( ") + QString::number(std::llround(double(freeBytes) / 1048576.0)) +
           QStringLiteral(" Mo )");
}

QString caption(const QString& comboText, const QString& previous, qint64 freeBytes,
                const std::function<qint64()>& folderBytes)
{
    // folderBytes runs only in this branch, so a drive or empty entry never computes a folder
    // size.
    if (comboText.size() > 4)
        return QStringLiteral("Occupy (") + getkb(folderBytes()) + QLatin1Char(')');
    if (comboText.size() > 1)
        return RunnerTexts::freeSpaceCaption() + comboText.left(3) + QLatin1Char(' ') + sizeText(freeBytes);
    return previous;
}

} // namespace ksv::FreeSpaceCaption
