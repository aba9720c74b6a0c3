// The commands of the archive manager window: what its buttons, keys and menus do.

#include "TMainForm.h"

#include "EntryGrid.h"
#include "ManagerPaths.h"
#include "ManagerTexts.h"

#include "ComboHistoryAdapter.h"
#include "PackageConstants.h"
#include "PackagePaths.h"

#include "Dialogs.h"
#include "ProgramFolder.h"

#include "HelpWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>

namespace ksv {

// Called once by the constructor, after the settings are loaded, so that control values set
// earlier fire none of these handlers.
void TMainForm::connectControls()
{
    connect(BtAdd, &QPushButton::clicked, this, [this] { AddClick(); });
    connect(BtExtract, &QPushButton::clicked, this, [this] { Extract(); });
    connect(BtDel, &QPushButton::clicked, this, [this] { Delete(); });
    connect(LbTestZip, &QToolButton::clicked, this, [this] { Test(); });
    connect(BtTest, &QPushButton::clicked, this, [this] { Test(); });
    connect(LbHelp, &QToolButton::clicked, this, [this] { HelpClick(); });
    connect(BtHelp, &QPushButton::clicked, this, [this] { HelpClick(); });
    connect(Lb3Quit, &QToolButton::clicked, this, [this] { Lb3QuitClick(); });
    connect(BtQuit, &QPushButton::clicked, this, [this] { Lb3QuitClick(); });
    connect(BtToExe, &QPushButton::clicked, this, [this] { ClicBtn3dEXE(); });
    connect(BtToZip, &QPushButton::clicked, this, [this] { ClicBtn3dZIP(); });

    // Keeps the destination in step with every edit of the combo, always with a trailing
    // separator.
    connect(ComboExtractPath, &QComboBox::editTextChanged, this,
            [this](const QString& text) { m_destination = AppendSlash(text); });
    connect(BtBrowseExtr, &QPushButton::clicked, this, [this] { BrowseExtractClick(); });
    connect(BtDelHistExtr, &QPushButton::clicked, this, [this] { DelHistExtractClick(); });
    connect(BtBrowseDefDir, &QPushButton::clicked, this, [this] { BrowseDefDirClick(); });
    connect(BtDelHistDefDir, &QPushButton::clicked, this, [this] { DelHistDefDirClick(); });

    connect(StringGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { headerClick(column); });
    connect(StringGrid1, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { entryDoubleClick(index.row()); });
    // The point comes in viewport coordinates, so it is mapped through the viewport to place the
    // menu under the mouse.
    connect(StringGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(StringGrid1->viewport()->mapToGlobal(at)); });
    for (QAction* item : {MnHideDates, MnHideRate, MnHideBefore, MnHideAfter})
        connect(item, &QAction::toggled, this, [this, item](bool on) { toggleHideColumn(item, on); });
    connect(MnAlwaysOnTop, &QAction::toggled, this, [this](bool on) { toggleAlwaysOnTop(on); });

    connect(BtBrowseIcon, &QPushButton::clicked, this, [this] { BrowseIconClick(); });
    connect(LbDefaultIco, &QToolButton::clicked, this, [this] { DefaultIcoClick(); });
    connect(IconIndexUD, &QSpinBox::valueChanged, this, [this](int index) {
        // Ignored while the index is disabled, as for .ico files; BrowseIconClick also blocks this
        // signal while it sets the value.
        if (IconIndexUD->isEnabled())
            showIcon(IconEdit->text(), index);
    });
    for (QCheckBox* box : {CbButtonOk, CbOkCancel, CbYesNo})
        connect(box, &QCheckBox::toggled, this, [this, box](bool on) { messageButtonToggled(box, on); });

    // Every busy change passes through setBusy, which drives m_busy, the progress bar and the
    // cursor.
    connect(&m_manager, &ArchiveManager::busyChanged, this, [this](bool busy) { setBusy(busy); });
    connect(&m_manager, &ArchiveManager::progress, ProgressBar1, &QProgressBar::setValue);
    // The list shows the new contents before the operation's message is read.
    connect(&m_manager, &ArchiveManager::contentsChanged, this, [this] {
        // Skipped while refreshes are held; the holder refreshes once itself.
        if (m_refreshHeld == 0)
            refreshList();
    });
    connect(&m_manager, &ArchiveManager::archivePathChanged, this, [this] { showArchivePath(); });
    connect(&m_manager, &ArchiveManager::minimiseRequested, this, [this] { showMinimized(); });
    connect(&m_manager, &ArchiveManager::restoreRequested, this, [this] {
        showNormal();
        raise();
    });
}

// ---------------------------------------------------------------------- Long work and Quit

void TMainForm::setBusy(bool busy)
{
    m_busy = busy;
    // The bar restarts at 0 on each change and shows only while busy.
    ProgressBar1->setValue(0);
    ProgressBar1->setVisible(busy);
    // Each busy=true pushes a busy cursor that the next busy=false pops, so the two must
    // alternate.
    if (busy)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    else
        QApplication::restoreOverrideCursor();
}

