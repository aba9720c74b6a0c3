/*
 * Checks entry names before they are used under a destination folder, and normalizes them.
 * components() splits on both '/' and '\' and keeps empty parts. The checks use those parts to
 * find "..", and relative() drops them to rebuild a '/'-separated path.
 */
#include "EntryPath.h"

#include <QList>

namespace ksv {

namespace {

bool isSeparator(QChar c)
{
    return c == u'/' || c == u'\\';
}

QList<QStringView> components(QStringView path)
{
    QList<QStringView> parts;
    qsizetype start = 0;
    // Running one past the end emits the final part; a trailing separator yields an empty last
    // part.
    for (qsizetype i = 0; i <= path.size(); ++i) {
        if (i == path.size() || isSeparator(path[i])) {
            parts.append(path.sliced(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

} // namespace

EntryPath::Refusal EntryPath::checkRelative(QStringView name, Kind kind)
{
    if (name.isEmpty())
        return Refusal::Empty;
    if (name.contains(QChar(0)))
        return Refusal::NulCharacter;
    if (isSeparator(name.front()))
        return Refusal::Absolute;
    // Catches drive-relative names such as "C:x" as well as "C:\x".
    if (name.size() >= 2 && name[1] == u':')
        return Refusal::Drive;
    const QList<QStringView> parts = components(name);
    for (const QStringView part : parts) {
        // Trimming means " .. " is refused as well.
        if (part.trimmed() == QLatin1String(".."))
            return Refusal::ParentFolder;
    }
    // Example: "a/b/" has an empty last part, so a file name is refused; the same text as a folder
    // passes.
    if (kind == Kind::File && (parts.last().isEmpty() || parts.last() == QLatin1String(".")))
        return Refusal::NoFileName;
    return Refusal::None;
}

EntryPath::Refusal EntryPath::checkDosAbsolute(QStringView name)
{
    // Only an ASCII letter counts as a drive letter.
    const bool dosAbsolute = name.size() >= 3 && name[0].isLetter() && name[0].unicode() < 128 &&
                             name[1] == u':' && isSeparator(name[2]);
    if (!dosAbsolute)
        return name.contains(QChar(0)) ? Refusal::NulCharacter : Refusal::NotDosAbsolute;
    // The rest after "C:\" must pass the relative-file rules.
    return checkRelative(name.sliced(3), Kind::File);
}

QString EntryPath::relative(QStringView name)
{
    QStringList kept;
    for (const QStringView part : components(name)) {
        // Example: "a//./b/" becomes "a/b".
        if (!part.isEmpty() && part != QLatin1String("."))
            kept.append(part.toString());
    }
    return kept.join(QLatin1Char('/'));
}

QString EntryPath::reason(Refusal refusal)
{
    switch (refusal) {
    case Refusal::None:
        return {};
    case Refusal::Empty:
        return QStringLiteral("empty name");
    case Refusal::NulCharacter:
        return QStringLiteral("NUL character in the name");
    case Refusal::Absolute:
        return QStringLiteral("absolute name");
    case Refusal::Drive:
        return QStringLiteral("name with a drive");
    case Refusal::ParentFolder:
        return QStringLiteral("\"..\" climbs out of the destination folder");
    case Refusal::NoFileName:
        return QStringLiteral("no file name at the end");
    case Refusal::NotDosAbsolute:
        return QStringLiteral("not a complete DOS path");
    }
    // Reached only for a value that is not one of the enumerators.
    return {};
}

} // namespace ksv
