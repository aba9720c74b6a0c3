/*
 * Counts the icons in a file's bytes and pulls one out, for three kinds of source: icon or cursor
 * files, PE programs, and PNG, SVG or XPM pictures. Each public method tries them in a fixed
 * order: bytes starting with "MZ" first, then an icon file, then a picture. Bytes gives
 * range-checked little-endian reads over a borrowed QByteArray. iconFileImages and PeResources
 * turn their sources into IconImage lists, and iconFile writes any such list back out as a single
 * icon file. PeResources parses its headers once, in its constructor; each resources() call then
 * walks the resource tree under an entry budget that the call resets first. The path overloads
 * read the whole file with readWhole and pass the bytes and path to the byte overloads.
 */
#include "IconResources.h"

#include <QFile>
#include <QFileInfo>
#include <QList>

#include <algorithm>

namespace ksv {

namespace {

// Icon files, programs and pictures larger than this are not icon sources.
constexpr qint64 MaxFileSize = 256ll << 20;
// An icon file that declares more images than this is rejected outright, while a program's icon
// group is read only up to this many entries.
constexpr int MaxImages = 1024;
// A directory whose named and id counts add up to more than this yields no entries. Each count is
// a 16-bit field, so their sum can reach 131070.
constexpr int MaxResourceEntries = 65536;
// Entries read in one walk of a resource tree: a crafted tree whose directories all lead to
// the same large directory cannot make the walk endless.
constexpr int EntryBudget = 1 << 16;

// These are resource type ids of the PE format. A group resource (14) lists its images by resource
// id, and each image is a separate icon resource (3).
constexpr quint32 RtIcon = 3;
constexpr quint32 RtGroupIcon = 14;

// Bounded little-endian reads: every read checks the range first.
class Bytes
{
public:
    // Keeps a reference, not a copy, so the QByteArray given here must outlive this object.
    explicit Bytes(const QByteArray& data) : m_data(data) {}
    bool has(qint64 offset, qint64 length) const
    {
        // The test is written as length <= size - offset rather than offset + length <= size, so a
        // huge length cannot overflow the sum. For example, with size 100 and offset 98, a length
        // of 2 passes and a length of 3 fails.
        return offset >= 0 && length >= 0 && offset <= m_data.size() && length <= m_data.size() - offset;
    }
    // A failed read sets *ok to false and returns 0. No read ever sets *ok back to true, so
    // callers can chain several reads and test ok once.
    quint16 u16(qint64 offset, bool* ok) const
    {
        if (!has(offset, 2)) {
            *ok = false;
            return 0;
        }
        const auto* p = reinterpret_cast<const unsigned char*>(m_data.constData() + offset);
        // The first byte is the low one, so the bytes 0x4D 0x5A read as 0x5A4D.
        return static_cast<quint16>(p[0] | (p[1] << 8));
    }
    quint32 u32(qint64 offset, bool* ok) const
    {
        // Both halves share ok. If either half is out of range, ok ends false and the missing half
        // reads as 0.
        const quint32 low = u16(offset, ok);
        const quint32 high = u16(offset + 2, ok);
        return low | (high << 16);
    }
    QByteArray mid(qint64 offset, qint64 length) const { return m_data.mid(offset, length); }
    qint64 size() const { return m_data.size(); }

private:
    const QByteArray& m_data;
};

// Writes the low byte first, the little-endian order that the icon format uses.
void put16(QByteArray& out, quint16 v)
{
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>(v >> 8));
}

void put32(QByteArray& out, quint32 v)
{
    put16(out, static_cast<quint16>(v & 0xFFFF));
    put16(out, static_cast<quint16>(v >> 16));
}

// One image of an icon: its directory fields and its data.
struct IconImage
{
    // Width and height are kept as the icon directory's single bytes (0 stands for 256 in that
    // format) and are copied through unchanged.
    quint8 width = 0;
    quint8 height = 0;
    quint8 colors = 0;
    quint16 planes = 0;
    quint16 bitCount = 0;
    QByteArray data;
};

// Writes a 6-byte header (reserved 0, type 1, image count), then one 16-byte directory entry per
// image, then the image data in the same order. Each entry's offset is a running total that starts
// just past the directory. For example, two images of 100 and 200 bytes get offsets 38 and 138.
QByteArray iconFile(const QList<IconImage>& images)
{
    QByteArray out;
    put16(out, 0);
    put16(out, 1); // icon
    put16(out, static_cast<quint16>(images.size()));
    quint32 offset = 6 + 16 * static_cast<quint32>(images.size());
    for (const IconImage& image : images) {
        out.append(static_cast<char>(image.width));
        out.append(static_cast<char>(image.height));
        out.append(static_cast<char>(image.colors));
        // This is the directory entry's reserved byte, which is always written as zero.
        out.append('\0');
        put16(out, image.planes);
        put16(out, image.bitCount);
        put32(out, static_cast<quint32>(image.data.size()));
        put32(out, offset);
        offset += static_cast<quint32>(image.data.size());
    }
    for (const IconImage& image : images)
        out.append(image.data);
    return out;
}

// ---------------------------------------------------------------------------- Icon files

// The images of an icon (type 1) or cursor (type 2) file; empty when it is none.
QList<IconImage> iconFileImages(const QByteArray& data)
{
    const Bytes b(data);
    bool ok = true;
    // The three header reads share ok, so the single test below rejects any file shorter than 6
    // bytes.
    const quint16 reserved = b.u16(0, &ok);
    const quint16 type = b.u16(2, &ok);
    const quint16 count = b.u16(4, &ok);
    if (!ok || reserved != 0 || (type != 1 && type != 2) || count == 0 || count > MaxImages)
        return {};
    QList<IconImage> images;
    for (int i = 0; i < count; ++i) {
        const qint64 entry = 6 + 16 * static_cast<qint64>(i);
        // The loop checks each 16-byte entry before the single-byte reads below use at().
        if (!b.has(entry, 16))
            return {};
        IconImage image;
        image.width = static_cast<quint8>(data.at(entry));
        image.height = static_cast<quint8>(data.at(entry + 1));
        image.colors = static_cast<quint8>(data.at(entry + 2));
        // A cursor keeps its hot spot where an icon keeps planes and bits: an icon has 1 plane.
        image.planes = type == 1 ? b.u16(entry + 4, &ok) : 1;
        image.bitCount = type == 1 ? b.u16(entry + 6, &ok) : 0;
        const quint32 size = b.u32(entry + 8, &ok);
        const quint32 offset = b.u32(entry + 12, &ok);
        // One image that is empty or lies outside the file rejects the whole file, not just that
        // image.
        if (!ok || size == 0 || !b.has(offset, size))
            return {};
        image.data = b.mid(offset, size);
        images.append(image);
    }
    return images;
}

// ---------------------------------------------------------------------- Programs (PE files)

struct Section
{
    // Only fileOffset reads these four fields.
    quint32 virtualAddress = 0;
    quint32 virtualSize = 0;
    quint32 rawSize = 0;
    quint32 rawOffset = 0;
};

struct ResourceEntry
{
    // When named is set, id holds the low 31 bits as read from the file.
    quint32 id = 0;
    bool named = false;
    quint32 offset = 0; // to a sub-directory or a data entry, from the resource section's start
    bool directory = false;
};

class PeResources
{
public:
    // If header parsing fails, m_valid stays false and every resources() call returns an empty
    // list.
    explicit PeResources(const QByteArray& data) : m_bytes(data) { m_valid = readHeaders(); }

