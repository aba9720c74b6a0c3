#pragma once

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTreeWidget;
class QWidget;

namespace ksv {

class HemisphereButton;
class UpDownField;

// The controls of configksv's window, created with their names, captions and hints. Every
// control's objectName is its member name. The query's controls carry the names the query editor
// gives the same keys.
struct TFormConfigKsvControls
{
    // The list of numbered queries and what acts on it.
    QTreeWidget* LvQueries = nullptr;
    QPushButton* BtNew = nullptr;
    QPushButton* BtCopy = nullptr;
    QPushButton* BtRenumber = nullptr;
    QPushButton* BtDelete = nullptr;

    // The query shown.
    QWidget* PnEditor = nullptr;
    QLabel* LbQueryHeader = nullptr;

    // 1. Data to save
    QGroupBox* GroupBox1 = nullptr;
    QLineEdit* EdData = nullptr;
    HemisphereButton* Bttn3dBrowseData = nullptr;
    QLineEdit* EdFilter = nullptr;
    QLineEdit* EdExclu = nullptr;
    QCheckBox* CbSubDir = nullptr;
    QCheckBox* CbPath = nullptr;

    // 2. Zip file characteristics
    QGroupBox* GroupBox2 = nullptr;
    QLineEdit* EdArchiveName = nullptr;
    QCheckBox* CBDatePrefix = nullptr;
    QCheckBox* CBUpdateZip = nullptr;
    QCheckBox* CBExe = nullptr;
    QCheckBox* CBPassWord = nullptr;
    UpDownField* UpTxComp = nullptr;  // field EdTxComp
    UpDownField* UpArchAge = nullptr; // field EdArchAge
    QLabel* LbSFXOptions = nullptr;

    // 3. Target
    QGroupBox* GroupBox3 = nullptr;
    QLineEdit* EdDest = nullptr;
    HemisphereButton* Bttn3dBrowseFolder = nullptr;

    // After the run, comment
    QCheckBox* CbAutoClose = nullptr;
    QCheckBox* CbEject = nullptr;
    QCheckBox* CbQuitOS = nullptr;
    QLineEdit* EditComment = nullptr;

    QPushButton* BtSave = nullptr;
    QPushButton* BtUndo = nullptr;
    QPushButton* BtClose = nullptr;
    QStatusBar* StatusBar1 = nullptr;

    // Creates every control inside window.
    void build(QWidget* window);
};

} // namespace ksv
