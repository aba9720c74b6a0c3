/*
 * Converts query files to and from the editor's EditedQuery. load reads INI bytes into the struct,
 * and write puts its fields into an IniDocument. save checks the folder, takes a write lock,
 * rereads the current file, applies write and replaces the file atomically. notAQueryFile is
 * shared by load and save, so a file judged not to be a query both loads as defaults and is
 * overwritten whole rather than merged. updateSchedulerList brings the settings file's scheduler
 * list up to date after a save.
 */
#include "EditedQuery.h"

#include "AtomicFile.h"
#include "EditorTexts.h"
#include "FileWriteLock.h"
#include "IniFile.h"
#include "Query.h"
#include "ScheduleText.h"
#include "SettingsKeys.h"
#include "WriteFailures.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace ksv {

namespace Q = QueryKeys;

namespace {

QString boolText(bool value)
{
    // Booleans are stored as "1" and "0".
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// Why bytes read from a query file cannot be a query file; empty when they can. A query file is
// INI text: binary data (a zero byte, or many control characters) or a text without any
// section line is something else that happens to carry the extension.
QString notAQueryFile(const QByteArray& bytes, const IniDocument& doc)
{
    // A single zero byte is enough to call the content binary, before any counting.
    if (bytes.contains('\0'))
        return EditorTexts::binaryContent();
    qsizetype control = 0;
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        // Tab, CR, LF and form feed count as text, while other bytes below 32 and DEL count as
        // control. Bytes of 128 and above never count.
        if ((u < 32 && u != '\t' && u != '\r' && u != '\n' && u != '\f') || u == 127)
            ++control;
    }
    // More than one control byte in twenty means binary. With 1000 bytes, 51 control bytes give
    // 1020 > 1000 and fail, while 50 give exactly 1000 and pass. Empty input gives 0 > 0, which is
    // false.
    if (control * 20 > bytes.size())
        return EditorTexts::binaryContent();
    // An empty or whitespace-only file has no sections but is accepted, so it loads as the
    // defaults with no problem reported.
    if (doc.sections().isEmpty() && !bytes.trimmed().isEmpty())
        return EditorTexts::noSectionContent();
    return {};
}

QList<QPair<QString, QString>> numberedFromOne(const QStringList& values)
{
    QList<QPair<QString, QString>> lines;
    lines.reserve(values.size());
    for (qsizetype i = 0; i < values.size(); ++i)
        lines.append({QString::number(i + 1), values.at(i)});
    return lines;
}

} // namespace

QString EditedQuery::shownEntry(const QString& stored)
{
    const qsizetype mark = stored.indexOf(QLatin1String("<>"));
    // Only the first "<>" counts. "/data<>xy" shows "/data", and a text without the mark is shown
    // whole.
    return mark < 0 ? stored : stored.left(mark);
}

