#pragma once

#include <QString>

namespace ksv {

// What the runner's window offers the medium check and the copy step.
class MediumCopyHost
{
public:
    virtual ~MediumCopyHost();

    enum class Line
    {
        Log,     // the main window's log (memolog)
        Error,   // the error list ListBox1
        Process, // the process list ListBox3
    };
    enum class Text
    {
        Caption,    // window caption
        Info,       // LabelInfo
        FinalInfos, // Lb3dFinalInfos
        ExploHint,  // hint of the free-space label Lb3dExplo
    };
    virtual void addLine(Line where, const QString& line) = 0;
    virtual void setText(Text what, const QString& text) = 0;
    // The destination changed (shown in ComboPath, free-space label refreshed).
    virtual void destinationChanged(const QString& destination) = 0;
    // The zip engine's copy operation: 0, -1, -2, -3, -9 as ZipMaster::CopyFile. By default a
    // ZipMaster of its own copies.
    virtual int copyFile(const QString& sourceDos, const QString& targetDos);
    // Cuts a file over several disks (the cutting window). Receives the copy of the work
    // archive made for the cut (DOS path, empty when there is nothing to cut) and the current
    // destination; shows the window modally and returns the text of its destination combo, or
    // an empty string to keep the destination. See SpanWindow.h for the window's side.
    virtual QString spanFile(const QString& sourceDos, const QString& destinationDos) = 0;
};

// The medium check before an archive is built and the copy to the destination after it, with
// the volume-label write history, the weekday disk set and the four ways out when the archive
// does not fit. Paths are in the system's DOS form.
class MediumCopy
{
public:
    explicit MediumCopy(MediumCopyHost& host);

    // Where an archive ended up after the copy step.
    struct Placement
    {
        int result = 0;      // CopieSupport's result
        QString destination; // the destination folder (may have moved to "C:\" or another drive)
        QString targetPath;  // the archive's path there
    };

    // The weekday disk set ([general] DskTurnGame).
    bool rotatingSet = false;

    // The medium check: does nothing unless the destination's drive is removable. Returns the
    // destination, which is "C:\" when the prompt was cancelled.
    QString VerifPresenceDskSinonDD(const QString& destination);

    // Copies the work archive to the target path. Destination and target path may change
    // (Cancel in the four-options dialog moves them to drive C; the cutting window may choose
    // another destination). The result is 0 on success, the engine's codes otherwise, and 1
    // when the copy was abandoned or handed to the cutting window.
    Placement CopieSupport(const QString& workArchive, const QString& destination, const QString& targetPath);

    // Cuts the work archive over several disks with the cutting window (also the F7 key):
    // copies it to "C:\" + the target's file name, hands that copy to MediumCopyHost::spanFile,
    // takes the destination chosen in the window, deletes the copy and makes the target path the
    // new destination + the target's file name. With no work archive (F7 before any run) the
    // window opens without a copy. The result is 1.
    Placement SpanFile(const QString& workArchive, const QString& destination, const QString& targetPath);

    // The text of a copy result (empty for 0 and for unknown results).
    static QString copyResultText(int result, const QString& workArchive, const QString& targetPath);
    // Today's weekday number, 1 = Sunday .. 7 = Saturday (the clock of the platform).
    static int todayWeekday();
    // True when the drive of the path's first letter is a removable drive.
    static bool isRemovableDestination(const QString& destination);

    // Upper bounds on repeated questions, so that a run nobody answers always ends: after this
    // many disk prompts the check acts as if the last one had been cancelled, after this many
    // four-options dialogs of a scripted or unattended run the copy is abandoned (a person at
    // the window may retry without end).
    static constexpr int MaxDiskPrompts = 20;
    static constexpr int MaxFourOptionRounds = 10;

    // The write-count hint of a drive root ("3 writing on this unit."), empty when the drive is
    // not removable or its label carries no history.
    static QString VolumeWritesHint(const QString& root);
    // The write test: creates and deletes letter + ":\a.dat". True when the medium refuses it.
    static bool IsDiskReadOnly(QChar letter);

    // The medium's label history: label read, next label, write count, medium's weekday.
    struct VolumeLabelInfo
    {
        QString label;
        QString nextLabel;
        int writeCount = 0;
        int weekday = 0; // 1 = Sunday .. 7 = Saturday
    };
    VolumeLabelInfo ReadVolLabel(const QString& root) const;
    // The values of the last medium check (or of the last label written).
    const VolumeLabelInfo& lastLabel() const { return m_label; }

private:
    enum class Prompt
    {
        Again,
        Cancelled
    };
    // The check itself: true when the medium passes, else the prompt's answer.
    bool mediumPasses(QChar letter);
    // Shows the disk prompt for the drive. OK waits 200 ms and asks for another round.
    Prompt AskForDisk(QChar letter);
    QString moveToDriveC();
    int copyToTarget(const QString& workArchive, const QString& destination, const QString& targetPath);
    void log(const QString& line) const;

    MediumCopyHost& m_host;
    VolumeLabelInfo m_label;
};

} // namespace ksv
