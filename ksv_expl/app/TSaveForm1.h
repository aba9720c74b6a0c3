#pragma once

#include "QuickBackup.h"
#include "QuickBackupView.h"

#include <QMainWindow>

#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;

namespace ksv {

class HemisphereButton;
class PathLabel;
class UpDownField;

// The quick folder backup window, "Daily Data Saving and compression tool.": zips the folder
// the file manager's "Files To Zip" named, in one click, onto the chosen target under a dated
// name. A view over QuickBackup, which holds the logic; the window turns gestures into its calls.
//
// Created hidden by the program entry; it shows itself only for an existing folder (start()).
// With scripted or unattended questions it presses "Zip" by itself once and quits after the run.
class TSaveForm1 : public QMainWindow, private QuickBackupView
{
    Q_OBJECT

public:
    // argument: the first command-line argument ("-#" + the folder).
    explicit TSaveForm1(const QString& argument, QWidget* parent = nullptr);
    ~TSaveForm1() override;

    // The window's creation (FormCreate): false when the program ends at once (a drive root,
    // a folder that does not exist); the user was told why.
    bool start();
    QuickBackup& backup() { return *m_backup; }

    // The window's sizes before any scaling for the fonts in use.
    static constexpr int NarrowWidth = 400;
    static constexpr int WideWidth = 590;
    static constexpr int StartHeight = 300;
    static constexpr int RunHeight = 330;

    // Controls, by the names the rest of the system uses.
    QLabel* LbFileRep2Sav = nullptr; // PathLabel
    PathLabel* LbFileDest = nullptr;
    QLabel* LbDateZip = nullptr;
    QLineEdit* EdArchiveName = nullptr;
    QLabel* LbZipExt = nullptr;
    QLabel* LbFilters = nullptr;
    QComboBox* ComboWildCar = nullptr;
    QComboBox* ComboPath = nullptr;
    QPushButton* BttnDelComboPath = nullptr; // "-"
    QPushButton* BttnBrowse = nullptr;       // "..."
    UpDownField* UpTxComp = nullptr;         // its field is EdTxComp
    QCheckBox* CBExe = nullptr;
    QCheckBox* CbSubDir = nullptr;
    QCheckBox* CbPath = nullptr;
    QCheckBox* CBPassWord = nullptr;
    QCheckBox* CbUpdateZip = nullptr;
    QCheckBox* CBDatePrefix = nullptr;
    QCheckBox* CbEject = nullptr;
    QCheckBox* AuToClose = nullptr;
    HemisphereButton* ZipBut = nullptr; // made at run time
    QLabel* Image1 = nullptr;
    QLabel* LbQuitter = nullptr;
    HemisphereButton* Btt3DQuitter = nullptr;
    QPushButton* BtDetails = nullptr;
    QPushButton* BtHelp = nullptr;
    QLabel* LbFileNbProcess = nullptr;
    PathLabel* LbFileBgZipd = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* Lb3dFinalInfos = nullptr;
    QListWidget* ListBox1 = nullptr;  // errors
    QListWidget* ListBox2 = nullptr;  // files in use
    QListWidget* ListBox3 = nullptr;  // processed files
    PathLabel* StatusPanel = nullptr; // the status bar's single panel
    QMenu* PopupMenu1 = nullptr;
    QAction* MnuPassword = nullptr;
    QMenu* FormatDate = nullptr;
    QAction* JJMM = nullptr;
    QAction* MMJJ = nullptr;
    QAction* AffichageHint = nullptr;

    // The handlers, callable by tests as a user's gesture would call them.
    void ZipButGo();
    void CkBtt3DQuitter();
    void DetailsClick();
    void HelpClick();
    void BrowseClick();
    void DelComboPathClick();
    void Image1Click();
    void FormatDateClick();
    void JJMMClick();
    void MMJJClick();
    void AffichageHintClick();
    void PasswordClick();
    void LbFiltersDblClick();

    // The program ends: Quit finished (settings and log written), or the window was closed.
    bool quitDone() const { return m_quitDone; }
    bool isWide() const;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void buildControls();
    void buildMenu();
    void connectControls();
    void loadOptions();
    void optionsFromControls();
    void refreshNameLabels();
    void setClientWidth(int width);
    void showWindowHint();
    void setDayFirst(bool dayFirst);

    // QuickBackupView
    void setCaption(const QString& text) override;
    void setWindowHint(const QString& hint) override;
    void setSourceSpecification(const QString& text) override;
    void setFinalArchive(const QString& text) override;
    void setFinalInfos(const QString& text) override;
    void setZippedFile(const QString& text) override;
    void setFileCount(const QString& text) override;
    void setProgress(int percent) override;
    void showProgress(bool visible) override;
    void showTarget(const QString& target) override;
    void clearLists() override;
    void addErrorLine(const QString& line) override;
    int errorCount() const override;
    void addInUseLine(const QString& path) override;
    int inUseCount() const override;
    void addProcessedFiles(const QStringList& names) override;
    void sortProcessedFiles() override;
    void showPicture(const QString& fileName, bool running) override;
    void setClientHeight(int height) override;
    void widen() override;
    void quitAsQuitButton() override;

    std::unique_ptr<QuickBackup> m_backup;
    QString m_windowHint;
    int m_clientHeight = StartHeight;
    int m_narrowWidth = NarrowWidth;
    int m_wideWidth = WideWidth;
    bool m_wide = false;
    bool m_quitDone = false;
    bool m_quitPosted = false;
    bool m_started = false;
    QWidget* m_detailColumn = nullptr;
    QWidget* m_mainColumn = nullptr;
};

} // namespace ksv
