/*
 * Edits backup query files: it loads a query file into the window's controls, gathers the controls
 * back into an EditedQuery, and writes it to the file while keeping the scheduler list and
 * shortcut folders in step. m_committedFile names the query the controls show, and every load and
 * save goes through it rather than through the text being typed. m_modified records unsaved edits,
 * and AskSaveChange must run before anything replaces the shown query: a file change, a page
 * change or closing. m_loading keeps values that showQuery sets from counting as edits. An
 * application-wide event filter routes keys, tooltips and clicks on tiles and labels to the same
 * slots the buttons use.
 */
#include "TKsvProForm1.h"

#include "AdminPassword.h"
#include "BlinkingLabel.h"
#include "CfgSFX.h"
#include "Clock.h"
#include "ComboHistoryAdapter.h"
#include "Dialogs.h"
#include "EditorTexts.h"
#include "HemisphereButton.h"
#include "IniFile.h"
#include "KeystrokeFilter.h"
#include "NativePath.h"
#include "PackageLaunchers.h"
#include "PackagePaths.h"
#include "PackageStrings.h"
#include "PackageSystem.h"
#include "PackageTime.h"
#include "PathLabel.h"
#include "QueryFolderScan.h"
#include "ScheduleGroup.h"
#include "Settings.h"
#include "SettingsKeys.h"
#include "SystemActions.h"
#include "TAddForm.h"
#include "TFormPswIni.h"
#include "TPassAdmini.h"
#include "UpDownField.h"
#include "WindowRegistry.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>

namespace ksv {

using namespace EditorTexts;

namespace {

// Indexes of PageControl1's two pages; m_page holds one of them and picks how AskSaveChange saves
// and what UpdateTop shows.
constexpr int TabAddPage = 0;
constexpr int TabDelPage = 1;

// Relative query names are resolved against this folder by queryFileNative, and the F12 key
// rescans it.
QString queryFolder()
{
    return CheminProg() + QStringLiteral("Ksv\\");
}

// The folder the Open and Save-as dialogs start in.
QString dialogFolder()
{
    return CheminProg() + QStringLiteral("ksv");
}

// An empty native path counts as no folder, so Enregistrer offers to create it.
bool isFolder(const QString& path)
{
    const QString native = NativePath::of(path);
    return !native.isEmpty() && QFileInfo(native).isDir();
}

} // namespace

// The settings file, the IniFile and the add form must exist before FormCreate, because FormCreate
// reads settings and showQuery fills m_addForm. The page is set before connectControls, so no
// change signal fires and m_page starts equal to the tab shown.
TKsvProForm1::TKsvProForm1(const QString& startArgument, QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("KsvProForm1"));
    setWindowTitle(editorCaption());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    m_ui.build(this);
    m_ui.PageControl1->setCurrentIndex(TabDelPage);
    m_page = TabDelPage;

    // Unit start-up: the settings file, also the package's.
    m_settingsPath = Settings::settingsFilePath();
    Settings::setIniFileName(m_settingsPath);
    m_settings = std::make_unique<IniFile>(m_settingsPath);
    m_addForm = new TAddForm(m_settingsPath, this);
    m_cfgSfx = new CfgSFX(this);

    connectControls();
    qApp->installEventFilter(this);
    FormCreate(startArgument);

    // Fixed border: the size the controls need.
    setFixedSize(sizeHint());
    // The fixed size is taken after FormCreate has filled the controls. FormCreate may stop early
    // and set m_endRequested, but construction still finishes.
    centreOnScreen();
}

TKsvProForm1::~TKsvProForm1()
{
    // Takes off the application-wide filter installed in the constructor.
    qApp->removeEventFilter(this);
}