    bool valid() const { return m_valid; }

    // The data of every resource of a type, in resource order (the first language of each).
    QList<std::pair<quint32, QByteArray>> resources(quint32 type) const
    {
        QList<std::pair<quint32, QByteArray>> found;
        if (!m_valid)
            return found;
        // The budget is reset on every call, so a second walk on the same object (programIcon
        // makes two) starts with the full allowance. m_budget is mutable so that a const method
        // can spend it.
        m_budget = EntryBudget;
        // The walk goes through the three levels of the resource tree: types, then names, then
        // languages.
        const QList<ResourceEntry> types = entries(m_resourceOffset);
        for (const ResourceEntry& t : types) {
            // Skips named types, other type ids, and type entries that point straight at data.
            if (t.named || t.id != type || !t.directory)
                continue;
            for (const ResourceEntry& name : entries(m_resourceOffset + t.offset)) {
                // A name entry that points straight at data is taken as it stands, with its id
                // kept.
                if (!name.directory) {
                    found.append({name.id, dataOf(name)});
                    continue;
                }
                const QList<ResourceEntry> languages = entries(m_resourceOffset + name.offset);
                // Only the first language is taken, and only when it is a data entry. A name with
                // no languages adds nothing, so group indexes skip it.
                if (!languages.isEmpty() && !languages.first().directory)
                    found.append({name.named ? 0 : name.id, dataOf(languages.first())});
            }
        }
        return found;
    }

private:
    // Follows the pointer at 0x3C to the "PE" signature, then reads the COFF header and the
    // optional header. Magic 0x10B (PE32) puts the directory count at 92 and the directories at
    // 96; 0x20B (PE32+) puts them at 108 and 112. Directory 2 is the resource table.
    bool readHeaders()
    {
        bool ok = true;
        // ok is not tested here. On a file shorter than 2 bytes the read returns 0, which fails
        // the comparison anyway.
        if (m_bytes.u16(0, &ok) != 0x5A4D) // "MZ"
            return false;
        const qint64 pe = m_bytes.u32(0x3C, &ok);
        if (!ok || m_bytes.u32(pe, &ok) != 0x00004550) // "PE\0\0"
            return false;
        const qint64 coff = pe + 4;
        const quint16 sectionCount = m_bytes.u16(coff + 2, &ok);
        const quint16 optionalSize = m_bytes.u16(coff + 16, &ok);
        const qint64 optional = coff + 20;
        const quint16 magic = m_bytes.u16(optional, &ok);
        if (!ok || (magic != 0x10B && magic != 0x20B))
            return false;
        const qint64 directoriesAt = optional + (magic == 0x10B ? 96 : 112);
        const quint32 directoryCount = m_bytes.u32(optional + (magic == 0x10B ? 92 : 108), &ok);
        // At least three directories are needed, and the resource directory must lie inside the
        // optional header's declared size.
        if (!ok || directoryCount < 3 || directoriesAt + 3 * 8 > optional + optionalSize)
            return false;
        const quint32 resourceRva = m_bytes.u32(directoriesAt + 2 * 8, &ok);
        if (!ok || resourceRva == 0)
            return false;
        const qint64 sectionsAt = optional + optionalSize;
        // The section table begins right after the optional header. Any section that runs past the
        // end of the file makes the whole file invalid.
        for (int i = 0; i < sectionCount; ++i) {
            const qint64 s = sectionsAt + 40 * static_cast<qint64>(i);
            Section section;
            section.virtualSize = m_bytes.u32(s + 8, &ok);
            section.virtualAddress = m_bytes.u32(s + 12, &ok);
            section.rawSize = m_bytes.u32(s + 16, &ok);
            section.rawOffset = m_bytes.u32(s + 20, &ok);
            if (!ok)
                return false;
            m_sections.append(section);
        }
        const auto offset = fileOffset(resourceRva);
        if (!offset)
            return false;
        m_resourceOffset = *offset;
        return true;
    }

