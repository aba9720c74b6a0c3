#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace ksv {

// The icons a file holds, as the shell's icon extraction finds them, read without the
// graphics library:
// - an icon (".ico") or cursor file: one icon per image in the file, index = image;
// - a Windows program or library (".exe", ".dll", any file with the PE layout): one icon per
//   icon-group resource, in resource order, index = group; the group's images make the icon;
// - a picture (".png", ".svg", ".xpm"): one icon, index 0.
// Every read is bounded by the file: a damaged or crafted file gives no icon, never a read
// outside it.
class IconResources
{
public:
    enum class Format
    {
        Ico, // icon file bytes (one image from an icon file, the images of a program's group)
        Png,
        Svg,
        Xpm
    };
    struct Icon
    {
        Format format = Format::Ico;
        QByteArray bytes;
    };

    // Number of icons in the file (0 when it holds none or cannot be read).
    static int count(const QString& nativePath);
    // Icon number index of the file; nullopt when there is no such icon.
    static std::optional<Icon> extract(const QString& nativePath, int index);

    // The same on bytes already read (fileName only gives the picture kind by its extension).
    static int count(const QByteArray& data, const QString& fileName);
    static std::optional<Icon> extract(const QByteArray& data, const QString& fileName, int index);
};

} // namespace ksv
