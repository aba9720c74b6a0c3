#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

namespace ksv {

// An icon chosen for a self-extracting program: the picture shown in the window and the file
// bytes handed to the engine (an icon file for icons and programs, PNG for pictures).
struct IconPicture
{
    QImage image;
    QByteArray bytes;

    // Icon number index of the file (DOS or native path), as IconResources finds it; nullopt
    // when the file holds no such icon or it cannot be drawn.
    static std::optional<IconPicture> load(const QString& file, int index);
};

} // namespace ksv
