#pragma once

#include "EditedQuery.h"
#include "TKsvProForm1Controls.h"

#include <QMainWindow>
#include <QStringList>

#include <memory>

class CfgSFX;

namespace ksv {

class IniFile;
class TAddForm;

// "Queries management": the query editor's window. It shows one query at a time, held in its
// controls, in the file selection dialog (TAddForm) and in the self-extractor dialog (CfgSFX);
// loading and saving go through QueryFileEditing. Its creation does the program's start:
// settings, shortcut folders, the administrator check, the histories and the query-folder scan.
class TKsvProForm1 : public QMainWindow
{
    Q_OBJECT
public:
    // startArgument: the command line's first argument (a query file to edit, or nothing).
    explicit TKsvProForm1(const QString& startArgument = {}, QWidget* parent = nullptr);
    ~TKsvProForm1() override;

    // The administrator refused the program: main ends it instead of showing the window.
    bool endRequested() const { return m_endRequested; }

    // The start's first argument: a query file when it holds ".KSV" (any case); then it is
    // shown and loaded. False when the argument names no query file.
    bool openStartArgument(const QString& argument);

    const TKsvProForm1Controls& controls() const { return m_ui; }
    TAddForm* addForm() const { return m_addForm; }
    CfgSFX* sfxDialog() const { return m_cfgSfx; }
    bool isModified() const { return m_modified; }
    // The query file field's text.
    QString queryFile() const;
    // The query as the controls hold it.
    EditedQuery currentQuery() const;

public slots:
    // Query file
    void ComboKsvFileChange();
    void BttnBrowseClick();
    void ComboKsvFileClick();
    void EdNumSectionChange();
    bool Enregistrer();
    // Commands; each says whether the query was saved (or deleted).
    bool Bttn3DModifCmdClick();
    bool Bttn3dAddClick();
    void Btn3dNewClick();
    void Bttn3dDelCmdClick();
    void PageControl1Change(int index);
    void Bttn3dAddFormClick();
    void QuitterClick();
    // Asks to save a modified query; false when the user wanted it saved and it was not
    // (the caller then stays where it is).
    bool AskSaveChange();
    void UpdateTop();
    void ListKsvFile(const QString& folder, const QString& mask);
    // Editing
    void EdArchiveNameChange();
    void ComboPathChange();
    void CBExeClick(bool checked);
    void CBDatePrefixClick(bool checked);
    void Bttn3dBrowseFolderClick();
    void Bttn3DDelComboPathClick();
    void DatePrefixMenuPopup();
    void JJMMClick();
    void ShowHintsClick();
    void PswIniClick();
    void LbSFXOptionsClick();
    void GbScheduleClickChecked(bool on);
    // The window's key handler: it sees every key first. True when the key was used.
    bool FormKeyDown(int key, Qt::KeyboardModifiers shift);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void FormCreate(const QString& startArgument);
    bool AskPassAdmini();
    void connectControls();
    void setModified();
    void showQuery(const EditedQuery& query);
    void setQueryFileText(const QString& text);
    // A name without a folder is taken in the query folder.
    QString queryFileNative(const QString& text) const;
    bool queryFileExists() const;
    bool saveAsForChanges();
    void refreshDateLabel();
    void refreshSfxControls(bool sfx);
    void FormMouseMove();
    void centreOnScreen();

    TKsvProForm1Controls m_ui;
    std::unique_ptr<IniFile> m_settings;
    QString m_settingsPath;
    TAddForm* m_addForm = nullptr;
    CfgSFX* m_cfgSfx = nullptr;
    QString m_startMenuFolder;
    QString m_otherFolder;
    bool m_keepStartMenu = true;
    bool m_keepOther = false;
    QString m_adminPassword;
    bool m_modified = false;
    bool m_endRequested = false;
    bool m_showHints = false;
    bool m_loading = false; // controls filled from a query: no edit of the user's
    int m_page = 1;
    QString m_committedFile; // the query file field's text as last chosen or loaded
};

} // namespace ksv
