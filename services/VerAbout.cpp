/*
 * Reads version strings stored in an ELF executable. locate walks the section header table to find
 * the version section, read takes the length-checked block from it, and query walks the block's
 * key/value records. GetFileVersionString chains these calls: it queries the translation entry to
 * build the language part of the key, then queries the string filed under that language. A short
 * read, a foreign byte order or class, or a bad length gives nothing instead of an error, so
 * callers keep their previous value. locate and read each open the file on their own.
 */
#include "VerAbout.h"

#include <QFile>
#include <QSysInfo>

#include <elf.h>

#include <array>
#include <cstring>

namespace ksv {

namespace {

// infoName indexes this array by TInfo's integer value, so the order must follow the enum's. A new
// TInfo enumerator needs a name at the same position, or infoName returns an empty string for it.
constexpr std::array<const char*, 8> infoNames{"CompanyName",  "FileDescription", "FileVersion",
                                               "InternalName", "LegalCopyright",  "OriginalFilename",
                                               "ProductName",  "ProductVersion"};

const char sectionName[] = ".ksv_version";
const QByteArray blockMagic = QByteArrayLiteral("KSVVINFO");
// The 8-byte magic followed by a 4-byte little-endian total length; that length counts these 12
// bytes too.
constexpr qint64 headerSize = 12;            // magic + total length
constexpr qint64 largestBlock = 1024 * 1024; // a sane bound for a damaged file

// The unsigned number of width bytes stored little-endian at offset at (in range).
quint32 littleEndianAt(const QByteArray& bytes, qsizetype at, int width)
{
    // Walks from the highest byte down, so earlier bytes end up lower: bytes 34 12 with width 2
    // give 0x12, then 0x1234. Width must be at most 4 to fit, and the caller must keep at + width
    // inside bytes, since nothing is checked here.
    quint32 value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | static_cast<quint8>(bytes.at(at + i));
    return value;
}

bool readAt(QFile& file, qint64 offset, void* into, qint64 size)
{
    // The range is checked against the file size before seeking, so an offset or size taken from a
    // damaged header cannot reach past the end. Comparing size with file.size() - offset avoids
    // overflowing offset + size. A short read also yields false.
    if (offset < 0 || size < 0 || offset > file.size() || size > file.size() - offset)
        return false;
    return file.seek(offset) && file.read(static_cast<char*>(into), size) == size;
}

// Finds the section by name in an ELF file of one class (32 or 64 bits) in native byte order.
template <typename Ehdr, typename Shdr> std::optional<VersionInfo::Location> findSection(QFile& file)
{
    // The struct is filled raw, with no byte swapping; that is valid only because locate accepts
    // only files in the native byte order.
    Ehdr header;
    if (!readAt(file, 0, &header, sizeof header))
        return std::nullopt;
    // Rejects a missing table, entries of a size other than Shdr (every field would be misread),
    // and a string-table index outside the table.
    if (header.e_shoff == 0 || header.e_shnum == 0 || header.e_shentsize != sizeof(Shdr) ||
        header.e_shstrndx == SHN_UNDEF || header.e_shstrndx >= header.e_shnum)
        return std::nullopt;
    // Each entry sits at e_shoff + index * sizeof(Shdr). This is computed in qint64, so 32-bit
    // fields of Elf32 cannot overflow the product.
    const auto sectionHeader = [&](quint32 index, Shdr& out) {
        return readAt(file, qint64(header.e_shoff) + qint64(index) * qint64(sizeof(Shdr)), &out, sizeof out);
    };
    Shdr names;
    if (!sectionHeader(header.e_shstrndx, names) || names.sh_type != SHT_STRTAB)
        return std::nullopt;
    for (quint32 i = 0; i < header.e_shnum; ++i) {
        Shdr section;
        if (!sectionHeader(i, section))
            return std::nullopt;
        // Only PROGBITS sections qualify, and a name offset outside the string table skips the
        // section rather than failing the search.
        if (section.sh_type != SHT_PROGBITS || section.sh_name >= names.sh_size)
            continue;
        // The buffer holds the name plus its terminating zero: 13 bytes for ".ksv_version". A
        // longer name such as ".ksv_versions" therefore differs at the last byte and does not
        // match.
        char name[sizeof sectionName] = {};
        // Reads fewer bytes when the string table ends before 13 bytes are left. Such a truncated
        // name fails the available == sizeof name test below.
        const qint64 available = std::min<qint64>(sizeof name, qint64(names.sh_size - section.sh_name));
        if (!readAt(file, qint64(names.sh_offset) + section.sh_name, name, available))
            continue;
        if (available == qint64(sizeof name) && std::memcmp(name, sectionName, sizeof name) == 0)
            return VersionInfo::Location{qint64(section.sh_offset), qint64(section.sh_size)};
    }
    return std::nullopt;
}

} // namespace

QString infoName(TInfo key)
{
    const auto index = static_cast<std::size_t>(key);
    // A key outside the table yields an empty name instead of reading past the array.
    return index < infoNames.size() ? QString::fromLatin1(infoNames[index]) : QString();
}

namespace VersionInfo {

std::optional<Location> locate(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The identification bytes are read first, to pick the class and byte order before any header
    // struct is interpreted.
    unsigned char ident[EI_NIDENT] = {};
    if (!readAt(file, 0, ident, sizeof ident) || std::memcmp(ident, ELFMAG, SELFMAG) != 0)
        return std::nullopt;
    const unsigned char nativeData =
        QSysInfo::ByteOrder == QSysInfo::LittleEndian ? ELFDATA2LSB : ELFDATA2MSB;
    if (ident[EI_DATA] != nativeData)
        return std::nullopt;
    if (ident[EI_CLASS] == ELFCLASS64)
        return findSection<Elf64_Ehdr, Elf64_Shdr>(file);
    if (ident[EI_CLASS] == ELFCLASS32)
        return findSection<Elf32_Ehdr, Elf32_Shdr>(file);
    return std::nullopt;
}

// The section is located first, then the file is reopened. For example, a 64-byte section whose
// length field says 40 returns the first 40 bytes and drops 24 bytes of padding; a length of 100
// returns nothing.
std::optional<QByteArray> read(const QString& path)
{
    const auto where = locate(path);
    if (!where || where->size < headerSize)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray header(headerSize, '\0');
    if (!readAt(file, where->offset, header.data(), headerSize) || !header.startsWith(blockMagic))
        return std::nullopt;
    // The magic is 8 bytes long, so the length occupies bytes 8 to 11, completing the 12-byte
    // header.
    const qint64 length = littleEndianAt(header, blockMagic.size(), 4);
    // The section may carry padding after the block, never less than the block.
    if (length < headerSize || length > where->size || length > largestBlock)
        return std::nullopt;
    QByteArray block(length, '\0');
    if (!readAt(file, where->offset, block.data(), length))
        return std::nullopt;
    return block;
}

// Records start at offset 12, each made of a 2-byte key length, a 2-byte value length, the key and
// the value; the first key that matches wins. Example: a 24-byte key "\VarFileInfo\Translation"
// with a 4-byte value has its lengths at 12 and 14, its key at 16..39 and its value at 40..43, and
// the next record starts at 44.
std::optional<QByteArray> query(const QByteArray& block, const QString& subBlock)
{
    if (block.size() < headerSize || !block.startsWith(blockMagic))
        return std::nullopt;
    qint64 at = headerSize;
    // Fewer than 4 trailing bytes cannot hold a record header, so the loop ends there with nothing
    // found.
    while (at + 4 <= block.size()) {
        const qint64 keyLength = littleEndianAt(block, at, 2);
        const qint64 valueLength = littleEndianAt(block, at + 2, 2);
        at += 4;
        // Comparing against the bytes left, instead of computing at + length, keeps the sum small:
        // each length is at most 65535.
        if (keyLength + valueLength > block.size() - at)
            return std::nullopt; // a record running past the block: the rest cannot be trusted
        const QByteArray key = block.mid(at, keyLength);
        // Keys are decoded as UTF-8 and compared ignoring case, so "\stringfileinfo\..." finds
        // "\StringFileInfo\...".
        if (QString::fromUtf8(key).compare(subBlock, Qt::CaseInsensitive) == 0)
            return block.mid(at + keyLength, valueLength);
        at += keyLength + valueLength;
    }
    return std::nullopt;
}

} // namespace VersionInfo

void GetFileVersionString(const QString& path, TInfo key, QString& value)
{
    const auto block = VersionInfo::read(path);
    if (!block)
        return;
    // The strings are filed under the first translation: language, then code page, as four
    // upper-case hexadecimal digits each. Without translation table the language part stays
    // empty, and no string is found under it.
    QString language;
    const auto translation = VersionInfo::query(*block, QStringLiteral("\\VarFileInfo\\Translation"));
    if (translation && translation->size() >= 4) {
        // The low 16 bits hold the language and the high 16 bits the code page. The bytes 09 04 B0
        // 04 read as 0x04B00409 and give "0409" + "04B0", that is "040904B0".
        const quint32 entry = littleEndianAt(*translation, 0, 4);
        language = QStringLiteral("%1%2")
                       .arg(entry & 0xFFFFu, 4, 16, QLatin1Char('0'))
                       .arg(entry >> 16, 4, 16, QLatin1Char('0'))
                       .toUpper();
    }
    const auto text = VersionInfo::query(*block, QStringLiteral("\\StringFileInfo\\") + language +
                                                     QLatin1Char('\\') + infoName(key));
    if (!text)
        return;
    // The value is cut at its first zero byte, which drops a terminator or padding; a value with
    // no zero byte is taken whole.
    const qsizetype end = text->indexOf('\0');
    const QString found = QString::fromUtf8(end < 0 ? *text : text->left(end));
    if (!found.isEmpty())
        value = found;
}

void GetVersionString(TInfo key, QString& value)
{
    // The running program's own file; the link stays valid even when the file was replaced
    // since the start.
    GetFileVersionString(QStringLiteral("/proc/self/exe"), key, value);
}

} // namespace ksv
