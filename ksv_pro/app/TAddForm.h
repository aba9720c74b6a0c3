#pragma once

#include "EditedQuery.h"
#include "FileSelection.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QLabel;
class QListWidget;
class QPushButton;
class QStatusBar;
class QTreeView;

namespace ksv {

// "Files to save and/or to exclude": the user walks the folders of a drive, sets a filter,
// picks files and builds the list of what a query saves (with two flags per folder entry) and
// what it leaves out. The lists themselves live in a FileSelection; this dialog shows them and
// turns the user's gestures into its operations. The editor creates it once and keeps it.
class TAddForm : public QDialog
{
    Q_OBJECT
public:
    // settingsPath: native path of the settings file (the filter history).
    explicit TAddForm(const QString& settingsPath, QWidget* parent = nullptr);

    // What the editor reads and writes.
    const FileSelection& selection() const { return m_selection; }
    // A query loaded: its lists, and the flag boxes from storepath and subdir.
    void loadQuery(const QList<SelectionPair>& saved, const QStringList& excluded, bool storePath,
                   bool subDirs);
    // The three lists emptied (a new query).
    void clearLists();
    // The filter history "HWC" stored in the settings file.
    void saveFilterHistory();

    // The folder the tree shows (DOS form, ending with "\"), and choosing one.
    QString folder() const;
    bool setFolder(const QString& dosFolder);
    QString mask() const;

public slots:
    void DirTree1Change();
    void DirTree1Click();
    void ComboWildCarChange();
    void FileListBox1Click();
    void AddFileButClick();
    void ExcluBttnClick();
    void RemoveButClick();
    void SortButClick();
    void SelectedListClick();
    void ExcludeListClick();
    // A flag box clicked, with its coming state.
    void CbPathClick(bool checked);
    void CbSubDirClick(bool checked);

public:
    // Controls, named as the dialog's description names them.
    QComboBox* ComboDrive = nullptr;
    QTreeView* DirTree1 = nullptr;
    QComboBox* ComboWildCar = nullptr;
    QPushButton* AddFileBut = nullptr;
    QListWidget* FileListBox1 = nullptr;
    QCheckBox* CbPath = nullptr;
    QCheckBox* CbSubDir = nullptr;
    QPushButton* RemoveBut = nullptr;
    QPushButton* ExcluBttn = nullptr;
    QPushButton* Button3 = nullptr;
    QLabel* LbNote = nullptr;
    QListWidget* SelectedList = nullptr;
    QListWidget* SelectedList11 = nullptr; // the stored entries, hidden
    QPushButton* SortBut = nullptr;
    QListWidget* ExcludeList = nullptr;
    QStatusBar* StatusBar1 = nullptr;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void fillDrives();
    void showDrive(const QString& root);
    void refreshSaveList(int scrollTo = -1);
    void refreshExcludeList(int scrollTo = -1);
    QList<int> selectedRows(const QListWidget* list) const;
    void addFilterToHistory();

    QString m_settingsPath;
    FileSelection m_selection;
    QFileSystemModel* m_folders = nullptr;
};

} // namespace ksv
