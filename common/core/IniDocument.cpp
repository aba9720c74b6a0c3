/*
 * Holds an INI file as a list of parsed lines, each with its text, kind, trimmed name and value,
 * and its original bytes while untouched. fromBytes strips a BOM, picks one line end, then splits,
 * decodes and classifies each line through parseLine; toBytes writes the lines back. Reads and
 * single-key edits go through findSection and sectionEnd, so they act on the first section of a
 * name, matched without regard to case. Edits check names before changing the list and mark the
 * lines they rewrite, and only those lines lose their stored bytes.
 */
#include "IniDocument.h"

#include "TextEncoding.h"

#include <QFile>

namespace ksv {

namespace {

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool hasLineBreak(const QString& s)
{
    return s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n'));
}

} // namespace

// A header needs "[" first and a "]" after it; text past the "]" is ignored, so "[main] ; x" names
// "main". Until the first header insideSection is false, so "x=1" above every header stays Other.
IniDocument::Line IniDocument::parseLine(const QString& text, bool insideSection)
{
    Line line;
    line.text = text;
    const QString trimmed = text.trimmed();
    if (trimmed.startsWith(QLatin1Char('['))) {
        const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
        if (close > 0) {
            line.kind = Kind::Section;
            line.name = trimmed.mid(1, close - 1).trimmed();
            return line;
        }
    }
    if (!insideSection || trimmed.startsWith(QLatin1Char(';')))
        return line;
    // Split at the first "=": "a = b=c" gives key "a" and value "b=c".
    const qsizetype eq = trimmed.indexOf(QLatin1Char('='));
    if (eq < 0)
        return line;
    line.kind = Kind::Key;
    line.name = trimmed.left(eq).trimmed();
    line.value = trimmed.mid(eq + 1).trimmed();
    return line;
}

IniDocument IniDocument::fromBytes(const QByteArray& bytes)
{
    IniDocument doc;
    static const QByteArray bom("\xEF\xBB\xBF", 3);
    doc.m_bom = bytes.startsWith(bom);
    const QByteArray body = doc.m_bom ? bytes.mid(bom.size()) : bytes;
    // Any CRLF in the body makes the file CrLf even if some lines end in a bare LF; a body with no
    // line end gets CrLf for lines added later.
    if (body.contains("\r\n"))
        doc.m_lineEnd = LineEnd::CrLf;
    else if (body.contains('\n'))
        doc.m_lineEnd = LineEnd::Lf;
    else if (body.contains('\r'))
        doc.m_lineEnd = LineEnd::Cr;
    else
        doc.m_lineEnd = LineEnd::CrLf;

    // CrLf and Lf files split at LF, leaving a CR on CRLF lines for the loop to drop; a trailing
    // line end yields a last empty element, removed next.
    QList<QByteArray> lines = body.split(doc.m_lineEnd == LineEnd::Cr ? '\r' : '\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the file's final line end
    bool inside = false;
    for (QByteArray& raw : lines) {
        // Each line is written back with the one chosen line end, whatever it ended with here.
        if (doc.m_lineEnd != LineEnd::Cr && raw.endsWith('\r'))
            raw.chop(1);
        const QString text =
            TextEncoding::isValidUtf8(raw) ? QString::fromUtf8(raw) : TextEncoding::decodeWindows1252(raw);
        Line parsed = parseLine(text, inside);
        parsed.original = raw;
        parsed.unchanged = true;
        if (parsed.kind == Kind::Section)
            inside = true;
        doc.m_lines.append(std::move(parsed));
    }
    return doc;
}

IniDocument IniDocument::fromFile(const QString& nativePath)
{
    QFile file(nativePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return fromBytes(file.readAll());
}

QByteArray IniDocument::toBytes() const
{
    // Every line, the last included, gets the line end, so written text always ends with one; an
    // empty document gives no bytes beyond the BOM, if any.
    const QByteArray eol = m_lineEnd == LineEnd::CrLf ? QByteArray("\r\n")
                           : m_lineEnd == LineEnd::Lf ? QByteArray("\n")
                                                      : QByteArray("\r");
    QByteArray out;
    if (m_bom)
        out = QByteArray("\xEF\xBB\xBF", 3);
    for (const Line& l : m_lines) {
        out += l.unchanged ? l.original : l.text.toUtf8();
        out += eol;
    }
    return out;
}

qsizetype IniDocument::findSection(const QString& section) const
{
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].kind == Kind::Section && sameName(m_lines[i].name, section))
            return i;
    }
    return -1;
}

// Comments and blank lines up to the next header of any name count as part of this section.
qsizetype IniDocument::sectionEnd(qsizetype header) const
{
    qsizetype i = header + 1;
    while (i < m_lines.size() && m_lines[i].kind != Kind::Section)
        ++i;
    return i;
}