bool TMainForm::refuseWhileBusy()
{
    if (!m_busy)
        return false;
    // The message stays 3000 ms; the true result makes each command return without acting.
    statusBar()->showMessage(ManagerTexts::busy(), 3000);
    return true;
}

void TMainForm::askStop()
{
    // The scope holds the manager's stopHold gate until the question is answered and the function
    // returns; a stop is requested only on Yes.
    const HoldGate::Scope paused(m_manager.stopHold());
    if (dialogs().message(MessageKind::Warning, ManagerTexts::stopQuestion(), {Button::Yes, Button::No}) ==
        Button::Yes)
        m_manager.requestStop();
}

void TMainForm::Lb3QuitClick()
{
    // While busy Quit only asks to stop; nothing is saved and the window stays.
    if (m_busy) {
        askStop();
        return;
    }
    // Settings are saved before close, whose closeEvent then emits closed.
    saveSettings();
    close();
}

void TMainForm::HelpClick()
{
    showHelpTopic(ManagerTexts::helpContext, this);
}

// ------------------------------------------------------------------------------- Commands

void TMainForm::Extract()
{
    if (refuseWhileBusy())
        return;
    ArchiveManager::ExtractRequest request;
    request.destination = m_destination;
    request.selectedOnly = RbSelected->isChecked();
    // Names are collected only for "Selected"; with "All" the request carries none.
    if (request.selectedOnly)
        request.names = m_model.storedNames(StringGrid1->selectedRowNumbers());
    request.restorePaths = CbRestorePath->isChecked();
    request.overwrite = CbOverwrite->isChecked();
    request.endMessage = CbEndMsg->isChecked();
    request.openExplorer = CbOpenExplorer->isChecked();
    m_manager.Extract(request);
}

void TMainForm::AddClick()
{
    if (refuseWhileBusy())
        return;
    // File mode asks for one file starting in the current folder; a cancel adds nothing.
    if (RbFile->isChecked()) {
        const QString folder = ManagerPaths::shown(QDir::currentPath());
        const auto file = dialogs().openFile(ManagerTexts::addFileDialogTitle(folder), folder);
        if (file)
            ZipAdd(*file);
        return;
    }
    const auto folder = dialogs().chooseFolder(QString(), ManagerPaths::shown(QDir::currentPath()));
    // Folder mode adds the folder's "*.*" spec; the recurse tick decides whether subfolders
    // follow.
    if (folder)
        ZipAdd(AppendSlash(*folder) + QStringLiteral("*.*"));
}

void TMainForm::ZipAdd(const QString& spec)
{
    if (refuseWhileBusy())
        return;
    ArchiveManager::AddRequest request;
    request.spec = spec;
    // The options are read from the controls at the time of each call, so dropPaths adds with the
    // current ticks.
    request.confirm = CbConfirmAdd->isChecked();
    request.level = UpTxComp->value();
    request.recurse = CbSubDir->isChecked();
    request.pathNames = CbPathNames->isChecked();
    m_manager.ZipAdd(request);
}

void TMainForm::Delete()
{
    if (refuseWhileBusy())
        return;
    // The stored names of the selected rows are passed as they are, even when none is selected.
    const QStringList names = m_model.storedNames(StringGrid1->selectedRowNumbers());
    m_manager.Delete(names, CbConfirmDel->isChecked());
}

void TMainForm::Test()
{
    if (refuseWhileBusy())
        return;
    m_manager.Test();
}

void TMainForm::ClicBtn3dEXE()
{
    if (refuseWhileBusy())
        return;
    m_manager.ClicBtn3dEXE(selfExtractorChoices());
}

void TMainForm::ClicBtn3dZIP()
{
    if (refuseWhileBusy())
        return;
    m_manager.ClicBtn3dZIP();
}

void TMainForm::entryDoubleClick(int row)
{
    // Rows with no entry are ignored, so the command line and m_command keep their last values.
    if (m_model.entryAt(row) == nullptr)
        return; // the totals row and the empty row name no file
    // The edit shows the joined path and file upper-cased; m_command is the same text behind the
    // marker, e.g. "docs\" and "a.txt" show "DOCS\A.TXT".
    const QString text =
        (m_model.cellText(row, ContentsModel::Path) + m_model.cellText(row, ContentsModel::Files)).toUpper();
    EDCmdLn->setText(text);
    m_command = runAfterCommand(m_model.cellText(row, ContentsModel::Path),
                                m_model.cellText(row, ContentsModel::Files));
}

// -------------------------------------------------------------------------- Folder combos

void TMainForm::BrowseExtractClick()
{
    const auto folder = dialogs().chooseFolder(QString(), m_destination);
    // A cancelled dialog still sets the destination, to "C:\".
    const QString chosen = folder ? AppendSlash(*folder) : QStringLiteral("C:\\");
    ComboExtractPath->setEditText(chosen);
    ComboHistoryAdapter::addCurrentText(ComboExtractPath);
    // Set here as well, so the destination is right whatever editTextChanged did.
    m_destination = chosen;
}

