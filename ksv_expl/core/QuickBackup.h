#pragma once

#include "ExplPaths.h"
#include "HoldGate.h"
#include "ProgressMailbox.h"
#include "RunLog.h"
#include "Settings.h"
#include "ZipMaster.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <atomic>

namespace ksv {

class QuickBackupView;

// The quick folder backup of ksv_expl ("Files To Zip" on a folder) without its window: the
// values the window shows (source, filter, target, archive name, options), the destination they
// make, one backup run from end to end (medium check, archive in the work folder, statistics,
// copy under a dated name, report), the settings and the log. The window (TSaveForm1) shows it
// through QuickBackupView and hands the user's gestures to it.
//
// The compression, the self-extracting conversion and the copy run on a thread of their own
// (WorkerJob); the interface thread keeps serving the window meanwhile, so Quit and Esc can
// ask to cancel. The engine writes every archive through a temporary file, so a cancel never
// leaves half an archive.
class QuickBackup : public QObject
{
    Q_OBJECT

public:
    // argument: the first command-line argument, "-#" + the folder to save.
    QuickBackup(QuickBackupView& view, QString argument,
                const ExplPaths& paths = ExplPaths::fromProgramFolder(), QObject* parent = nullptr);
    ~QuickBackup() override;

    // What the start decided about the window.
    enum class Start
    {
        Show,          // an existing folder: the window shows itself
        RootRefused,   // a drive root: the refusal was shown, the program ends
        FolderMissing, // no such folder: said so, the program ends
        OutsideDrives, // a folder on no drive: said so, the program ends
    };
    // The window's creation steps that need no window, in their order: the source folder and the
    // refusals, the work folder, the settings ([explo], [general] dm and vhint), the names, the
    // log with its "Open KSV_EXPLO" line. The window loads its combo histories and gives the
    // target (setTarget) before calling start().
    Start FormCreate();
    // Finishes the start once the window has its histories: the names and the destination.
    void start();

    // The working values, as the window's controls hold them.
    ExploSettings options; // [explo] level, sfx, subdir, storepath, pass, update, date, eject, close
    bool dayFirst = true;  // [general] dm
    bool showHints = true; // [general] vhint

    QString sourceFolder() const { return m_sourceFolder; } // DOS form (native outside every drive)
    QString filter() const { return m_filter; }
    void setFilter(const QString& filter);
    // The text of ComboPath; the target is that text with a trailing backslash.
    QString target() const { return m_target; }
    void setTarget(const QString& comboText);
    QString archiveName() const { return m_archiveName; }
    void setArchiveName(const QString& name);

    // The names the values make.
    QString datePrefix() const;          // LbDateZip: DDMM, MMDD or empty
    QString extension() const;           // LbZipExt: ".Exe" or ".Zip"
    QString sourceSpecification() const; // source folder + "\" + filter
    QString workArchive() const;         // work folder + name + ".zip" (".exe" after a conversion)
    QString finalArchive() const;        // target + date prefix + name + extension

    // Recomputes the names and shows the source specification and the final archive.
    void UpdateDestination();

    // One backup run (the "Zip" button). Returns when the run has ended; the report follows,
    // and with "Auto close..." after a clean run the window is asked to quit.
    void ZipButGo();
    // A run is going on (from the press of "Zip" to its report).
    bool running() const { return m_running; }
    // The engine is at work (adding, converting, copying): Quit only asks whether to cancel.
    bool busy() const { return m_busy; }
    // Quit while busy: asks "Cancel this compression process ?"; Yes asks the engine to stop.
    // Returns true when cancelling was asked for.
    bool askCancel();
    bool cancelled() const { return m_cancelled; }

    // The quit steps after the histories: the medium ejected when asked (raises EDiskEject
    // when the eject fails), then saveAtQuit().
    void EjectClose();
    // Writes the [explo] keys of the window and the log with its "Close KSV_EXPLO" line. False
    // when the settings or the log could not be written (reported through WriteFailures).
    bool saveAtQuit();

    // The date-prefix menu: the order was changed; writes [general] dm at once.
    void setDayFirst(bool dayFirst);
    // "Show hints." was changed; writes [general] vhint at once.
    void setShowHints(bool show);
    // Clicking the picture: the file manager on the target (program launcher, maximised).
    void openExplorer(const QString& comboText);

    // The outcome of the last run.
    int lastMessageCode() const { return m_lastMessageCode; }
    int filesAdded() const { return m_added; }
    QString summary() const { return m_summary; }
    int filesProcessed() const { return m_processed; }
    bool removableTarget() const { return m_removable; }

    const ExplPaths& paths() const { return m_paths; }
    RunLog& log() { return m_log; }
    void appendLog(const QString& text);
    ZipMaster& zip() { return m_zip; }

    // The engine's events (on the interface thread; the progress in batches, drainProgress).
    void ZipMaster1Progress(int kind, const QString& fileName, qint64 size);
    void ZipMaster1Message(int code, const QString& message);

    // The engine's progress is taken, and the labels repainted, this often (milliseconds).
    static constexpr int RepaintIntervalMs = 50;
    // A run nobody answers ends: after this many disk prompts the last one counts as cancelled.
    static constexpr int MaxDiskPrompts = 20;
    // The pause after OK in the disk prompt.
    static constexpr int DiskPromptPauseMs = 500;
    // The log is emptied at start when its text is longer than this many characters.
    static constexpr int LogResetCharacters = 50000;

private:
    void prepareRun();
    void checkMedium();
    void Zippage();
    void AskPassword();
    QString RatioFilesStatusBar();
    void CopieSupport();
    void InfosErreurs();
    void InfosPASErreurs();
    void InfosDES_Erreurs();
    void flushProgress(bool force);
    void drainProgress();
    QString nativeOfFile(const QString& fileName);
    // Runs engine work off the interface thread, with the busy state around it.
    void runEngineWork(const std::function<void()>& work);

    QuickBackupView& m_view;
    QString m_argument;
    ExplPaths m_paths;
    ZipMaster m_zip;
    ProgressMailbox m_mailbox;
    HoldGate m_hold;
    QTimer m_drainTimer;
    RunLog m_log;

    QString m_sourceFolder;
    QString m_filter = QStringLiteral("*.*");
    QString m_target;
    QString m_archiveName;
    QString m_workArchive;
    bool m_converted = false; // the work archive is its ".exe" form

    bool m_running = false;
    std::atomic<bool> m_busy = false;
    std::atomic<bool> m_cancelled = false;
    bool m_removable = false;
    bool m_buildOk = false;
    bool m_copied = false;
    qint64 m_workArchiveSize = 0;

    // Counters of the current run.
    int m_processed = 0;
    int m_added = 0; // the engine's count of files added
    int m_toProcess = 0;
    qint64 m_currentSize = 0;
    qint64 m_currentDone = 0;
    int m_lastMessageCode = 0;
    qint64 m_startTick = 0;
    qint64 m_endTick = 0;
    QString m_summary;
    QString m_currentFile;
    QStringList m_pendingFiles;
    bool m_labelsDirty = false;
    QElapsedTimer m_repaintClock;
    QString m_lastFolderDos;
    QString m_lastFolderNative;
};

} // namespace ksv
