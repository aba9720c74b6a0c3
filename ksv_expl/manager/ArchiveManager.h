#pragma once

#include "SelfExtractorChoices.h"
#include "ZipEntry.h"
#include "ZipMaster.h"

#include "HoldGate.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>

namespace ksv {

// What the archive manager does with its archive, without the window: extract, add, delete,
// test and the two conversions, with their refusals and questions (through the dialogs
// service) and their messages. The window reads its controls into the requests and shows
// what the signals say. The engine's work runs off the interface thread (WorkerJob), one
// operation at a time; requestStop() asks it to stop.
//
// Paths are in the system's DOS form when a drive holds them, native otherwise.
class ArchiveManager : public QObject
{
    Q_OBJECT

public:
    explicit ArchiveManager(QObject* parent = nullptr);
    ~ArchiveManager() override;

    // Opens the archive: it becomes the engine's FileName and the base path of the conversions
    // for the whole life of the manager.
    void open(const QString& path);
    QString archivePath() const { return m_zip.FileName(); }
    QString basePath() const { return m_basePath; }
    // The contents as read after the last operation, and the archive's comment.
    const QList<ZipEntry>& contents() const { return m_contents; }
    QString comment() const { return m_comment; }
    // Entries that hold a file (folder entries excluded), as the grid shows them.
    int fileCount() const { return m_fileCount; }
    bool busy() const { return m_busy; }
    ZipMaster& engine() { return m_zip; }

    // Asks the running operation to stop at its next check (the window asks the user first).
    void requestStop();
    // Held while the user is asked whether to stop: the work waits at its next check, so a Yes
    // given meanwhile stops it before it changes anything more.
    HoldGate& stopHold() { return m_stopHold; }

    struct ExtractRequest
    {
        QString destination; // with its trailing separator
        bool selectedOnly = false;
        QStringList names; // stored names of the selected entries
        bool restorePaths = true;
        bool overwrite = false;
        bool endMessage = true;
        bool openExplorer = false;
    };
    void Extract(const ExtractRequest& request);

    struct AddRequest
    {
        QString spec; // a file, or a folder followed by "\*.*"
        bool confirm = false;
        int level = 1;
        bool recurse = true;
        bool pathNames = true;
    };
    void ZipAdd(const AddRequest& request);

    void Delete(const QStringList& names, bool confirm);
    void Test();

    // ">> EXE": the overwrite question, the conversion, the new path and "Make a test now ?".
    void ClicBtn3dEXE(const SelfExtractorChoices& choices);
    // ">> ZIP".
    void ClicBtn3dZIP();

    // What the last operation did, for the window and tests.
    struct Outcome
    {
        bool ran = false;       // it reached the engine
        bool failed = false;    // the engine reported an error
        bool cancelled = false; // stopped by the user
        int successCount = 0;
        QStringList problems; // the engine's error messages
    };
    const Outcome& lastOutcome() const { return m_outcome; }

signals:
    void busyChanged(bool busy);
    // Share of the running operation done, 0 to 100.
    void progress(int percent);
    // The archive's contents were read again: refresh the list.
    void contentsChanged();
    void archivePathChanged(const QString& path);
    // The window minimises itself (a program started after an extraction or conversion), and
    // comes back once a program it waits for has ended.
    void minimiseRequested();
    void restoreRequested();

private:
    // Runs the engine's work off the interface thread, collecting its messages; true unless
    // the engine was already busy.
    bool runEngine(const std::function<int()>& work);
    void readContents();
    void onProgress(int kind, qint64 size);
    // Asks the password of encrypted entries among names (all entries when empty) before the
    // work starts; false when the user cancelled it. Entries then left out are listed.
    bool askPasswordFor(const QStringList& names, QStringList* leftOut);
    enum class Step
    {
        Done,
        Failed,
        Stopped
    };
    Step ZipToExe(const SelfExtractorChoices& choices);
    // The existing file for path with its extension changed, looked up without regard to case
    // of the extension; path with the extension as given when none exists.
    static QString twin(const QString& path, const QString& extension);
    void setArchivePath(const QString& path);
    QString problemsText() const;

    ZipMaster m_zip;
    QString m_basePath;
    QList<ZipEntry> m_contents;
    QString m_comment;
    int m_fileCount = 0;
    bool m_busy = false;
    Outcome m_outcome;
    HoldGate m_stopHold;
    QMutex m_problemsLock;
    QStringList m_problems;

    // Progress of the running operation.
    qint64 m_totalBytes = 0;
    qint64 m_doneBytes = 0;
    qint64 m_totalFiles = 0;
    qint64 m_doneFiles = 0;
    int m_lastPercent = -1;
};

} // namespace ksv