// Only the first section of that name is searched; a key in a later copy of that section is never
// found.
qsizetype IniDocument::findKey(const QString& section, const QString& key) const
{
    const qsizetype header = findSection(section);
    if (header < 0)
        return -1;
    const qsizetype end = sectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        if (m_lines[i].kind == Kind::Key && sameName(m_lines[i].name, key))
            return i;
    }
    return -1;
}

bool IniDocument::hasKey(const QString& section, const QString& key) const
{
    return findKey(section, key) >= 0;
}

bool IniDocument::hasSection(const QString& section) const
{
    return findSection(section) >= 0;
}

bool IniDocument::value(const QString& section, const QString& key, QString* out) const
{
    const qsizetype i = findKey(section, key);
    if (i < 0)
        return false;
    if (out)
        *out = m_lines[i].value;
    return true;
}

QString IniDocument::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    QString v;
    return value(section, key, &v) ? v : defaultValue;
}

// Only a sign and digits reach toInt: " -7 " gives -7, while "", "+", "1.5" and "4 2" are refused.
bool IniDocument::parseInteger(const QString& text, int* out)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    qsizetype i = 0;
    if (t[0] == QLatin1Char('+') || t[0] == QLatin1Char('-'))
        i = 1;
    if (i == t.size())
        return false;
    for (qsizetype j = i; j < t.size(); ++j) {
        if (t[j] < QLatin1Char('0') || t[j] > QLatin1Char('9'))
            return false;
    }
    bool ok = false;
    const int v = t.toInt(&ok, 10);
    if (!ok)
        return false; // out of range
    if (out)
        *out = v;
    return true;
}

int IniDocument::readInteger(const QString& section, const QString& key, int defaultValue) const
{
    QString v;
    int n = 0;
    if (value(section, key, &v) && parseInteger(v, &n))
        return n;
    return defaultValue;
}

// Any integer but zero is true; "true" or "yes" are not integers and give the default.
bool IniDocument::readBool(const QString& section, const QString& key, bool defaultValue) const
{
    QString v;
    int n = 0;
    if (value(section, key, &v) && parseInteger(v, &n))
        return n != 0;
    return defaultValue;
}

// A name repeated in any case is listed once, spelled as at its first occurrence.
QStringList IniDocument::sections() const
{
    QStringList out;
    for (const Line& l : m_lines) {
        if (l.kind == Kind::Section) {
            bool seen = false;
            for (const QString& s : out)
                seen = seen || sameName(s, l.name);
            if (!seen)
                out.append(l.name);
        }
    }
    return out;
}

QStringList IniDocument::keys(const QString& section) const
{
    QStringList out;
    for (const auto& [k, v] : sectionLines(section))
        out.append(k);
    return out;
}

QList<QPair<QString, QString>> IniDocument::sectionLines(const QString& section) const
{
    QList<QPair<QString, QString>> out;
    const qsizetype header = findSection(section);
    if (header < 0)
        return out;
    const qsizetype end = sectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        if (m_lines[i].kind == Kind::Key)
            out.append({m_lines[i].name, m_lines[i].value});
    }
    return out;
}

// The whole key line, trimmed, not its parsed parts: "  a = 1 " gives "a = 1".
QStringList IniDocument::rawSectionLines(const QString& section) const
{
    QStringList out;
    const qsizetype header = findSection(section);
    if (header < 0)
        return out;
    const qsizetype end = sectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        if (m_lines[i].kind == Kind::Key)
            out.append(m_lines[i].text.trimmed());
    }
    return out;
}

namespace {

bool badSectionName(const QString& s)
{
    return s.isEmpty() || hasLineBreak(s) || s.contains(QLatin1Char(']'));
}

// A key starting with ";" or "[" would read back as a comment or a header, and "=" would move the
// split point.
bool badKeyName(const QString& k)
{
    return k.isEmpty() || hasLineBreak(k) || k.contains(QLatin1Char('=')) || k.startsWith(QLatin1Char(';')) ||
           k.startsWith(QLatin1Char('['));
}

// A value on one line, without surrounding blanks.
QString flatValue(const QString& value)
{
    QString v = value;
    // CRLF is replaced first, so "a\r\nb" becomes "a b" with one blank, not two.
    v.replace(QLatin1String("\r\n"), QLatin1String(" "));
    v.replace(QLatin1Char('\r'), QLatin1Char(' '));
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return v.trimmed();
}

} // namespace