    // Finds the section whose virtual range covers the RVA, taking the larger of its virtual and
    // raw sizes as the range, and adds the distance into it to the section's raw offset. For
    // example, a section at RVA 0x3000 with raw offset 0x1200 maps RVA 0x3010 to 0x1210.
    std::optional<qint64> fileOffset(quint32 rva) const
    {
        for (const Section& s : m_sections) {
            const quint32 extent = std::max(s.virtualSize, s.rawSize);
            if (rva >= s.virtualAddress &&
                static_cast<quint64>(rva) < static_cast<quint64>(s.virtualAddress) + extent) {
                const quint64 within = rva - s.virtualAddress;
                // This part of the section lies past its raw data, so it has no bytes in the file.
                if (within >= s.rawSize)
                    return std::nullopt; // not in the file
                return static_cast<qint64>(s.rawOffset + within);
            }
        }
        return std::nullopt;
    }

    // Reads the named and id counts at +12 and +14, then the 8-byte entries from +16. The
    // directory's whole count is charged to m_budget before any entry is read, so a directory that
    // would overrun the budget yields nothing.
    QList<ResourceEntry> entries(qint64 directory) const
    {
        QList<ResourceEntry> result;
        bool ok = true;
        const int named = m_bytes.u16(directory + 12, &ok);
        const int ids = m_bytes.u16(directory + 14, &ok);
        if (!ok || named + ids > MaxResourceEntries || named + ids > m_budget)
            return result;
        m_budget -= named + ids;
        for (int i = 0; i < named + ids; ++i) {
            const qint64 e = directory + 16 + 8 * static_cast<qint64>(i);
            const quint32 name = m_bytes.u32(e, &ok);
            const quint32 target = m_bytes.u32(e + 4, &ok);
            // Stops at the first entry beyond the end of the file and keeps the entries already
            // read.
            if (!ok)
                break;
            ResourceEntry entry;
            entry.named = (name & 0x80000000u) != 0;
            entry.id = name & 0x7FFFFFFFu;
            entry.directory = (target & 0x80000000u) != 0;
            entry.offset = target & 0x7FFFFFFFu;
            // A directory that points back at itself or before the tree would loop: entries
            // always lead further into the section.
            if (entry.directory && m_resourceOffset + entry.offset <= directory)
                continue;
            result.append(entry);
        }
        return result;
    }

