/*
 * Loads an icon resource from a file by index and turns it into a decoded image plus the bytes to
 * hand on. ICO and PNG data keep their own bytes, with the ICO image picked closest to 32 pixels.
 * SVG is rendered to fit 64 pixels and XPM is decoded, and both are then re-encoded as PNG. A
 * failed extraction, an image that does not decode or empty bytes gives no picture.
 */
#include "IconPicture.h"

#include "IconResources.h"
#include "ManagerPaths.h"

#include <QBuffer>
#include <QImageReader>

namespace ksv {

namespace {

constexpr int Preferred = 32;
// Pictures drawn from a vector or text format are handed on at this size.
constexpr int RenderedSize = 64;

// The image of an icon file closest to 32 pixels.
QImage bestIconImage(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, "ico");
    QImage best;
    // A reader that reports no count still gets one read attempt. A failed jump ends the scan, and
    // an unreadable image is skipped.
    const int count = std::max(1, reader.imageCount());
    for (int i = 0; i < count; ++i) {
        if (i > 0 && !reader.jumpToImage(i))
            break;
        const QImage image = reader.read();
        if (image.isNull())
            continue;
        // The width closest to 32 wins. An equal distance keeps the earlier image unless the
        // widths match, in which case the deeper image wins. Widths 16, 48 and 32 pick 32, and 24
        // then 40 keeps 24.
        if (best.isNull() || std::abs(image.width() - Preferred) < std::abs(best.width() - Preferred) ||
            (image.width() == best.width() && image.depth() > best.depth()))
            best = image;
    }
    return best;
}

QByteArray pngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

std::optional<IconPicture> IconPicture::load(const QString& file, int index)
{
    // The path is trimmed and put in native form before extraction.
    const QString native = ManagerPaths::native(file.trimmed());
    const auto icon = IconResources::extract(native, index);
    if (!icon)
        return std::nullopt;
    IconPicture picture;
    switch (icon->format) {
    case IconResources::Format::Ico:
        picture.image = bestIconImage(icon->bytes);
        picture.bytes = icon->bytes;
        break;
    case IconResources::Format::Png:
        picture.image = QImage::fromData(icon->bytes, "PNG");
        picture.bytes = icon->bytes;
        break;
    case IconResources::Format::Svg: {
        QBuffer buffer;
        buffer.setData(icon->bytes);
        QImageReader reader(&buffer, "svg");
        QSize size = reader.size();
        // An SVG with no stated size is treated as 64 × 64. Any size is then scaled up or down to
        // fit 64 while keeping its shape, so 100 × 50 gives 64 × 32 and 16 × 16 gives 64 × 64.
        if (size.isEmpty())
            size = QSize(RenderedSize, RenderedSize);
        reader.setScaledSize(size.scaled(RenderedSize, RenderedSize, Qt::KeepAspectRatio));
        picture.image = reader.read();
        picture.bytes = pngBytes(picture.image);
        break;
    }
    case IconResources::Format::Xpm:
        picture.image = QImage::fromData(icon->bytes, "XPM");
        picture.bytes = pngBytes(picture.image);
        break;
    }
    // A PNG re-encoding that fails leaves the bytes empty, so it also gives no picture.
    if (picture.image.isNull() || picture.bytes.isEmpty())
        return std::nullopt;
    return picture;
}

} // namespace ksv
