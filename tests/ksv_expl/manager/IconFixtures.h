/*
 * Builds icon and cursor files, icon groups and small Windows programs with a resource section,
 * byte by byte, and reads the images back out of an icon file. put16 and put32 write little-endian
 * values into an already sized buffer, so each builder allocates its headers first and fills in
 * fields at fixed offsets. program lays out the whole resource tree before writing it, placing
 * directories, data entries and data at offsets computed in one pass. twoGroups gives a ready set:
 * three images of type 3, two groups of type 14 built by group that refer to them by id, and one
 * resource of type 24.
 */
#pragma once

// Icon files and minimal Windows programs with icon resources, built byte by byte, for the
// tests of the icon choice.

#include <QByteArray>
#include <QList>
#include <QtEndian>

#include <algorithm>
#include <utility>

namespace ksv::test {

inline void put16(QByteArray& b, qsizetype at, quint16 v)
{
    // Writes at position at without growing b; the caller must have made room for two bytes there.
    qToLittleEndian<quint16>(v, b.data() + at);
}
inline void put32(QByteArray& b, qsizetype at, quint32 v)
{
    qToLittleEndian<quint32>(v, b.data() + at);
}

struct Image
{
    int width;
    QByteArray data;
};

// The images of an icon file: (width, data) each.
inline QList<Image> icoImages(const QByteArray& ico)
{
    QList<Image> images;
    // The count is read from offset 4 and each 16-byte entry after the 6-byte header gives size at
    // +8 and offset at +12.
    const int count = qFromLittleEndian<quint16>(ico.constData() + 4);
    for (int i = 0; i < count; ++i) {
        const char* e = ico.constData() + 6 + 16 * i;
        const quint32 size = qFromLittleEndian<quint32>(e + 8);
        const quint32 offset = qFromLittleEndian<quint32>(e + 12);
        // The width byte reads back as written, so a width of 256 comes back as 0.
        images.append({static_cast<unsigned char>(e[0]), ico.mid(offset, size)});
    }
    return images;
}

// An icon (type 1) or cursor (type 2) file of the given images.
inline QByteArray iconFile(const QList<Image>& images, quint16 type = 1)
{
    // Room for the 6-byte header and one 16-byte entry per image; the image data is appended
    // behind.
    QByteArray b(6 + 16 * images.size(), '\0');
    put16(b, 2, type);
    put16(b, 4, static_cast<quint16>(images.size()));
    for (qsizetype i = 0; i < images.size(); ++i) {
        const qsizetype e = 6 + 16 * i;
        // Width and height share the value, truncated to one byte.
        b[e] = static_cast<char>(images[i].width);
        b[e + 1] = static_cast<char>(images[i].width);
        put16(b, e + 4, 1);
        put16(b, e + 6, 32);
        put32(b, e + 8, static_cast<quint32>(images[i].data.size()));
        // The offset is the buffer's size before appending, so images follow the entries in order:
        // with two images the first starts at 38, the second at 38 plus the first's size.
        put32(b, e + 12, static_cast<quint32>(b.size()));
        b += images[i].data;
    }
    return b;
}

struct Resource
{
    quint32 type;
    quint32 id;
    QByteArray data;
};

// A minimal Windows program (PE32 or PE32+) whose resource section holds the resources, each
// with one language, sorted by type and id as the format wants them.
inline QByteArray program(const QList<Resource>& resources, bool plus)
{
    QList<quint32> types;
    for (const Resource& r : resources)
        if (!types.contains(r.type))
            types.append(r.type);
    std::sort(types.begin(), types.end());
    // Layout of the section: root, one directory per type, one language directory per
    // resource, the data entries, then the data.
    const quint32 rootSize = 16 + 8 * static_cast<quint32>(types.size());
    QList<quint32> typeDir;
    quint32 at = rootSize;
    for (quint32 type : types) {
        typeDir.append(at);
        at += 16 +
              8 * static_cast<quint32>(std::count_if(resources.cbegin(), resources.cend(),
                                                     [type](const Resource& r) { return r.type == type; }));
    }
    QList<quint32> languageDir, dataEntry, dataAt;
    for (qsizetype i = 0; i < resources.size(); ++i) {
        languageDir.append(at);
        at += 16 + 8;
    }
    for (qsizetype i = 0; i < resources.size(); ++i) {
        dataEntry.append(at);
        at += 16;
    }
    for (const Resource& r : resources) {
        dataAt.append(at);
        // Each data block is padded to a multiple of four: 12 bytes stay 12, 13 become 16.
        at += static_cast<quint32>((r.data.size() + 3) & ~3);
    }
    constexpr quint32 Rva = 0x1000;
    QByteArray section(at, '\0');
    put16(section, 14, static_cast<quint16>(types.size()));
    for (qsizetype t = 0; t < types.size(); ++t) {
        put32(section, 16 + 8 * t, types[t]);
        // The high bit marks the offset as pointing to a subdirectory, not a data entry.
        put32(section, 16 + 8 * t + 4, 0x80000000u | typeDir[t]);
        QList<qsizetype> ofType;
        for (qsizetype i = 0; i < resources.size(); ++i)
            if (resources[i].type == types[t])
                ofType.append(i);
        std::sort(ofType.begin(), ofType.end(),
                  [&](qsizetype a, qsizetype b) { return resources[a].id < resources[b].id; });
        put16(section, typeDir[t] + 14, static_cast<quint16>(ofType.size()));
        for (qsizetype k = 0; k < ofType.size(); ++k) {
            const qsizetype i = ofType[k];
            put32(section, typeDir[t] + 16 + 8 * k, resources[i].id);
            put32(section, typeDir[t] + 16 + 8 * k + 4, 0x80000000u | languageDir[i]);
            put16(section, languageDir[i] + 14, 1);
            // Each resource gets one language entry with id 0x409, pointing to its data entry,
            // which holds the data's address (Rva plus offset) and size.
            put32(section, languageDir[i] + 16, 0x409);
            put32(section, languageDir[i] + 20, dataEntry[i]);
            put32(section, dataEntry[i], Rva + dataAt[i]);
            put32(section, dataEntry[i] + 4, static_cast<quint32>(resources[i].data.size()));
            section.replace(dataAt[i], resources[i].data.size(), resources[i].data);
        }
    }
    const quint16 optionalSize = plus ? 240 : 224;
    // Headers fill the first 0x200 bytes, and the section is appended right after, at the file
    // offset written at header + 20.
    QByteArray file(0x200, '\0');
    file[0] = 'M';
    file[1] = 'Z';
    put32(file, 0x3C, 0x40);
    file.replace(0x40, 4, QByteArray("PE\0\0", 4));
    const qsizetype coff = 0x44;
    // The machine and optional-header magic values are chosen by plus, as is the optional header's
    // size and where its 16 data directories begin.
    put16(file, coff, plus ? 0x8664 : 0x14C);
    put16(file, coff + 2, 1);
    put16(file, coff + 16, optionalSize);
    const qsizetype optional = coff + 20;
    put16(file, optional, plus ? 0x20B : 0x10B);
    put32(file, optional + (plus ? 108 : 92), 16);
    const qsizetype directories = optional + (plus ? 112 : 96);
    // The third data directory (the resource table) points at the section's Rva and size.
    put32(file, directories + 16, Rva);
    put32(file, directories + 20, static_cast<quint32>(section.size()));
    const qsizetype header = optional + optionalSize;
    file.replace(header, 5, ".rsrc");
    put32(file, header + 8, static_cast<quint32>(section.size()));
    put32(file, header + 12, Rva);
    put32(file, header + 16, static_cast<quint32>(section.size()));
    put32(file, header + 20, 0x200);
    return file + section;
}

// A group of icon images (GRPICONDIR), each given by width and the icon resource's id.
inline QByteArray group(const QList<std::pair<int, quint16>>& members)
{
    QByteArray b(6 + 14 * members.size(), '\0');
    put16(b, 2, 1);
    put16(b, 4, static_cast<quint16>(members.size()));
    for (qsizetype i = 0; i < members.size(); ++i) {
        const qsizetype e = 6 + 14 * i;
        b[e] = static_cast<char>(members[i].first);
        b[e + 1] = static_cast<char>(members[i].first);
        put16(b, e + 4, 1);
        put16(b, e + 6, 32);
        // A fixed 100 is written as each member's byte count, whatever the image's real size.
        put32(b, e + 8, 100);
        put16(b, e + 12, members[i].second);
    }
    return b;
}

inline QList<Resource> twoGroups()
{
    return {{3, 1, "image-one-16"},
            {3, 2, "image-two-32"},
            {3, 7, "image-seven-48"},
            {14, 5, group({{32, 2}})},
            {14, 2, group({{16, 1}, {48, 7}})},
            {24, 1, "manifest"}};
}

} // namespace ksv::test