namespace QueryFileEditing {

QueryLoad load(const QByteArray& bytes, bool exists, const QString& historyCfgDir)
{
    QueryLoad result;
    result.exists = exists;
    EditedQuery& q = result.query;
    const IniDocument doc = IniDocument::fromBytes(bytes);
    result.problem = notAQueryFile(bytes, doc);
    // On a problem no key is read, so every field keeps its EditedQuery default.
    if (result.problem.isEmpty()) {
        const QString s = Q::Divers;
        q.arch = doc.readString(s, Q::arch, q.arch);
        q.dest = doc.readString(s, Q::dest, q.dest);
        q.sfx = doc.readBool(s, Q::sfx, q.sfx);
        q.date = doc.readBool(s, Q::date, q.date);
        q.pass = doc.readBool(s, Q::pass, q.pass);
        q.update = doc.readBool(s, Q::update, q.update);
        // Values are clamped to the controls' ranges: level 0 reads as 1, level 12 as 9, and
        // maxfile 40 as 29.
        q.level = qBound(1, doc.readInteger(s, Q::level, q.level), 9);
        q.maxfile = qBound(1, doc.readInteger(s, Q::maxfile, q.maxfile), 29);
        q.note = doc.readString(s, Q::note, q.note);
        q.qw95 = doc.readBool(s, Q::qw95, q.qw95);
        q.autoclose = doc.readBool(s, Q::autoclose, q.autoclose);
        q.eject = doc.readBool(s, Q::eject, q.eject);
        q.storePath = doc.readBool(s, Q::storepath, q.storePath);
        q.subDirs = doc.readBool(s, Q::subdir, q.subDirs);
        // Read with no default; scheduled follows only from whether the text is empty.
        q.scheduleText = doc.readString(Q::RunService, Q::scheduleKey);
        q.scheduled = !q.scheduleText.isEmpty();
        // Read before [add] and [exc] because resolving their lines needs it.
        q.applicationFolder = doc.readString(Q::Application, Q::PatchExeKsv);

        const QStringList addLines = doc.rawSectionLines(Q::Add);
        q.adds.reserve(addLines.size());
        for (const QString& line : addLines) {
            // The shown entry is cut from the resolved line, so the list shows the completed path.
            const QString stored = resolveEntryLine(line, q.applicationFolder);
            q.adds.append({EditedQuery::shownEntry(stored), stored});
        }
        q.excludes = resolveEntryLines(doc.rawSectionLines(Q::Exc), q.applicationFolder);
    }
    // The self-extractor values read an empty document as their defaults (the default icon).
    q.sfxOptions = SfxOptions::load(result.problem.isEmpty() ? doc : IniDocument());
    // Runs also after a problem or for a missing file, so an empty target always shows
    // historyCfgDir.
    if (q.dest.isEmpty())
        q.dest = historyCfgDir;
    return result;
}

QueryLoad load(const QString& nativePath, const QString& historyCfgDir)
{
    QFile file(nativePath);
    // An empty path or a missing file loads as empty bytes with exists false, which gives the
    // defaults and no problem.
    if (nativePath.isEmpty() || !file.exists())
        return load(QByteArray(), false, historyCfgDir);
    if (!file.open(QIODevice::ReadOnly)) {
        // The file exists but cannot be opened. Empty bytes raise no problem of their own, so the
        // open error becomes the problem.
        QueryLoad result = load(QByteArray(), true, historyCfgDir);
        result.problem = file.errorString();
        return result;
    }
    return load(file.readAll(), true, historyCfgDir);
}

void write(IniDocument& doc, const EditedQuery& q)
{
    QStringList stored;
    stored.reserve(q.adds.size());
    for (const SelectionPair& pair : q.adds)
        stored.append(pair.stored);
    // replaceSection rewrites the whole section, so after an entry is removed the rest are
    // renumbered without a gap.
    doc.replaceSection(Q::Add, numberedFromOne(stored));
    doc.replaceSection(Q::Exc, numberedFromOne(q.excludes));

    const QString s = Q::Divers;
    doc.setValue(s, Q::arch, q.arch);
    doc.setValue(s, Q::dest, q.dest);
    doc.setValue(s, Q::sfx, boolText(q.sfx));
    doc.setValue(s, Q::date, boolText(q.date));
    doc.setValue(s, Q::pass, boolText(q.pass));
    doc.setValue(s, Q::update, boolText(q.update));
    doc.setValue(s, Q::level, QString::number(q.level));
    doc.setValue(s, Q::maxfile, QString::number(q.maxfile));
    doc.setValue(s, Q::note, q.note);
    doc.setValue(s, Q::qw95, boolText(q.qw95));
    doc.setValue(s, Q::autoclose, boolText(q.autoclose));
    doc.setValue(s, Q::eject, boolText(q.eject));

    // When the schedule is off the key is removed rather than written empty.
    if (q.scheduled)
        doc.setValue(Q::RunService, Q::scheduleKey, q.scheduleText);
    else
        doc.removeKey(Q::RunService, Q::scheduleKey);

    // storePath, subDirs and applicationFolder are not written, so their lines in the reread
    // document stay as they were.
    q.sfxOptions.save(doc);
}

Status save(const QString& nativePath, const EditedQuery& q)
{
    // Every failure uses code 1; only the reason text differs.
    const auto failure = [](const QString& reason) { return Status::failure(1, reason); };
    if (nativePath.isEmpty())
        return failure(QStringLiteral("no file name"));
    const QFileInfo info(nativePath);
    const QFileInfo folder(info.absolutePath());
    // A missing folder is reported with the ENOENT reason before any lock is tried.
    if (!folder.isDir())
        return failure(WriteFailures::reasonOf(ENOENT));
    FileWriteLock lock(nativePath);
    if (!lock.isLocked())
        return failure(folder.isWritable() ? EditorTexts::cannotLockReason()
                                           : WriteFailures::reasonOf(EACCES));

    IniDocument doc;
    if (info.exists()) {
        // A file without write permission for its owner counts as read-only for everybody, as
        // the read-only attribute does, also for a user the system would let write it.
        if (!info.isWritable() || !(info.permissions() & QFileDevice::WriteOwner))
            return failure(EditorTexts::readOnlyReason());
        // The file is read again here rather than taken from load, so keys written since it was
        // loaded are kept.
        QFile file(nativePath);
        if (!file.open(QIODevice::ReadOnly))
            return failure(file.errorString());
        const QByteArray bytes = file.readAll();
        // A read error after opening fails the save instead of writing over a partly read file.
        if (file.error() != QFileDevice::NoError)
            return failure(file.errorString());
        doc = IniDocument::fromBytes(bytes);
        // What is no query file is replaced whole, not edited line by line.
        if (!notAQueryFile(bytes, doc).isEmpty())
            doc = IniDocument();
    }
    write(doc, q);
    // The document is written back whole; a failure's code is mapped to its reason text.
    const Status written = AtomicFile::writeFile(nativePath, doc.toBytes());
    if (!written)
        return failure(WriteFailures::reasonOf(written.code()));
    return Status::ok();
}

bool updateSchedulerList(const QString& settingsNativePath, const QString& scheduleText,
                         const QString& queryFile, bool scheduled)
{
    const QString section = SettingsKeys::RunServiceKsv;
    IniFile settings(settingsNativePath);
    // Reading, updating and writing back run inside a single IniFile::update call, and its result
    // is what this returns.
    return settings.update([&](IniDocument& doc) {
        // The number of keys, not their names, sets which indices are read. Keys 0 and 2 give a
        // count of 2, so indices 0 and 1 are read: 1 reads empty and the entry at 2 is dropped.
        const qsizetype count = doc.keys(section).size();
        QStringList list;
        for (qsizetype i = 0; i < count; ++i)
            list.append(doc.readString(section, SettingsKeys::history::itemPrefix + QString::number(i)));
        list = ksv::updateSchedulerList(list, scheduleText, queryFile, scheduled);
        QList<QPair<QString, QString>> lines;
        for (qsizetype i = 0; i < list.size(); ++i)
            lines.append({SettingsKeys::history::itemPrefix + QString::number(i), list.at(i)});
        // The section is rewritten from index 0, so the list is renumbered without gaps.
        doc.replaceSection(section, lines);
    });
}

} // namespace QueryFileEditing

} // namespace ksv