void TKsvProForm1::connectControls()
{
    const TKsvProForm1Controls& ui = m_ui;
    // Both activation and Return go to ComboKsvFileChange, which returns at once when the text
    // already equals m_committedFile, so a double trigger does nothing.
    connect(ui.ComboKsvFile, &QComboBox::textActivated, this, &TKsvProForm1::ComboKsvFileChange);
    connect(ui.ComboKsvFile->lineEdit(), &QLineEdit::returnPressed, this, &TKsvProForm1::ComboKsvFileChange);
    connect(ui.BttnBrowse, &QAbstractButton::clicked, this, &TKsvProForm1::BttnBrowseClick);
    connect(ui.Bttn3dAddForm, &QAbstractButton::clicked, this, &TKsvProForm1::Bttn3dAddFormClick);
    connect(ui.Btn3dNew, &QAbstractButton::clicked, this, &TKsvProForm1::Btn3dNewClick);
    connect(ui.Bttn3dAdd, &QAbstractButton::clicked, this, &TKsvProForm1::Bttn3dAddClick);
    connect(ui.Bttn3DModifCmd, &QAbstractButton::clicked, this, &TKsvProForm1::Bttn3DModifCmdClick);
    connect(ui.Bttn3dDelCmd, &QAbstractButton::clicked, this, &TKsvProForm1::Bttn3dDelCmdClick);
    connect(ui.Bttn3dBrowseFolder, &QAbstractButton::clicked, this, &TKsvProForm1::Bttn3dBrowseFolderClick);
    connect(ui.Bttn3DDelComboPath, &QAbstractButton::clicked, this, &TKsvProForm1::Bttn3DDelComboPathClick);
    connect(ui.Quitter, &QAbstractButton::clicked, this, &TKsvProForm1::QuitterClick);
    connect(ui.PageControl1, &QTabWidget::currentChanged, this, &TKsvProForm1::PageControl1Change);

    // The user's edits mark the query modified; text set from code only refreshes the header.
    connect(ui.EdArchiveName, &QLineEdit::textEdited, this, &TKsvProForm1::EdArchiveNameChange);
    // textChanged also fires when code sets the text, so the header follows loads without marking
    // the query modified.
    connect(ui.EdArchiveName, &QLineEdit::textChanged, this, &TKsvProForm1::UpdateTop);
    connect(ui.ComboPath->lineEdit(), &QLineEdit::textEdited, this, &TKsvProForm1::ComboPathChange);
    connect(ui.ComboPath, &QComboBox::textActivated, this, &TKsvProForm1::ComboPathChange);
    connect(ui.ComboPath, &QComboBox::editTextChanged, this, &TKsvProForm1::UpdateTop);
    KeystrokeFilter::install(ui.EdArchiveName);
    // The entered signal of the filter installed on ComboPath adds the typed folder to its history
    // and refreshes the header.
    connect(KeystrokeFilter::install(ui.ComboPath), &KeystrokeFilter::entered, this, [this] {
        ComboHistoryAdapter::addCurrentText(m_ui.ComboPath);
        UpdateTop();
    });

    // Check boxes report the user's click with the state it brings; code setting them does not.
    connect(ui.CBExe, &QCheckBox::clicked, this, &TKsvProForm1::CBExeClick);
    connect(ui.CBDatePrefix, &QCheckBox::clicked, this, &TKsvProForm1::CBDatePrefixClick);
    // These boxes have no other effect in this window than marking the query modified.
    for (QCheckBox* box : {ui.CBPassWord, ui.CBUpdateZip, ui.CbAutoClose, ui.CbEject, ui.CbQuitOS})
        connect(box, &QCheckBox::clicked, this, &TKsvProForm1::setModified);
    connect(ui.EditComment, &QLineEdit::textEdited, this, &TKsvProForm1::setModified);
    for (UpDownField* field : {ui.UpTxComp, ui.UpArchAge}) {
        // valueChanged also fires when showQuery sets the values; m_loading stops those from
        // marking the query modified.
        connect(field, &QSpinBox::valueChanged, this, [this] {
            if (!m_loading)
                setModified();
        });
    }
    connect(ui.GbSchedule, &ScheduleGroup::GbScheduleClickChecked, this,
            &TKsvProForm1::GbScheduleClickChecked);

    connect(ui.PswIni, &QAction::triggered, this, &TKsvProForm1::PswIniClick);
    connect(ui.DatePrefixMenu, &QMenu::aboutToShow, this, &TKsvProForm1::DatePrefixMenuPopup);
    // Both date-order actions share one slot, which tells them apart by sender().
    connect(ui.JJMM, &QAction::triggered, this, &TKsvProForm1::JJMMClick);
    connect(ui.MMJJ, &QAction::triggered, this, &TKsvProForm1::JJMMClick);
    connect(ui.ShowHints, &QAction::triggered, this, &TKsvProForm1::ShowHintsClick);
}

// ------------------------------------------------------------------------------------------
// Start