    // A data entry holds the RVA and size of the resource's bytes. Any read, mapping or range
    // failure gives an empty array.
    QByteArray dataOf(const ResourceEntry& entry) const
    {
        bool ok = true;
        const qint64 at = m_resourceOffset + entry.offset;
        const quint32 rva = m_bytes.u32(at, &ok);
        const quint32 size = m_bytes.u32(at + 4, &ok);
        if (!ok)
            return {};
        const auto offset = fileOffset(rva);
        if (!offset || !m_bytes.has(*offset, size))
            return {};
        return m_bytes.mid(*offset, size);
    }

    Bytes m_bytes;
    mutable int m_budget = EntryBudget;
    QList<Section> m_sections;
    // This is the file offset of the resource tree's root, which every entry offset is relative
    // to.
    qint64 m_resourceOffset = 0;
    bool m_valid = false;
};

// Counts every group entry that resources() returns, including groups whose data came back empty.
int programIconCount(const QByteArray& data)
{
    const PeResources pe(data);
    return pe.valid() ? static_cast<int>(pe.resources(RtGroupIcon).size()) : 0;
}

// The images of icon group number wanted of a program (empty when there is no such group or
// none of its images can be read).
QList<IconImage> programIcon(const QByteArray& data, int wanted)
{
    QList<IconImage> icon;
    const PeResources pe(data);
    if (!pe.valid())
        return icon;
    const auto groups = pe.resources(RtGroupIcon);
    if (wanted < 0 || wanted >= groups.size())
        return icon;
    const QByteArray& group = groups.at(wanted).second;
    // All icon resources are read once, and the group's images are then matched against them by
    // id.
    const auto images = pe.resources(RtIcon);
    const Bytes b(group);
    bool ok = true;
    const quint16 count = b.u16(4, &ok);
    for (int i = 0; ok && i < count && i < MaxImages; ++i) {
        const qint64 e = 6 + 14 * static_cast<qint64>(i);
        if (!b.has(e, 14))
            break;
        IconImage image;
        image.width = static_cast<quint8>(group.at(e));
        image.height = static_cast<quint8>(group.at(e + 1));
        image.colors = static_cast<quint8>(group.at(e + 2));
        image.planes = b.u16(e + 4, &ok);
        image.bitCount = b.u16(e + 6, &ok);
        const quint16 id = b.u16(e + 12, &ok);
        const auto found =
            std::find_if(images.cbegin(), images.cend(), [id](const auto& r) { return r.first == id; });
        // An image with no matching resource or with empty data is skipped, so the icon can hold
        // fewer images than the group lists.
        if (!ok || found == images.cend() || found->second.isEmpty())
            continue;
        image.data = found->second;
        icon.append(image);
    }
    return icon;
}

// PNG is recognised by its signature whatever the name, SVG only by its extension, and XPM by its
// extension or its opening comment. Any other bytes give no picture.
std::optional<IconResources::Format> pictureFormat(const QByteArray& data, const QString& fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (data.startsWith("\x89PNG\r\n\x1a\n"))
        return IconResources::Format::Png;
    if (suffix == QLatin1String("svg") || suffix == QLatin1String("svgz"))
        return IconResources::Format::Svg;
    if (suffix == QLatin1String("xpm") || data.startsWith("/* XPM */"))
        return IconResources::Format::Xpm;
    return std::nullopt;
}

// Returns an empty array for an empty path, anything that is not a regular file, a file that
// cannot be opened, or a file over MaxFileSize. The size is checked after opening and before
// reading.
QByteArray readWhole(const QString& nativePath)
{
    QFile file(nativePath);
    if (nativePath.isEmpty() || !QFileInfo(nativePath).isFile() || !file.open(QIODevice::ReadOnly) ||
        file.size() > MaxFileSize)
        return {};
    return file.readAll();
}

} // namespace