bool IniDocument::setValue(const QString& section, const QString& key, const QString& value)
{
    const QString s = section.trimmed();
    const QString k = key.trimmed();
    if (badSectionName(s) || badKeyName(k))
        return false;
    const QString v = flatValue(value);

    const qsizetype existing = findKey(s, k);
    if (existing >= 0) {
        Line& l = m_lines[existing];
        if (l.value == v)
            return true; // the line keeps its bytes
        // The line is rebuilt from the stored key spelling, dropping blanks around "=", and
        // unchanged is cleared so toBytes writes it in UTF-8.
        l.text = l.name + QLatin1Char('=') + v;
        l.value = v;
        l.unchanged = false;
        return true;
    }
    Line line;
    line.kind = Kind::Key;
    line.name = k;
    line.value = v;
    line.text = k + QLatin1Char('=') + v;

    const qsizetype header = findSection(s);
    // A missing section is appended at the end, header and key together.
    if (header < 0) {
        Line head;
        head.kind = Kind::Section;
        head.name = s;
        head.text = QLatin1Char('[') + s + QLatin1Char(']');
        m_lines.append(head);
        m_lines.append(line);
        return true;
    }
    // After the last non-blank line of the section, so blank separators stay before the next one.
    qsizetype pos = sectionEnd(header);
    while (pos > header + 1 && m_lines[pos - 1].text.trimmed().isEmpty())
        --pos;
    m_lines.insert(pos, line);
    return true;
}

bool IniDocument::removeKey(const QString& section, const QString& key)
{
    // Only the first section of that name is searched; every copy of the key there goes, while
    // later sections of that name keep theirs.
    const qsizetype header = findSection(section);
    if (header < 0)
        return false;
    bool removed = false;
    qsizetype end = sectionEnd(header);
    for (qsizetype i = header + 1; i < end;) {
        if (m_lines[i].kind == Kind::Key && sameName(m_lines[i].name, key)) {
            m_lines.removeAt(i);
            // The next line has moved into i, and end follows the shifted header.
            --end;
            removed = true;
        } else {
            ++i;
        }
    }
    return removed;
}

bool IniDocument::removeSection(const QString& section)
{
    bool removed = false;
    // Searched again from the start after each removal, as indices shift; comments inside the
    // section go with it.
    for (qsizetype header = findSection(section); header >= 0; header = findSection(section)) {
        m_lines.remove(header, sectionEnd(header) - header);
        removed = true;
    }
    return removed;
}

bool IniDocument::replaceSection(const QString& section, const QList<QPair<QString, QString>>& lines)
{
    const QString s = section.trimmed();
    if (badSectionName(s))
        return false;
    if (lines.isEmpty()) {
        removeSection(s);
        return true;
    }
    QList<Line> keys;
    keys.reserve(lines.size());
    // Every new line is checked before m_lines is touched, so a bad key returns false with nothing
    // changed.
    for (const auto& [key, value] : lines) {
        Line line;
        line.kind = Kind::Key;
        line.name = key.trimmed();
        if (badKeyName(line.name))
            return false;
        line.value = flatValue(value);
        line.text = line.name + QLatin1Char('=') + line.value;
        keys.append(std::move(line));
    }

    QList<Line> out;
    out.reserve(m_lines.size() + keys.size());
    bool placed = false;
    bool skipping = false;
    // Blank lines at the end of a replaced section stay, so it remains apart from the next one.
    QList<Line> trailingBlanks;
    // skipping marks lines inside any section of the target name; their old lines are dropped, but
    // blanks after the last non-blank one collect in trailingBlanks and are written out when the
    // next header ends the section. "[a]", "x=1", "", "[b]" with y=2 gives "[a]", "y=2", "",
    // "[b]".
    for (Line& l : m_lines) {
        if (l.kind == Kind::Section) {
            if (skipping)
                out.append(trailingBlanks);
            trailingBlanks.clear();
            skipping = sameName(l.name, s);
            // The first matching header keeps its bytes and the new keys follow it; a later
            // matching header is non-blank, so it is dropped with its lines.
            if (skipping && !placed) {
                out.append(std::move(l));
                out.append(keys);
                placed = true;
                continue;
            }
        }
        // A non-blank line empties the collection, so only the final run of blanks stays.
        if (!skipping)
            out.append(std::move(l));
        else if (l.text.trimmed().isEmpty())
            trailingBlanks.append(std::move(l));
        else
            trailingBlanks.clear();
    }
    if (skipping)
        out.append(trailingBlanks);
    if (!placed) {
        Line head;
        head.kind = Kind::Section;
        head.name = s;
        head.text = QLatin1Char('[') + s + QLatin1Char(']');
        out.append(head);
        out.append(keys);
    }
    m_lines = std::move(out);
    return true;
}

bool IniDocument::renameSection(const QString& section, const QString& newName)
{
    const QString name = newName.trimmed();
    if (badSectionName(name))
        return false;
    const qsizetype header = findSection(section);
    if (header < 0)
        return false;
    Line& line = m_lines[header];
    line.name = name;
    // Rebuilt from the name alone, so text after the old "]", such as a comment, is lost.
    line.text = QLatin1Char('[') + name + QLatin1Char(']');
    line.unchanged = false;
    return true;
}

} // namespace ksv
