#pragma once

#include <QString>
#include <QStringList>

namespace ksv {

// What the quick backup shows in its window ("Daily Data Saving and compression tool."). The
// window implements it; tests may implement it to watch a backup without a window. Every call
// comes on the interface thread.
class QuickBackupView
{
public:
    virtual ~QuickBackupView() = default;

    virtual void setCaption(const QString& text) = 0;
    // The window's own hint (its long part goes to the status bar).
    virtual void setWindowHint(const QString& hint) = 0;
    virtual void setSourceSpecification(const QString& text) = 0; // LbFileRep2Sav
    virtual void setFinalArchive(const QString& text) = 0;        // LbFileDest
    virtual void setFinalInfos(const QString& text) = 0;          // Lb3dFinalInfos
    virtual void setZippedFile(const QString& text) = 0;          // LbFileBgZipd
    virtual void setFileCount(const QString& text) = 0;           // LbFileNbProcess
    virtual void setProgress(int percent) = 0;                    // ProgressBar1, 0..100
    virtual void showProgress(bool visible) = 0;
    // The target changed outside ComboPath (the disk prompt was cancelled): shows it there.
    virtual void showTarget(const QString& target) = 0;

    virtual void clearLists() = 0;                      // ListBox1, ListBox2, ListBox3
    virtual void addErrorLine(const QString& line) = 0; // ListBox1
    virtual int errorCount() const = 0;
    virtual void addInUseLine(const QString& path) = 0; // ListBox2
    virtual int inUseCount() const = 0;
    virtual void addProcessedFiles(const QStringList& names) = 0; // ListBox3, scrolled to the end
    virtual void sortProcessedFiles() = 0;

    // The picture Image1: an animation from the program folder, running or stopped (the picture
    // stays); a missing file leaves the picture empty.
    virtual void showPicture(const QString& fileName, bool running) = 0;
    virtual void setClientHeight(int height) = 0;
    virtual void widen() = 0; // the wide form, 590
    // "Auto close..." after a run without errors: quit as the Quit button does.
    virtual void quitAsQuitButton() = 0;
};

} // namespace ksv
