#pragma once

#include "ArchiveArgument.h"
#include "ArchiveManager.h"
#include "ContentsModel.h"
#include "IconPicture.h"

#include <QList>
#include <QMainWindow>
#include <QSpinBox>

#include <utility>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace ksv {

class EntryGrid;

// A spin box whose edit is a control of its own (an edit with its up-down beside it).
class UpDownEdit : public QSpinBox
{
    Q_OBJECT
public:
    using QSpinBox::lineEdit;
    using QSpinBox::QSpinBox;
};

// The archive manager window "KSV_EXPLO : Zip / Extract / Self-Extracting archives": the
// archive's entries in a sortable grid over the pages "Add file(s)", "Extract",
// "Delete file(s)", " ZIP <---> EXE" and "Headers". A thin view over ArchiveManager: the
// handlers read the controls into requests; long work runs off the interface thread while the
// window stays responsive (progress in the status bar, Esc asks before stopping).
class TMainForm : public QMainWindow
{
    Q_OBJECT

public:
    // argument: the program's first argument ("-!" or "-&" followed by the archive).
    explicit TMainForm(const QString& argument, QWidget* parent = nullptr);
    ~TMainForm() override;

    ArchiveManager& manager() { return m_manager; }
    ContentsModel& contents() { return m_model; }
    const ArchiveArgument& argument() const { return m_argument; }
    // The extraction destination: the text of ComboExtractPath with a trailing separator.
    QString destination() const { return m_destination; }
    // The command chosen to run after self-extraction ("><" + PATH\FILE), empty when none.
    QString chosenCommand() const { return m_command; }
    // The icon shown in Image2 (what the self-extractor gets), empty when none.
    QByteArray shownIcon() const { return m_icon; }

    // Controls, named as the system names them.
    QLabel* LbArchive = nullptr;
    QLabel* lb3dZipFileName = nullptr;
    EntryGrid* StringGrid1 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabAdd = nullptr;
    QWidget* TabExtract = nullptr;
    QWidget* TabDelete = nullptr;
    QWidget* TabConvert = nullptr;
    QWidget* TabHeaders = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    // "Add file(s)"
    QPushButton* BtAdd = nullptr;
    QRadioButton* RbFile = nullptr;
    QRadioButton* RbDir = nullptr;
    QGroupBox* GbCompress = nullptr;
    QCheckBox* CbPathNames = nullptr;
    QCheckBox* CbSubDir = nullptr;
    QCheckBox* CbConfirmAdd = nullptr;
    QLabel* LbRate = nullptr;
    UpDownEdit* UpTxComp = nullptr;
    QLineEdit* EdTxComp = nullptr;
    // "Extract"
    QToolButton* LbExtractTo = nullptr;
    QPushButton* BtDelHistExtr = nullptr;
    QComboBox* ComboExtractPath = nullptr;
    QPushButton* BtBrowseExtr = nullptr;
    QRadioButton* RbAll = nullptr;
    QRadioButton* RbSelected = nullptr;
    QCheckBox* CbRestorePath = nullptr;
    QCheckBox* CbOverwrite = nullptr;
    QCheckBox* CbEndMsg = nullptr;
    QCheckBox* CbOpenExplorer = nullptr;
    QPushButton* BtExtract = nullptr;
    // "Delete file(s)"
    QPushButton* BtDel = nullptr;
    QCheckBox* CbConfirmDel = nullptr;
    QLabel* LbSelectThenDel = nullptr;
    QLabel* LbShortcut = nullptr;
    // Beside the pages
    QToolButton* LbTestZip = nullptr;
    QPushButton* BtTest = nullptr;
    QLabel* Image1 = nullptr;
    QToolButton* LbHelp = nullptr;
    QPushButton* BtHelp = nullptr;
    QToolButton* Lb3Quit = nullptr;
    QPushButton* BtQuit = nullptr;
    // " ZIP <---> EXE"
    QLabel* LbConvertTitle = nullptr;
    QGroupBox* GbExtractTo = nullptr;
    QPushButton* BtDelHistDefDir = nullptr;
    QComboBox* ComboDefDirExtr = nullptr;
    QPushButton* BtBrowseDefDir = nullptr;
    QCheckBox* CbLockOptions = nullptr;
    QGroupBox* GbExtrOptions = nullptr;
    QCheckBox* CbOverwriteOld = nullptr;
    QCheckBox* CbEndRestMsg = nullptr;
    QCheckBox* CbAutoExtract = nullptr;
    QGroupBox* GbRunFile = nullptr;
    QCheckBox* CbRunFile = nullptr;
    QLineEdit* EDCmdLn = nullptr;
    QPushButton* BtToZip = nullptr;
    QLabel* LbArrows = nullptr;
    QPushButton* BtToExe = nullptr;
    // "Headers"
    QLabel* LbHeadersTitle = nullptr;
    QLabel* LbTitle = nullptr;
    QComboBox* ComboTitre = nullptr;
    QLabel* Image2 = nullptr;
    QLineEdit* IconEdit = nullptr;
    QPushButton* BtBrowseIcon = nullptr;
    QLineEdit* IconIndexEdit = nullptr;
    UpDownEdit* IconIndexUD = nullptr;
    QToolButton* LbDefaultIco = nullptr;
    QGroupBox* GbMsgBox = nullptr;
    QLineEdit* EdMsgSfx = nullptr;
    QCheckBox* CbButtonOk = nullptr;
    QCheckBox* CbOkCancel = nullptr;
    QCheckBox* CbYesNo = nullptr;
    // The grid's pop-up menu.
    QMenu* PopupMenu1 = nullptr;
    QAction* MnHideDates = nullptr;
    QAction* MnHideRate = nullptr;
    QAction* MnHideBefore = nullptr;
    QAction* MnHideAfter = nullptr;
    QAction* MnAlwaysOnTop = nullptr;