int IconResources::count(const QByteArray& data, const QString& fileName)
{
    if (data.isEmpty())
        return 0;
    // Anything starting with "MZ" is judged only as a program. If it is not a valid PE file, it
    // counts 0 and never falls back to the later tests.
    if (data.startsWith("MZ"))
        return programIconCount(data);
    if (const QList<IconImage> images = iconFileImages(data); !images.isEmpty())
        return static_cast<int>(images.size());
    return pictureFormat(data, fileName) ? 1 : 0;
}

std::optional<IconResources::Icon> IconResources::extract(const QByteArray& data, const QString& fileName,
                                                          int index)
{
    if (data.isEmpty() || index < 0)
        return std::nullopt;
    if (data.startsWith("MZ")) {
        const QList<IconImage> icon = programIcon(data, index);
        if (icon.isEmpty())
            return std::nullopt;
        // The icon file holds every readable image of the chosen group.
        return Icon{Format::Ico, iconFile(icon)};
    }
    if (const QList<IconImage> images = iconFileImages(data); !images.isEmpty()) {
        if (index >= images.size())
            return std::nullopt;
        // The chosen image becomes its own one-image file. Images from a cursor are written under
        // the icon type, with 1 plane and a bit count of 0.
        return Icon{Format::Ico, iconFile({images.at(index)})};
    }
    // A picture's bytes are returned unchanged, and only for index 0.
    if (const auto format = pictureFormat(data, fileName); format && index == 0)
        return Icon{*format, data};
    return std::nullopt;
}

int IconResources::count(const QString& nativePath)
{
    // The path also serves as the file name that gives a picture's kind by its extension.
    return count(readWhole(nativePath), nativePath);
}

std::optional<IconResources::Icon> IconResources::extract(const QString& nativePath, int index)
{
    return extract(readWhole(nativePath), nativePath, index);
}

} // namespace ksv