void TKsvProForm1::FormCreate(const QString& startArgument)
{
    // 2. Shortcut folders.
    const GeneralSettings general = GeneralSettings::load(*m_settings);
    // Kept shortcut folders are created up front so the shortcut step of Enregistrer finds them;
    // an empty folder name is skipped.
    m_startMenuFolder = general.startMenuShortcutFolder();
    m_otherFolder = general.otherShortcutFolder();
    m_keepStartMenu = general.bstartsav;
    m_keepOther = general.botherlnk;
    if (m_keepStartMenu && !m_startMenuFolder.isEmpty())
        QDir().mkpath(NativePath::of(m_startMenuFolder));
    if (m_keepOther && !m_otherFolder.isEmpty())
        QDir().mkpath(NativePath::of(m_otherFolder));

    // 3. Date-prefix order.
    m_ui.JJMM->setChecked(general.dm);
    m_ui.MMJJ->setChecked(!general.dm);

    // 4. Administrator.
    if (!AskPassAdmini()) {
        m_endRequested = true;
        return;
    }

    // 6. Histories, 7. the query folder.
    ComboHistoryAdapter::load(m_ui.ComboKsvFile, m_settingsPath, SettingsKeys::history::KsvFile);
    ComboHistoryAdapter::load(m_ui.ComboPath, m_settingsPath, SettingsKeys::history::HistoryNOParmDir);
    // Rescanning rewrites the file history, and the field's text then becomes the committed query
    // file.
    ListKsvFile(queryFolder(), QStringLiteral("*.ksv"));
    m_committedFile = queryFile();

    // The query file of the command line, else the one the field names, is shown: the controls
    // always show the query of the field, so that a save never writes them over a query they
    // do not show. Without one, the controls take the defaults with an empty name and comment.
    if (openStartArgument(startArgument)) {
        // loaded
    } else if (queryFileExists()) {
        // The committed file exists, so it is loaded from disk.
        EdNumSectionChange();
    } else {
        EditedQuery defaults;
        // Defaults keep the destination the history put in ComboPath.
        defaults.dest = m_ui.ComboPath->currentText();
        showQuery(defaults);
        m_ui.EdArchiveName->clear();
        m_ui.EditComment->clear();
        UpdateTop();
    }
    // 8.
    m_modified = false;
}

// Returns whether the editor may be used. Access is granted when the KESTRAVE window is open, when
// no password is set, when the typed password matches, or when admin.c is set even after a wrong
// one. A cancelled password dialog is compared as an empty string. Only when none of these holds
// is the error shown and false returned.
bool TKsvProForm1::AskPassAdmini()
{
    // The runner is open: its user got in already.
    if (WindowRegistry::exists(QStringLiteral("KESTRAVE")))
        return true;
    const AdminFlags admin = AdminFlags::load(*m_settings);
    // Stored before the check, so it is kept even when no password is set.
    m_adminPassword = admin.passw;
    if (!admin.hasPassword())
        return true;
    const QString typed = TPassAdmini::ask(this).value_or(QString());
    if (AdminPassword::matches(admin.passw, typed))
        return true;
    if (admin.c)
        return true;
    dialogs().message(MessageKind::Error, forbiddenUse(), {Button::Ok});
    return false;
}

bool TKsvProForm1::openStartArgument(const QString& argument)
{
    // The test is case-insensitive and matches anywhere, so "C:\Q\daily.ksv" passes and a plain
    // folder argument does not.
    if (!argument.toUpper().contains(QLatin1String(".KSV")))
        return false;
    // A resolved name without any dot gets ".KSV" appended.
    QString file = GetShellPathName(argument);
    if (!file.contains(QLatin1Char('.')))
        file += QStringLiteral(".KSV");
    setQueryFileText(file);
    // The association's "Edit KSV file" opens the file for editing: it is loaded.
    EdNumSectionChange();
    return true;
}

