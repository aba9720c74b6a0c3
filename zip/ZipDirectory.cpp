/*
 * Parses a ZIP file's end record, its optional ZIP64 locator and ZIP64 end record, and the central
 * directory straight from a QFile, without libzip. read() finds the end record in the file's last
 * bytes and follows the ZIP64 locator when one sits before it. It then loads the directory bytes
 * and derives delta, the shift between stored and actual offsets that comes from data put in front
 * of the archive. Walker steps through those bytes one record at a time and folds ZIP64 extra
 * values into each Record; read() walks it once to find where the first local header starts.
 * localHeaderMismatch() then uses a Layout and a Record to compare a local header with its
 * directory record, and every field is read little-endian within the bounds of its buffer.
 */
#include "ZipDirectory.h"

#include "ZipTexts.h"

#include <QFile>

#include <algorithm>
#include <cstring>

namespace ksv {

namespace {

// These are the fixed sizes of the format's records, without their variable names, extras and
// comments. MaxComment is the longest comment a 16-bit length allows, so an end record always lies
// within the last EndRecordSize + MaxComment bytes.
constexpr qint64 EndRecordSize = 22;
constexpr qint64 MaxComment = 0xFFFF;
constexpr qint64 LocatorSize = 20;
constexpr qint64 Zip64RecordSize = 56;
constexpr qint64 LocalHeaderSize = 30;
// A 32-bit size or offset equal to Overflow32 means the real value is in the ZIP64 extra field.
// DataDescriptorFlag is bit 3 of the general-purpose flags.
constexpr quint32 Overflow32 = 0xFFFFFFFFu;
constexpr quint16 DataDescriptorFlag = 1u << 3;

// Little-endian reads. Each byte goes through unsigned char so that a byte above 0x7F is not
// sign-extended, and get32 and get64 are built from get16 the same way. The caller must make sure
// enough bytes follow p.
quint16 get16(const char* p)
{
    return static_cast<quint16>(static_cast<unsigned char>(p[0]) | (static_cast<unsigned char>(p[1]) << 8));
}
quint32 get32(const char* p)
{
    return static_cast<quint32>(get16(p)) | (static_cast<quint32>(get16(p + 2)) << 16);
}
quint64 get64(const char* p)
{
    return static_cast<quint64>(get32(p)) | (static_cast<quint64>(get32(p + 4)) << 32);
}

// True when the four bytes at 'at' are 'P', 'K', a, b. A negative position, or one that leaves
// fewer than four bytes, just gives false, so callers can test any candidate position.
bool hasSignature(const QByteArray& bytes, qint64 at, char a, char b)
{
    return at >= 0 && at + 4 <= bytes.size() && bytes[at] == 'P' && bytes[at + 1] == 'K' &&
           bytes[at + 2] == a && bytes[at + 3] == b;
}

// Every structural failure becomes BadArchive, with the reason alone as its message.
Status damaged(const QString& why)
{
    return Status::failure(ZipCode::BadArchive, why);
}

// Finds the ZIP64 extra field (id 1) in extra[begin, end) and reads from it, in the order the
// format stores them, the values whose 32-bit fields overflowed. Fields are never read past end.
struct Zip64Values
{
    // Up to three destinations, filled in the order need() was called. readZip64 assigns the
    // values by position, so callers must call need() in the format's order: size, compressed
    // size, local offset.
    quint64* values[3] = {nullptr, nullptr, nullptr};
    qint64* positions[3] = {nullptr, nullptr, nullptr};
    int count = 0;
    // When position is given, it receives the buffer offset at which that value was found.
    void need(quint64* value, qint64* position = nullptr)
    {
        values[count] = value;
        positions[count] = position;
        ++count;
    }
};

// Walks the id/length field headers starting at begin. A field whose length runs past end makes
// the whole read fail, and so does a ZIP64 field shorter than 8 bytes per wanted value. It returns
// false when there is no ZIP64 field. Example: when size and offset are wanted, the field must
// hold at least 16 bytes; size comes from its first 8 and the offset from the next 8.
bool readZip64(const char* d, qint64 begin, qint64 end, Zip64Values& wanted)
{
    qint64 e = begin;
    while (end - e >= 4) {
        const quint16 id = get16(d + e);
        const qint64 dataStart = e + 4;
        const qint64 dataEnd = dataStart + get16(d + e + 2);
        if (dataEnd > end)
            return false; // a field that claims more than the extra data holds
        if (id == 0x0001) {
            qint64 f = dataStart;
            for (int i = 0; i < wanted.count; ++i) {
                if (dataEnd - f < 8)
                    return false;
                *wanted.values[i] = get64(d + f);
                if (wanted.positions[i])
                    *wanted.positions[i] = f;
                f += 8;
            }
            return true;
        }
        // Skips to the next field header; fields with any other id are ignored.
        e = dataEnd;
    }
    return false;
}

} // namespace

bool ZipDirectory::Walker::fail(const QString& why)
{
    m_error = why;
    return false;
}

// Reads the record at m_pos into r and moves past it. Once an error is set, later calls return
// false at once, so a loop stops at the first damaged record and error() says why.
bool ZipDirectory::Walker::next(Record& r)
{
    const qint64 size = m_directory.size();
    if (!m_error.isEmpty() || m_pos >= size)
        return false;
    // 46 bytes is the fixed part of a central directory record. The variable lengths are read only
    // after this check.
    if (size - m_pos < 46)
        return fail(QStringLiteral("short directory entry"));
    if (!hasSignature(m_directory, m_pos, 1, 2))
        return fail(QStringLiteral("bad directory entry"));
    const char* d = m_directory.constData();
    const char* p = d + m_pos;
    const qint64 nameLength = get16(p + 28);
    const qint64 extraLength = get16(p + 30);
    const qint64 commentLength = get16(p + 32);
    // length is computed in qint64 from three 16-bit fields, so it is at most 46 + 3 * 65535 and
    // cannot overflow. Checking it against the bytes left keeps the name, extra and comment reads
    // inside the buffer.
    const qint64 length = 46 + nameLength + extraLength + commentLength;
    if (length > size - m_pos)
        return fail(QStringLiteral("directory entry longer than the directory"));
    // Reset so that fields such as paddingIsZero start from their defaults for every record.
    r = Record();
    r.position = m_pos;
    r.flags = get16(p + 8);
    r.method = get16(p + 10);
    r.dosTime = get32(p + 12);
    r.crc = get32(p + 16);
    r.compressedSize = get32(p + 20);
    r.size = get32(p + 24);
    r.localOffset = get32(p + 42);
    // Recorded so that a caller that moves every offset can rewrite this field in place. readZip64
    // moves it to the ZIP64 field when the offset is stored there.
    r.localOffsetField = m_pos + 42;
    r.localOffsetWidth = 4;
    r.name = QByteArray(p + 46, static_cast<qsizetype>(nameLength));
    r.extraLength = extraLength;
    r.commentLength = commentLength;
    {
        const qint64 extraStart = m_pos + 46 + nameLength;
        const qint64 extraEnd = extraStart + extraLength;
        // Steps over whole extra fields; whatever is left before extraEnd belongs to no whole
        // field and counts as padding. Example: extraLength 10 holding one field of 4 + 4 bytes
        // leaves 2 bytes of padding.
        qint64 e = extraStart;
        while (extraEnd - e >= 4 && e + 4 + get16(d + e + 2) <= extraEnd)
            e += 4 + get16(d + e + 2);
        r.extraPadding = extraEnd - e;
        for (qint64 i = e; i < extraEnd; ++i)
            r.paddingIsZero = r.paddingIsZero && d[i] == 0;
    }
    // Only the 32-bit fields that hold the overflow marker are taken from the ZIP64 field, and in
    // the format's order: size, compressed size, local offset.
    Zip64Values wanted;
    if (r.size == Overflow32)
        wanted.need(&r.size);
    if (r.compressedSize == Overflow32)
        wanted.need(&r.compressedSize);
    if (r.localOffset == Overflow32)
        wanted.need(&r.localOffset, &r.localOffsetField);
    if (wanted.count > 0) {
        const qint64 extraStart = m_pos + 46 + nameLength;
        if (!readZip64(d, extraStart, extraStart + extraLength, wanted))
            return fail(QStringLiteral("bad ZIP64 extra field"));
        // readZip64 moves localOffsetField only when the offset came from the ZIP64 field, which
        // is how the 8-byte width is detected.
        if (r.localOffsetField != m_pos + 42)
            r.localOffsetWidth = 8;
    }
    m_pos += length;
    return true;
}

// Reads the end records, then the directory, then walks the directory once. Any inconsistency
// gives a BadArchive failure, never a partial layout.
Result<ZipDirectory::Layout> ZipDirectory::read(QFile& file)
{
    Layout layout;
    layout.fileSize = file.size();
    // A file shorter than EndRecordSize leaves tail below it and fails at once.
    const qint64 tail = std::min<qint64>(layout.fileSize, EndRecordSize + MaxComment);
    if (tail < EndRecordSize || !file.seek(layout.fileSize - tail))
        return damaged(QStringLiteral("no end record"));
    const QByteArray end = file.read(tail);
    if (end.size() != tail)
        return damaged(QStringLiteral("no end record"));
    // The last end record whose comment reaches the end of the file; else the last one at all.
    qint64 found = -1;
    // Scans backwards from the last position where an end record can start. A comment that happens
    // to contain the signature is passed over whenever the real record's comment length reaches
    // exactly to the end of the file. The fallback keeps the first signature seen, which is the
    // one nearest the end.
    for (qint64 i = end.size() - EndRecordSize; i >= 0; --i) {
        if (!hasSignature(end, i, 5, 6))
            continue;
        if (i + EndRecordSize + get16(end.constData() + i + 20) == end.size()) {
            found = i;
            break;
        }
        if (found < 0)
            found = i;
    }
    if (found < 0)
        return damaged(QStringLiteral("no end record"));
    // found is relative to the tail buffer, which starts at fileSize - tail.
    layout.eocd = layout.fileSize - tail + found;
    const char* endRecord = end.constData() + found;
    // These 16- and 32-bit values stand unless a ZIP64 end record replaces them below.
    layout.entryCount = get16(endRecord + 10);
    layout.cdSize = get32(endRecord + 12);
    layout.cdStored = get32(endRecord + 16);
    qint64 recordStart = layout.eocd;

    // A ZIP64 locator sits just before the end record, the ZIP64 end record before the locator.
    if (layout.eocd >= LocatorSize && file.seek(layout.eocd - LocatorSize)) {
        const QByteArray locator = file.read(LocatorSize);
        if (locator.size() == LocatorSize && hasSignature(locator, 0, 6, 7)) {
            layout.locator = layout.eocd - LocatorSize;
            // Without extensible data the record is right before the locator; with it, the
            // locator's offset (moved like every other offset) says where it is.
            qint64 record = layout.locator - Zip64RecordSize;
            QByteArray rec;
            if (record >= 0 && file.seek(record))
                rec = file.read(Zip64RecordSize);
            if (!(rec.size() == Zip64RecordSize && hasSignature(rec, 0, 6, 6))) {
                const quint64 stored = get64(locator.constData() + 8);
                // The stored offset must lie before the locator. Because locator is a non-negative
                // qint64, this also rejects offsets too large for qint64.
                if (stored > static_cast<quint64>(layout.locator))
                    return damaged(QStringLiteral("bad ZIP64 end record"));
                record = static_cast<qint64>(stored);
                rec = file.seek(record) ? file.read(Zip64RecordSize) : QByteArray();
                // The record must also end before the locator, so its 56 bytes cannot overlap it.
                if (record + Zip64RecordSize > layout.locator || rec.size() != Zip64RecordSize ||
                    !hasSignature(rec, 0, 6, 6))
                    return damaged(QStringLiteral("bad ZIP64 end record"));
            }
            layout.eocd64 = record;
            const quint64 count = get64(rec.constData() + 32);
            const quint64 size = get64(rec.constData() + 40);
            const quint64 stored = get64(rec.constData() + 48);
            // The directory size must fit before the record, and the offset and entry count must
            // fit within the file size. This bounds the later reads and the qint64 casts.
            if (size > static_cast<quint64>(record) || stored > static_cast<quint64>(layout.fileSize) ||
                count > static_cast<quint64>(layout.fileSize))
                return damaged(QStringLiteral("bad ZIP64 end record"));
            // The end record's own fields, where they are not the ZIP64 markers, must agree.
            if ((get16(endRecord + 10) != 0xFFFF && get16(endRecord + 10) != count) ||
                (get32(endRecord + 12) != Overflow32 && get32(endRecord + 12) != size) ||
                (get32(endRecord + 16) != Overflow32 && get32(endRecord + 16) != stored))
                return damaged(QStringLiteral("the end records disagree"));
            layout.entryCount = static_cast<qint64>(count);
            layout.cdSize = static_cast<qint64>(size);
            layout.cdStored = static_cast<qint64>(stored);
            // The directory then ends where the ZIP64 end record begins, not at the plain end
            // record.
            recordStart = record;
        }
    }
    // The directory is taken to end right where the end records begin, so its actual position
    // follows from its size alone, and comparing that with the stored offset gives delta. Example:
    // a directory of 2000 bytes ending at 15000 but stored at 5000 gives cdActual 13000 and delta
    // 8000.
    layout.cdActual = recordStart - layout.cdSize;
    if (layout.cdActual < 0 || !file.seek(layout.cdActual))
        return damaged(QStringLiteral("bad central directory"));
    layout.delta = layout.cdActual - layout.cdStored;
    // cdSize is at most recordStart, so the read stays within the file.
    layout.directory = file.read(layout.cdSize);
    if (layout.directory.size() != layout.cdSize)
        return damaged(QStringLiteral("short central directory"));

    // The first local header is where the ZIP data begins.
    qint64 first = layout.cdActual;
    Walker walker(layout.directory);
    Record record;
    // The walk validates every record and at the same time finds the smallest actual local header
    // position.
    while (walker.next(record)) {
        // The offset is clamped to the file size before delta is added, so a huge stored offset
        // cannot overflow the sum.
        const qint64 actual =
            static_cast<qint64>(std::min<quint64>(record.localOffset, layout.fileSize)) + layout.delta;
        first = std::min(first, actual);
    }
    if (!walker.error().isEmpty())
        return damaged(walker.error());
    // A result below 0, from an offset smaller than -delta, is clamped to 0. An empty directory
    // leaves zipStart at the directory itself.
    layout.zipStart = std::max<qint64>(0, first);
    return layout;
}

// Returns the first difference found, checked in this order: position, signature, name, method,
// then CRC and sizes.
QString ZipDirectory::localHeaderMismatch(QFile& file, const Layout& layout, const Record& record)
{
    // Checked before the cast to qint64, so an offset above the file size can never wrap negative.
    if (record.localOffset > static_cast<quint64>(layout.fileSize))
        return QStringLiteral("local header outside the file");
    const qint64 at = static_cast<qint64>(record.localOffset) + layout.delta;
    if (at < 0 || at + LocalHeaderSize > layout.fileSize || !file.seek(at))
        return QStringLiteral("local header outside the file");
    const QByteArray header = file.read(LocalHeaderSize);
    if (header.size() != LocalHeaderSize || !hasSignature(header, 0, 3, 4))
        return QStringLiteral("bad local header signature");
    const char* h = header.constData();
    const quint16 flags = get16(h + 6);
    const quint16 method = get16(h + 8);
    quint32 crc = get32(h + 14);
    quint64 compressedSize = get32(h + 18);
    quint64 size = get32(h + 22);
    const qint64 nameLength = get16(h + 26);
    const qint64 extraLength = get16(h + 28);
    // This read continues right after the 30-byte header and returns the name followed by the
    // extra data.
    const QByteArray rest = file.read(nameLength + extraLength);
    if (rest.size() != nameLength + extraLength)
        return QStringLiteral("local header outside the file");
    // A local header without a name is read with the directory's name, as other readers do.
    if (nameLength != 0 && rest.left(nameLength) != record.name)
        return QStringLiteral("local and central names differ");
    if (method != record.method)
        return QStringLiteral("local and central compression methods differ");
    // With a data descriptor the local header may hold zeros for the CRC and the sizes.
    if ((flags & DataDescriptorFlag) == 0) {
        // Only an overflowing 32-bit size sends the reader to the ZIP64 field, and both sizes are
        // then taken from it.
        if (size == Overflow32 || compressedSize == Overflow32) {
            // A local ZIP64 field holds both sizes when either overflows.
            Zip64Values wanted;
            wanted.need(&size);
            wanted.need(&compressedSize);
            if (!readZip64(rest.constData(), nameLength, nameLength + extraLength, wanted))
                return QStringLiteral("bad local ZIP64 extra field");
        }
        if (crc != record.crc)
            return QStringLiteral("local and central CRC differ");
        if (size != record.size || compressedSize != record.compressedSize)
            return QStringLiteral("local and central sizes differ");
    }
    return {};
}

} // namespace ksv
