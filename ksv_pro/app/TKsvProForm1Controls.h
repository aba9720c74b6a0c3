#pragma once

#include <QList>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QStatusBar;
class QTabWidget;
class QWidget;

namespace ksv {

class BlinkingLabel;
class HemisphereButton;
class PathLabel;
class ScheduleGroup;
class UpDownField;

// The controls of the query editor's window, created with their names, captions and hints the
// way a form file describes them. Every control's objectName is its member name.
struct TKsvProForm1Controls
{
    // The page control: each page carries its two command tiles; the query's controls (Shared)
    // sit on whichever page is shown.
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabAdd = nullptr;
    QWidget* TabDel = nullptr;
    QWidget* Shared = nullptr;

    // Header
    QGroupBox* GbHeader = nullptr;
    QLabel* LbQueryFileCaption = nullptr;
    PathLabel* LbQueryFile = nullptr;
    QLabel* LbTargetFileCaption = nullptr;
    PathLabel* LbTargetFile = nullptr;

    // 1. Query file and the data to save
    QGroupBox* GroupBox1 = nullptr;
    QLabel* LbFileName = nullptr;
    QComboBox* ComboKsvFile = nullptr;
    HemisphereButton* BttnBrowse = nullptr;
    BlinkingLabel* Lb3dNewFileKsv = nullptr;
    HemisphereButton* Bttn3dAddForm = nullptr;
    BlinkingLabel* Lb3dDatas = nullptr;

    // 2. Zip file characteristics
    QGroupBox* GroupBox2 = nullptr;
    QLabel* LbArchiveName = nullptr;
    QLineEdit* EdArchiveName = nullptr;
    QLabel* LbDateZip = nullptr;
    QLabel* LbZipExt = nullptr;
    QCheckBox* CBDatePrefix = nullptr;
    QCheckBox* CBUpdateZip = nullptr;
    QCheckBox* CBExe = nullptr;
    QCheckBox* CBPassWord = nullptr;
    QLabel* LbTxComp = nullptr;
    UpDownField* UpTxComp = nullptr; // field EdTxComp
    QLabel* LbArchAge = nullptr;
    UpDownField* UpArchAge = nullptr; // field EdArchAge
    QLabel* LbSFXOptions = nullptr;

    // 3. Target
    QGroupBox* GroupBox3 = nullptr;
    HemisphereButton* Bttn3DDelComboPath = nullptr;
    QComboBox* ComboPath = nullptr;
    HemisphereButton* Bttn3dBrowseFolder = nullptr;

    // After the run, comment
    QFrame* PnAfter = nullptr;
    QLabel* LbAfter = nullptr;
    QCheckBox* CbAutoClose = nullptr;
    QCheckBox* CbEject = nullptr;
    QCheckBox* CbQuitOS = nullptr;
    QLabel* LbComment = nullptr;
    QLineEdit* EditComment = nullptr;

    // 4. The automation schedule
    ScheduleGroup* GbSchedule = nullptr;

    HemisphereButton* Quitter = nullptr;

    // Command tiles: TabAdd "0" Reset and "+" Save as; TabDel "+" Save and "-" Delete.
    QFrame* PnNew = nullptr;
    HemisphereButton* Btn3dNew = nullptr;
    QLabel* LbNew = nullptr;
    QFrame* PnAdd = nullptr;
    HemisphereButton* Bttn3dAdd = nullptr;
    QLabel* LbAdd = nullptr;
    QFrame* PnModif = nullptr;
    HemisphereButton* Bttn3DModifCmd = nullptr;
    QLabel* LbModif = nullptr;
    QFrame* PnDel = nullptr;
    HemisphereButton* Bttn3dDelCmd = nullptr;
    QLabel* LbDel = nullptr;

    QStatusBar* StatusBar1 = nullptr;

    // Pop-up menu of the window's background
    QMenu* PopupMenu1 = nullptr;
    QAction* PswIni = nullptr;
    QMenu* DatePrefixMenu = nullptr;
    QAction* JJMM = nullptr;
    QAction* MMJJ = nullptr;
    QAction* ShowHints = nullptr;

    // Creates every control inside window (a QMainWindow).
    void build(QWidget* window);
    // Puts the query's controls on the page shown.
    void placeShared(QWidget* page);
    QList<HemisphereButton*> hemisphereButtons() const;
};

} // namespace ksv