void TMainForm::DelHistExtractClick()
{
    ComboModel model;
    // Clearing the history leaves "C:\" as its only item and its text.
    model.items = {QStringLiteral("C:\\")};
    model.text = QStringLiteral("C:\\");
    ComboHistoryAdapter::apply(model, ComboExtractPath);
    // Recomputed from the combo's text, which apply has just set.
    m_destination = AppendSlash(ComboExtractPath->currentText());
}

void TMainForm::ExtractToDoubleClick()
{
    ComboHistoryAdapter::fillWithDrives(ComboExtractPath);
}

void TMainForm::BrowseDefDirClick()
{
    const auto folder = dialogs().chooseFolder(QString(), ComboDefDirExtr->currentText());
    // As in the extract combo, a cancel sets "C:\" and adds it to the history.
    ComboDefDirExtr->setEditText(folder ? AppendSlash(*folder) : QStringLiteral("C:\\"));
    ComboHistoryAdapter::addCurrentText(ComboDefDirExtr);
}

void TMainForm::DelHistDefDirClick()
{
    ComboModel model;
    model.items = {QStringLiteral("C:\\")};
    model.text = QStringLiteral("C:\\");
    ComboHistoryAdapter::apply(model, ComboDefDirExtr);
}

// -------------------------------------------------------------------- The self-extractor

SelfExtractorChoices TMainForm::selfExtractorChoices() const
{
    SelfExtractorChoices choices;
    choices.title = ComboTitre->currentText();
    choices.lockOptions = CbLockOptions->isChecked();
    choices.automaticExtraction = CbAutoExtract->isChecked();
    choices.endMessage = CbEndRestMsg->isChecked();
    choices.messageBox = GbMsgBox->isChecked();
    // When more than one box is ticked the first match wins: OK/Cancel, then Yes/No, then OK, then
    // None.
    choices.buttons = CbOkCancel->isChecked()   ? SelfExtractorChoices::MessageButtons::OkCancel
                      : CbYesNo->isChecked()    ? SelfExtractorChoices::MessageButtons::YesNo
                      : CbButtonOk->isChecked() ? SelfExtractorChoices::MessageButtons::Ok
                                                : SelfExtractorChoices::MessageButtons::None;
    choices.message = EdMsgSfx->text();
    choices.defaultFolder = ComboDefDirExtr->currentText();
    choices.runFile = CbRunFile->isChecked();
    // The command chosen by the last double click, empty when none was made.
    choices.command = m_command;
    choices.overwrite = CbOverwriteOld->isChecked();
    choices.icon = m_icon;
    return choices;
}

void TMainForm::messageButtonToggled(QCheckBox* box, bool on)
{
    // Unticking does nothing else, so none ticked is allowed.
    if (!on)
        return; // none ticked is a plain OK box
    for (QCheckBox* other : {CbButtonOk, CbOkCancel, CbYesNo}) {
        if (other != box)
            other->setChecked(false);
    }
}

void TMainForm::showIcon(const QString& file, int index)
{
    // Both are cleared first, so a file that fails to load leaves no icon and empty bytes for the
    // self-extractor.
    m_icon.clear();
    Image2->clear();
    const auto picture = IconPicture::load(file, index);
    if (!picture)
        return;
    // Scaled to the label's size with the aspect ratio kept; m_icon keeps the file bytes, not the
    // scaled image.
    Image2->setPixmap(QPixmap::fromImage(
        picture->image.scaled(Image2->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    m_icon = picture->bytes;
}

void TMainForm::DefaultIcoClick()
{
    const QString file = ProgramFolder::findAsset(IconeDefautN);
    // With no default icon found, the current icon stays.
    if (!file.isEmpty())
        showIcon(file, 0);
}

void TMainForm::BrowseIconClick()
{
    const auto file = dialogs().openFile(QString(), IconEdit->text(), ManagerTexts::iconFilter());
    if (!file)
        return;
    IconEdit->setText(*file);
    // An .ico file has a single icon: the index goes back to 0 and is disabled.
    if (QFileInfo(*file).suffix().compare(QLatin1String("ico"), Qt::CaseInsensitive) == 0) {
        {
            // Blocked so the valueChanged handler does not show the icon a second time under the
            // old enabled state.
            const QSignalBlocker quiet(IconIndexUD);
            IconIndexUD->setValue(0);
        }
        setIconIndexEnabled(false);
        showIcon(*file, 0);
        return;
    }
    bool number = false;
    // For other files the index comes from IconIndexEdit's text; text that is not a number gives
    // 0.
    const int index = IconIndexEdit->text().toInt(&number);
    {
        const QSignalBlocker quiet(IconIndexUD);
        IconIndexUD->setValue(number ? index : 0);
    }
    setIconIndexEnabled(true);
    showIcon(*file, IconIndexUD->value());
}

} // namespace ksv
