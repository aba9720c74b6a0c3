#pragma once

#include "NumberedQueryRecord.h"
#include "TFormConfigKsvControls.h"

#include <QMainWindow>
#include <QString>

class CfgSFX;

namespace ksv {

// configksv's window: the numbered queries of the settings file on the left (New, Copy,
// Renumber, Delete), the query chosen on the right with every key it holds. Save writes the keys
// that changed; leaving a query with changes (another query, New, Copy, Renumber, Delete,
// closing) asks first.
class TFormConfigKsv : public QMainWindow
{
    Q_OBJECT
public:
    // settingsPath: the native path of the settings file. firstArgument: a query number to open
    // (a new query when it has none), "TOUS" or nothing for the list.
    TFormConfigKsv(QString settingsPath, const QString& firstArgument, QWidget* parent = nullptr);

    const TFormConfigKsvControls& controls() const { return m_ui; }
    // The query shown: its number (0: none), whether it is not saved yet, what its controls hold.
    int shownNumber() const { return m_number; }
    bool shownIsNew() const { return m_isNew; }
    NumberedQueryRecord shownRecord() const;
    bool isModified() const;

    // The commands, as their buttons run them.
    void BtNewClick();
    void BtCopyClick();
    void BtRenumberClick();
    void BtDeleteClick();
    bool BtSaveClick();
    void BtUndoClick();
    void LbSFXOptionsClick();
    void Bttn3dBrowseDataClick();
    void Bttn3dBrowseFolderClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Fills the list from the file and selects number (none when 0 or absent).
    void reloadList(int select);
    // Shows query number as the file holds it, or a new query with the runner's defaults.
    void showQuery(int number);
    void showRecord(const NumberedQueryRecord& record);
    void showNothing();
    void updateHeader();
    // Changes unsaved: asks whether to save them. False when the user cancels or the save failed.
    bool mayLeaveQuery();
    // The number a user types for Copy or Renumber; 0 when cancelled or refused (said).
    int askNumber(const QString& prompt, int proposed);
    void onCurrentItemChanged();
    void setEditorEnabled(bool enabled);

    QString m_settingsPath;
    TFormConfigKsvControls m_ui;
    int m_number = 0;
    bool m_isNew = false;
    // The query as read (what a save compares with) and as first shown by the controls.
    NumberedQueryRecord m_loaded;
    NumberedQueryRecord m_shown;
    // The self-extractor's keys live here between the dialog's visits.
    Query m_sfx;
    bool m_selecting = false;
};

} // namespace ksv