    // The handlers, callable by tests as a user's gesture calls them.
    void Extract();
    void AddClick();
    void ZipAdd(const QString& spec);
    void Delete();
    void Test();
    void ClicBtn3dEXE();
    void ClicBtn3dZIP();
    void Lb3QuitClick();
    void HelpClick();
    // Files and folders dropped from the file manager (native or DOS paths).
    void dropPaths(const QStringList& paths);
    // List refresh: the grid from the archive's contents, sorted, row 1 selected, columns
    // sized, the grid's hint.
    void refreshList();
    void headerClick(int column);
    void entryDoubleClick(int row);
    void toggleHideColumn(QAction* item, bool hidden);
    void toggleAlwaysOnTop(bool on);
    // Icon of the self-extractor.
    void showIcon(const QString& file, int index);
    void DefaultIcoClick();
    void BrowseIconClick();
    void BrowseExtractClick();
    void DelHistExtractClick();
    void BrowseDefDirClick();
    void DelHistDefDirClick();
    void ExtractToDoubleClick();
    SelfExtractorChoices selfExtractorChoices() const;

signals:
    // The window closed (by Quit or its close button); the program ends.
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildControls();
    QWidget* buildAddPage();
    QWidget* buildExtractPage();
    QWidget* buildDeletePage();
    QWidget* buildConvertPage();
    QWidget* buildHeadersPage();
    QWidget* buildSideColumn();
    void buildMenu();
    void connectControls();
    void loadSettings();
    void saveSettings();
    void applyArgument();
    void showArchivePath();
    void sizeColumns();
    void hideColumns();
    QList<std::pair<int, QAction*>> hideableColumns() const;
    void layoutPathColumns();
    bool formKey(int key, Qt::KeyboardModifiers modifiers, QObject* watched);
    bool pathComboKey(QComboBox* combo, const QKeyEvent* key);
    // While an operation runs, another command is refused; Quit and Esc ask whether to stop.
    bool refuseWhileBusy();
    void askStop();
    void setBusy(bool busy);
    void messageButtonToggled(QCheckBox* box, bool on);
    void setIconIndexEnabled(bool enabled);

    ArchiveArgument m_argument;
    ArchiveManager m_manager;
    ContentsModel m_model;
    QString m_settingsFile;
    QString m_destination;
    QString m_command;
    QByteArray m_icon;
    bool m_busy = false;
    // While above zero, new contents of the archive wait for one refresh at the end (the window
    // being built, a drop of several files).
    int m_refreshHeld = 1;
    bool m_quitting = false;
};

} // namespace ksv