void TKsvProForm1::centreOnScreen()
{
    // Without a primary screen the window keeps its position. For an available area centred on
    // (960, 520) and a 600×400 window, it moves to (660, 320).
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

// ------------------------------------------------------------------------------------------
// The query file

QString TKsvProForm1::queryFile() const
{
    // This is the text as typed and may differ from m_committedFile until ComboKsvFileChange takes
    // it.
    return m_ui.ComboKsvFile->currentText().trimmed();
}

QString TKsvProForm1::queryFileNative(const QString& text) const
{
    if (text.isEmpty())
        return {};
    QString path = text;
    // A bare name, with no ':', no '\' and no leading '/', is resolved against the query folder;
    // e.g. "daily.ksv" becomes CheminProg() followed by "Ksv\daily.ksv". Empty text gives an empty
    // path.
    if (!path.contains(QLatin1Char(':')) && !path.contains(QLatin1Char('\\')) &&
        !path.startsWith(QLatin1Char('/')))
        path = queryFolder() + path;
    return NativePath::of(path);
}

bool TKsvProForm1::queryFileExists() const
{
    // Tests the committed file, not the text being typed.
    const QString native = queryFileNative(m_committedFile);
    return !native.isEmpty() && QFileInfo(native).isFile();
}

// Keeps the field and m_committedFile in step without loading; callers load with
// EdNumSectionChange when they need to.
void TKsvProForm1::setQueryFileText(const QString& text)
{
    m_ui.ComboKsvFile->setEditText(text);
    m_committedFile = text;
}

void TKsvProForm1::ListKsvFile(const QString& folder, const QString& mask)
{
    const QStringList files = QueryFolderScan::ListKsvFile(m_settingsPath, folder, mask);
    // An empty scan leaves the combo as it is.
    if (files.isEmpty())
        return;
    // The list comes from the history just written; the field keeps the query it shows.
    const QString shown = queryFile();
    // Reloading the items replaces the edit text, so the shown name is put back afterwards.
    ComboHistoryAdapter::load(m_ui.ComboKsvFile, m_settingsPath, SettingsKeys::history::KsvFile);
    if (!shown.isEmpty())
        m_ui.ComboKsvFile->setEditText(shown);
}

void TKsvProForm1::ComboKsvFileChange()
{
    QString text = queryFile();
    if (text == m_committedFile)
        return;
    // Refused, meaning the save was declined or failed, so the field goes back to the committed
    // file and nothing loads.
    if (!AskSaveChange()) {
        m_ui.ComboKsvFile->setEditText(m_committedFile);
        return;
    }
    // Empty text clears the committed file but loads nothing, so the controls keep the previous
    // query.
    if (text.isEmpty()) {
        m_committedFile.clear();
        UpdateTop();
        return;
    }
    // A name without a dot gets the extension; e.g. "daily" becomes "daily.KSV".
    if (!text.contains(QLatin1Char('.')))
        text += QStringLiteral(".KSV");
    setQueryFileText(text);
    EdNumSectionChange();
}

void TKsvProForm1::BttnBrowseClick()
{
    const std::optional<QString> chosen = dialogs().openFile(openCaption(), dialogFolder(), openFilter());
    if (!chosen)
        return;
    m_ui.ComboKsvFile->setEditText(*chosen);
    // Going through ComboKsvFileChange asks about unsaved edits first.
    ComboKsvFileChange();
    // The name enters the history only when it was taken. A chosen name without a dot gets ".KSV"
    // appended, no longer equals the chosen text, and so is not added.
    if (m_committedFile == *chosen)
        ComboHistoryAdapter::addCurrentText(m_ui.ComboKsvFile);
}

void TKsvProForm1::ComboKsvFileClick()
{
    // Does nothing unless TestCTRL_LR returns true.
    if (!TestCTRL_LR())
        return;
    // The history goes; the query shown stays.
    const QString shown = queryFile();
    m_ui.ComboKsvFile->clear();
    m_ui.ComboKsvFile->setEditText(shown);
}

void TKsvProForm1::EdNumSectionChange()
{
    const QString file = m_committedFile;
    // Loads from the committed file. The returned query is shown even when a problem is reported.
    const QueryLoad load =
        QueryFileEditing::load(queryFileNative(file), Settings::historyCfgDir(*m_settings));
    showQuery(load.query);
    if (!load.problem.isEmpty()) {
        // Binary content or a missing section gets the "not a query file" message; any other
        // problem gets the "cannot read" message.
        const bool notQuery = load.problem == binaryContent() || load.problem == noSectionContent();
        dialogs().message(MessageKind::Warning,
                          notQuery ? notAQueryFile(file, load.problem) : cannotReadQuery(file, load.problem),
                          {Button::Ok});
    }
    // Reads the schedule text that showQuery just put into Edit1; a non-empty result is an error
    // message to show.
    const QString error = m_ui.GbSchedule->ListBox1Click();
    if (!error.isEmpty())
        dialogs().message(MessageKind::Warning, unreadableSchedule(load.query.scheduleText, error),
                          {Button::Ok});
    UpdateTop();
    // A fresh load has no unsaved edits, whatever the loading steps triggered.
    m_modified = false;
}

void TKsvProForm1::showQuery(const EditedQuery& q)
{
    // m_loading is on for the whole fill, so the spin boxes' valueChanged does not mark the query
    // modified.
    m_loading = true;
    const TKsvProForm1Controls& ui = m_ui;
    ui.EdArchiveName->setText(q.arch);
    ui.ComboPath->setEditText(q.dest);
    ui.CBDatePrefix->setChecked(q.date);
    ui.CBUpdateZip->setChecked(q.update);
    ui.CBExe->setChecked(q.sfx);
    ui.CBPassWord->setChecked(q.pass);
    ui.UpTxComp->setValue(q.level);
    ui.UpArchAge->setValue(q.maxfile);
    ui.EditComment->setText(q.note);
    ui.CbAutoClose->setChecked(q.autoclose);
    ui.CbEject->setChecked(q.eject);
    ui.CbQuitOS->setChecked(q.qw95);
    m_cfgSfx->setOptions(q.sfxOptions);
    m_addForm->loadQuery(q.adds, q.excludes, q.storePath, q.subDirs);
    ui.GbSchedule->Edit1->setText(q.scheduleText);
    ui.GbSchedule->setScheduled(q.scheduled);
    // The extension and date labels are refreshed last because they read the checkboxes set above.
    refreshSfxControls(q.sfx);
    refreshDateLabel();
    m_loading = false;
}

// The inverse of showQuery, including the add form's lists and its two flag boxes.
EditedQuery TKsvProForm1::currentQuery() const
{
    const TKsvProForm1Controls& ui = m_ui;
    EditedQuery q;
    q.arch = ui.EdArchiveName->text();
    q.dest = ui.ComboPath->currentText();
    q.date = ui.CBDatePrefix->isChecked();
    q.update = ui.CBUpdateZip->isChecked();
    q.sfx = ui.CBExe->isChecked();
    q.pass = ui.CBPassWord->isChecked();
    q.level = ui.UpTxComp->value();
    q.maxfile = ui.UpArchAge->value();
    q.note = ui.EditComment->text();
    q.autoclose = ui.CbAutoClose->isChecked();
    q.eject = ui.CbEject->isChecked();
    q.qw95 = ui.CbQuitOS->isChecked();
    q.sfxOptions = m_cfgSfx->options();
    q.scheduled = ui.GbSchedule->isScheduled();
    q.scheduleText = ui.GbSchedule->scheduleText();
    q.adds = m_addForm->selection().saveList();
    q.excludes = m_addForm->selection().excludeList();
    q.storePath = m_addForm->CbPath->isChecked();
    q.subDirs = m_addForm->CbSubDir->isChecked();
    return q;
}

// ------------------------------------------------------------------------------------------
// Saving

bool TKsvProForm1::Enregistrer()
{
    // 1. The target folder.
    const QString target = m_ui.ComboPath->currentText();
    // Paths of three characters or fewer, such as "C:\" or an empty target, skip the folder check.
    // A failed creation is reported, but the save goes on.
    if (target.size() > 3 && !isFolder(target)) {
        if (dialogs().message(MessageKind::Warning, createFolderQuestion(target),
                              {Button::Yes, Button::No}) == Button::Yes) {
            const QString native = NativePath::of(target);
            if (native.isEmpty() || !QDir().mkpath(native))
                dialogs().message(MessageKind::Error, cannotCreateFolder(target), {Button::Ok});
        }
    }
    // 2. A name.
    if (m_ui.EdArchiveName->text().isEmpty()) {
        dialogs().message(MessageKind::Error, noArchiveName(), {Button::Ok});
        return false;
    }
    // 3.-5. The query file, in one write that keeps the old file whole when it fails.
    const QString file = m_committedFile;
    const EditedQuery query = currentQuery();
    const Status saved = QueryFileEditing::save(queryFileNative(file), query);
    if (!saved) {
        dialogs().message(MessageKind::Error, cannotSaveQuery(file, saved.message()), {Button::Ok});
        return false;
    }
    // The scheduler list is updated only after the query file was written.
    QueryFileEditing::updateSchedulerList(m_settingsPath, query.scheduleText, file, query.scheduled);
    // 6. Shortcuts.
    if (m_keepStartMenu)
        CreerIconesDemarrer2(m_settingsPath, m_startMenuFolder);
    if (m_keepOther)
        CreerIconesDemarrer2(m_settingsPath, m_otherFolder);
    // 7.
    dialogs().message(MessageKind::Information, querySaved(), {Button::Ok});
    m_modified = false;
    return true;
}

bool TKsvProForm1::Bttn3DModifCmdClick()
{
    // A name typed into the field and not yet taken is taken first.
    if (queryFile() != m_committedFile) {
        // Takes the typed name first. If the user declined or the save failed, the field reverts
        // and the command stops. Cleared text passes this step and then fails the existence check.
        ComboKsvFileChange();
        if (queryFile() != m_committedFile)
            return false;
    }
    if (!queryFileExists()) {
        dialogs().message(MessageKind::Error, chooseExistingFile(), {Button::Ok});
        return false;
    }
    const QString name = m_ui.EdArchiveName->text();
    // An empty name passes here; Enregistrer rejects it.
    if (!name.isEmpty() && !IsStringGoodForDirectory(name)) {
        dialogs().message(MessageKind::Error, forbiddenCharacters(), {Button::Ok});
        return false;
    }
    // Called before Enregistrer, so whatever it changes in the schedule group is in the saved
    // query.
    m_ui.GbSchedule->relitcomClick(m_committedFile);
    if (!Enregistrer())
        return false;
    // Reloading shows what the file now holds and clears m_modified.
    EdNumSectionChange();
    return true;
}

bool TKsvProForm1::Bttn3dAddClick()
{
    std::optional<QString> chosen = dialogs().saveFile(saveAsDialogCaption(), dialogFolder(), saveAsFilter());
    // A cancelled dialog saves nothing (the field may still name the query shown before).
    if (!chosen || chosen->isEmpty())
        return false;
    QString name = *chosen;
    // When MakeArchName of the name has no dot, ".ksv" is appended.
    if (!MakeArchName(name, false, false).contains(QLatin1Char('.')))
        name += QStringLiteral(".ksv");
    const QString native = queryFileNative(name);
    // Declining the overwrite stops before anything changes.
    if (!native.isEmpty() && QFileInfo::exists(native) &&
        dialogs().message(MessageKind::Confirmation, overwriteQuestion(name), {Button::Yes, Button::No}) ==
            Button::No)
        return false;
    // The committed file is switched before saving so Enregistrer writes the new file. If the save
    // fails, the field still names the new file.
    setQueryFileText(name);
    m_ui.Lb3dNewFileKsv->setText(name);
    ComboHistoryAdapter::addCurrentText(m_ui.ComboKsvFile);
    UpdateTop();
    m_ui.GbSchedule->relitcomClick(name);
    if (!Enregistrer())
        return false;
    EdNumSectionChange();
    return true;
}

// Returns whether the caller may replace the shown query. It is true when nothing changed, when
// the user discards, or when the save succeeded.
bool TKsvProForm1::AskSaveChange()
{
    if (!m_modified)
        return true;
    if (dialogs().message(MessageKind::Confirmation, saveChangesQuestion(), {Button::Yes, Button::No}) ==
        Button::No) {
        // Discarding clears the flag so the same question is not asked again.
        m_modified = false;
        return true;
    }
    // A new query, or one whose file is gone, is saved where the user says: never over the
    // query the hidden field still names, never dropped without a word.
    const bool saved = m_page == TabAddPage || !queryFileExists() ? Bttn3dAddClick() : Bttn3DModifCmdClick();
    if (saved)
        m_modified = false;
    return saved;
}

// ------------------------------------------------------------------------------------------
// Commands

void TKsvProForm1::Btn3dNewClick()
{
    // Names a default new file in the program folder without loading it or asking about unsaved
    // edits; the controls keep the previous query's values.
    m_ui.GbSchedule->Reset();
    setQueryFileText(CheminProg() + defaultNewQueryFile());
    UpdateTop();
}

void TKsvProForm1::Bttn3dDelCmdClick()
{
    // Typed text is put back so the question and the deletion concern the query shown.
    if (queryFile() != m_committedFile)
        m_ui.ComboKsvFile->setEditText(m_committedFile);
    if (dialogs().message(MessageKind::Confirmation, deleteQuestion(), {Button::Yes, Button::No}) ==
        Button::No)
        return;
    const QString file = m_committedFile;
    const QString native = queryFileNative(file);
    // A file that is already gone is not deleted, but its history entries are still removed.
    if (!native.isEmpty() && QFileInfo::exists(native)) {
        QFile target(native);
        if (!target.remove()) {
            dialogs().message(MessageKind::Error, cannotDeleteQuery(file, target.errorString()),
                              {Button::Ok});
            return;
        }
        // A deleted query is no longer scheduled.
        Schedule gone;
        gone.queryFile = file;
        QueryFileEditing::updateSchedulerList(m_settingsPath, encodeSchedule(gone), file, false);
    }
    QComboBox* combo = m_ui.ComboKsvFile;
    // Runs backwards so removing an item does not shift the ones still to visit; names match
    // case-insensitively.
    for (int i = combo->count() - 1; i >= 0; --i) {
        if (combo->itemText(i).compare(file, Qt::CaseInsensitive) == 0)
            combo->removeItem(i);
    }
    // Falls back to the first remaining history item, or to empty, and loads it.
    setQueryFileText(combo->count() > 0 ? combo->itemText(0) : QString());
    EdNumSectionChange();
}

void TKsvProForm1::PageControl1Change(int index)
{
    // Returning to the current page, for example after a declined change, does nothing.
    if (index == m_page)
        return;
    // The page shown stays while the question is asked; it changes only when the user may go.
    {
        // The tab goes back under a signal blocker so this slot is not re-entered while the
        // question is open.
        const QSignalBlocker blocker(m_ui.PageControl1);
        m_ui.PageControl1->setCurrentIndex(m_page);
    }
    if (!AskSaveChange())
        return;
    m_page = index;
    // The shared controls move onto the page now shown.
    m_ui.placeShared(m_ui.PageControl1->widget(index));
    {
        const QSignalBlocker blocker(m_ui.PageControl1);
        m_ui.PageControl1->setCurrentIndex(index);
    }
    const bool adding = index == TabAddPage;
    m_ui.ComboKsvFile->setVisible(!adding);
    m_ui.BttnBrowse->setVisible(!adding);
    m_ui.Lb3dNewFileKsv->setVisible(adding);
    m_ui.Lb3dNewFileKsv->setBlinking(adding);
    if (adding) {
        // The add page shows a generated file name with the date prefix, a default archive name,
        // emptied lists and a reset schedule. The blinking label is what UpdateTop shows as the
        // query file there.
        m_ui.Lb3dNewFileKsv->setText(Jour(true, true) + newFileName());
        m_ui.EdArchiveName->setText(newArchiveName());
        m_addForm->clearLists();
        m_ui.GbSchedule->Reset();
        UpdateTop();
    } else {
        // The history's last query file; before the history has one, the query shown before.
        const QString last = m_settings->readString(SettingsKeys::KsvFile, SettingsKeys::history::last);
        // Back on the modify page, the history's last query file is loaded.
        setQueryFileText(last.isEmpty() ? m_committedFile : last);
        m_ui.GbSchedule->Reset();
        UpdateTop();
        EdNumSectionChange();
    }
}

void TKsvProForm1::Bttn3dAddFormClick()
{
    // Marked modified before the dialog opens, even if nothing is changed in it.
    setModified();
    m_addForm->exec();
}

void TKsvProForm1::QuitterClick()
{
    close();
}

void TKsvProForm1::closeEvent(QCloseEvent* event)
{
    // FormClose
    if (!AskSaveChange()) {
        // Refusing keeps the window open and skips every step below.
        event->ignore();
        return;
    }
    // The scheduler takes the schedules as they are now.
    WinExecAndWait32(CheminProg() + QStringLiteral("Ksv_Run.exe"), 1, false);
    ComboHistoryAdapter::save(m_ui.ComboKsvFile, m_settingsPath, SettingsKeys::history::KsvFile);
    ComboHistoryAdapter::save(m_ui.ComboPath, m_settingsPath, SettingsKeys::history::HistoryNOParmDir);
    m_addForm->saveFilterHistory();
    event->accept();
}

// ------------------------------------------------------------------------------------------
// Editing

void TKsvProForm1::setModified()
{
    m_modified = true;
}

void TKsvProForm1::UpdateTop()
{
    // On the add page the header names the new file label; otherwise it names the typed query
    // file.
    m_ui.LbQueryFile->setText(m_page == TabAddPage ? m_ui.Lb3dNewFileKsv->text() : queryFile());
    const QString name = m_ui.EdArchiveName->text();
    // Joins destination, date label, archive name and extension label; e.g. "D:\Backup\" and
    // "docs" give "D:\Backup\", then the date label, "docs" and the extension label.
    m_ui.LbTargetFile->setText(name.isEmpty() ? headerNoArchive()
                                              : m_ui.ComboPath->currentText() + m_ui.LbDateZip->text() +
                                                    name + m_ui.LbZipExt->text());
}

void TKsvProForm1::EdArchiveNameChange()
{
    setModified();
    UpdateTop();
}

void TKsvProForm1::ComboPathChange()
{
    setModified();
    UpdateTop();
}

void TKsvProForm1::refreshDateLabel()
{
    // Jour receives the day-first choice and whether a prefix is wanted.
    m_ui.LbDateZip->setText(Jour(m_ui.JJMM->isChecked(), m_ui.CBDatePrefix->isChecked()));
}

void TKsvProForm1::refreshSfxControls(bool sfx)
{
    // The extension label feeds UpdateTop's target name; the options label is visible only for
    // self-extracting archives.
    m_ui.LbZipExt->setText(sfx ? exeExtension() : zipExtension());
    m_ui.LbSFXOptions->setVisible(sfx);
}

void TKsvProForm1::CBExeClick(bool checked)
{
    setModified();
    refreshSfxControls(checked);
    SfxOptions options = m_cfgSfx->options();
    // The icon index is reset to the one the settings propose for the new state, replacing any
    // chosen before.
    options.icoIndex = Settings::proposedIconIndex(*m_settings, checked);
    m_cfgSfx->setOptions(options);
    UpdateTop();
}

void TKsvProForm1::CBDatePrefixClick(bool checked)
{
    setModified();
    m_ui.LbDateZip->setText(Jour(m_ui.JJMM->isChecked(), checked));
    UpdateTop();
}

void TKsvProForm1::Bttn3dBrowseFolderClick()
{
    const std::optional<QString> chosen = dialogs().chooseFolder(QString(), m_ui.ComboPath->currentText());
    // A cancelled dialog leaves the target as it was.
    if (!chosen || chosen->isEmpty())
        return;
    // A trailing slash keeps UpdateTop's concatenation from joining folder and file name.
    m_ui.ComboPath->setEditText(AppendSlash(*chosen));
    ComboHistoryAdapter::addCurrentText(m_ui.ComboPath);
    ComboPathChange();
}

void TKsvProForm1::Bttn3DDelComboPathClick()
{
    // Replaces the destination history with the drives; this does not mark the query modified.
    ComboHistoryAdapter::fillWithDrives(m_ui.ComboPath);
    UpdateTop();
}

void TKsvProForm1::DatePrefixMenuPopup()
{
    // The item texts are rebuilt from today's date each time the menu opens.
    const QDate today = Clock::today();
    m_ui.JJMM->setText(dayMonthItem(today));
    m_ui.MMJJ->setText(monthDayItem(today));
}

void TKsvProForm1::JJMMClick()
{
    // Either item swaps the two marks (the action clicked has toggled itself already).
    const bool dayFirst = sender() == m_ui.MMJJ ? !m_ui.MMJJ->isChecked() : m_ui.JJMM->isChecked();
    m_ui.JJMM->setChecked(dayFirst);
    m_ui.MMJJ->setChecked(!dayFirst);
    // The order goes to the settings at once, not with the query.
    m_settings->writeBool(SettingsKeys::General, SettingsKeys::general::dm, dayFirst);
    refreshDateLabel();
    UpdateTop();
}

void TKsvProForm1::ShowHintsClick()
{
    m_showHints = m_ui.ShowHints->isChecked();
    // The tooltip branch of eventFilter reads m_showHints.
    m_settings->writeBool(SettingsKeys::General, SettingsKeys::general::vhint, m_showHints);
}

void TKsvProForm1::PswIniClick()
{
    TFormPswIni::run(this, m_settingsPath);
}

void TKsvProForm1::LbSFXOptionsClick()
{
    const SfxOptions before = m_cfgSfx->options();
    // A cancelled dialog restores the options. Changing options this way does not mark the query
    // modified.
    if (m_cfgSfx->exec() != QDialog::Accepted)
        m_cfgSfx->setOptions(before);
}

void TKsvProForm1::GbScheduleClickChecked(bool)
{
    setModified();
}

// ------------------------------------------------------------------------------------------
// Keys, mouse

bool TKsvProForm1::FormKeyDown(int key, Qt::KeyboardModifiers shift)
{
    // Only these four modifiers count; keypad and other flags are ignored.
    const Qt::KeyboardModifiers held =
        shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // Alt alone with F11 runs the settings file path; with F12 it opens the committed query as a
    // text file.
    if (held == Qt::AltModifier) {
        if (key == Qt::Key_F11) {
            WinExecAndWait32(NativePath::toDos(m_settingsPath), 1, false);
            return true;
        }
        if (key == Qt::Key_F12) {
            const QString native = queryFileNative(m_committedFile);
            if (!native.isEmpty())
                systemActions().openTextFile(native);
            return true;
        }
    }
    // Escape quits with any modifier, so unsaved edits are asked about first.
    if (key == Qt::Key_Escape) {
        QuitterClick();
        return true;
    }
    // F12 with anything but Alt alone rescans the query folder.
    if (key == Qt::Key_F12) {
        ListKsvFile(queryFolder(), QStringLiteral("*.ksv"));
        return true;
    }
    return false;
}

void TKsvProForm1::FormMouseMove()
{
    // Undoes the raised looks that hovering gave the tiles and the SFX options label.
    for (HemisphereButton* b : m_ui.hemisphereButtons())
        b->setRaised(false);
    m_ui.LbSFXOptions->setFrameShadow(QFrame::Plain);
    m_ui.LbSFXOptions->setLineWidth(0);
}

void TKsvProForm1::contextMenuEvent(QContextMenuEvent* event)
{
    m_ui.PopupMenu1->popup(event->globalPos());
}

bool TKsvProForm1::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::ToolTip:
        // The tooltips follow "Show hints."; the status bar always shows the long hints.
        if (!m_showHints && w && (w->window() == this || w->window() == m_addForm))
            return true;
        break;
    case QEvent::KeyPress:
        // Only keys aimed at this window reach FormKeyDown, so the add form's keys are left alone.
        if (w && w->window() == this) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (FormKeyDown(key->key(), key->modifiers()))
                return true;
        }
        break;
    case QEvent::MouseButtonPress:
        // A press on the combo or its child, such as its line edit.
        if (w && (w == m_ui.ComboKsvFile || w->parentWidget() == m_ui.ComboKsvFile))
            ComboKsvFileClick();
        break;
    case QEvent::MouseMove:
        if (w == m_ui.Shared || w == m_ui.TabAdd || w == m_ui.TabDel)
            FormMouseMove();
        break;
    case QEvent::Enter:
        if (w == m_ui.LbSFXOptions) {
            m_ui.LbSFXOptions->setFrameShadow(QFrame::Raised);
            m_ui.LbSFXOptions->setLineWidth(1);
        }
        break;
    case QEvent::MouseButtonRelease: {
        // A click on a tile, a command label or a blinking label.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A click counts only as an enabled widget's left-button release inside its own rectangle,
        // so dragging off cancels it.
        if (!w || !w->isEnabled() || mouse->button() != Qt::LeftButton ||
            !w->rect().contains(mouse->position().toPoint()))
            break;
        const TKsvProForm1Controls& ui = m_ui;
        if (w == ui.PnNew || w == ui.LbNew)
            Btn3dNewClick();
        else if (w == ui.PnAdd || w == ui.LbAdd || w == ui.Lb3dNewFileKsv)
            Bttn3dAddClick();
        else if (w == ui.PnModif || w == ui.LbModif)
            Bttn3DModifCmdClick();
        else if (w == ui.PnDel || w == ui.LbDel)
            Bttn3dDelCmdClick();
        else if (w == ui.Lb3dDatas)
            Bttn3dAddFormClick();
        else if (w == ui.LbSFXOptions)
            LbSFXOptionsClick();
        else
            break;
        // Handled clicks are consumed; other widgets fall through to QMainWindow.
        return true;
    }
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace ksv
