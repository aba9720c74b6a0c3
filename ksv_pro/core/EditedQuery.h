#pragma once

#include "IniDocument.h"
#include "Result.h"
#include "SfxOptions.h"

#include <QList>
#include <QString>
#include <QStringList>

// The query as the editor shows it, and its loading and saving. The editor holds a query only in
// its controls; this is what they hold, so that loading, saving and the scheduler list can be
// written, tested and measured without a window.
namespace ksv {

// One entry of the file selection's save list: what the list shows, and what [add] stores
// (the shown entry, with "<>" and the two flags for folder entries).
struct SelectionPair
{
    QString shown;
    QString stored;
    friend bool operator==(const SelectionPair&, const SelectionPair&) = default;
};

struct EditedQuery
{
    // [divers], in the order a save writes them
    QString arch = QStringLiteral("SansNom");
    QString dest;
    bool sfx = false;
    bool date = true;
    bool pass = false;
    bool update = true;
    int level = 1;   // 1..9
    int maxfile = 5; // 1..29
    QString note;
    bool qw95 = false;
    bool autoclose = true;
    bool eject = true;

    // The 13 values of the self-extractor dialog.
    SfxOptions sfxOptions;

    // The schedule group's caption box, and the schedule text ([RunService] 1) as loaded or as
    // the schedule controls encode it.
    bool scheduled = false;
    QString scheduleText;

    // The file selection: [add] (shown and stored entries) and [exc]. The two flag boxes come
    // from [divers] storepath and subdir and are never written.
    QList<SelectionPair> adds;
    QStringList excludes;
    bool storePath = true;
    bool subDirs = true;

    // [application] PatchExeKsv: completes relative entries; read, never written.
    QString applicationFolder;

    // The shown entry of a stored [add] entry: its text left of "<>".
    static QString shownEntry(const QString& stored);
};

// How a query file was read.
struct QueryLoad
{
    EditedQuery query;
    bool exists = false;
    // Not empty when the file exists but is no query file (binary data, no section at all) or
    // cannot be read: the query holds the defaults and this says why.
    QString problem;
};

namespace QueryFileEditing {

// Loads the query file (native path; a missing file gives every default). An empty target
// takes historyCfgDir ([HistoryCfgDir] last of the settings file). Relative [add] and [exc]
// lines are completed with [application] PatchExeKsv. Numbers are brought into the ranges of
// their controls.
QueryLoad load(const QString& nativePath, const QString& historyCfgDir);
QueryLoad load(const QByteArray& bytes, bool exists, const QString& historyCfgDir);

// Writes the editor's keys into doc: [add] and [exc] rewritten whole (keys 1, 2, ...), the
// [divers] keys, [RunService] 1 (removed when the schedule is off), the self-extractor keys.
// Every other line (unknown keys, [application], subdir, storepath, comments) stays as it is.
void write(IniDocument& doc, const EditedQuery& query);

// Saves the query into its file: reads the file as it is now, writes the editor's keys into it
// and replaces it atomically. A file that holds no query (binary data) is replaced by a fresh
// one. Fails, leaving the file whole, when it is read-only, cannot be read or the write fails
// (full disk, read-only folder); the message says why.
Status save(const QString& nativePath, const EditedQuery& query);

// The scheduler list upkeep in the settings file after a save: the entries as many as
// [RunServiceKsv] has keys, read from n0, n1, ... (a missing one reads as empty), updated for the
// query file (see updateSchedulerList) and written back as n0, n1, ... in one atomic write.
bool updateSchedulerList(const QString& settingsNativePath, const QString& scheduleText,
                         const QString& queryFile, bool scheduled);

} // namespace QueryFileEditing

} // namespace ksv
