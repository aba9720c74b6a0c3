/*
 * Modal dialog that chooses what to add. The drive combo and folder tree pick a folder, the filter
 * narrows its file list, and buttons move the folder with its filter, or the chosen files, into a
 * save list or an exclude list. Both lists live in m_selection: each change goes through it, then
 * refreshSaveList or refreshExcludeList rebuilds the widgets from it, so widget rows match
 * m_selection indexes. The filter history is loaded in the constructor, grows on Enter, focus loss
 * or a choice from the list, and is saved in done.
 */
#include "TAddForm.h"

#include "AddFormTexts.h"
#include "ComboHistoryAdapter.h"
#include "Drives.h"
#include "Hints.h"
#include "NativePath.h"
#include "PackagePaths.h"
#include "SettingsKeys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTreeView>
#include <QVBoxLayout>

namespace ksv {

namespace T = AddFormTexts;

namespace {

// Returns the widget it was given, so creation and naming fit in one expression.
template <typename W> W* named(W* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QLabel* colouredLabel(const QString& text, QWidget* parent, const char* name, const QColor& colour, bool bold)
{
    auto* label = named(new QLabel(text, parent), name);
    QPalette p = label->palette();
    // A label draws its text with the WindowText role, so the colour goes into the palette there.
    // Bold is always set, so passing false also clears an inherited bold.
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
    QFont f = label->font();
    f.setBold(bold);
    label->setFont(f);
    return label;
}

QListWidget* entryList(QWidget* parent, const char* name)
{
    auto* list = named(new QListWidget(parent), name);
    // Extended selection lets Shift and Ctrl pick several rows; selectedRows later reads them.
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setUniformItemSizes(true); // thousands of entries stay quick
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    return list;
}

void fill(QListWidget* list, const QStringList& texts)
{
    // Painting is off while the list is cleared and refilled, so it repaints once rather than once
    // per item.
    list->setUpdatesEnabled(false);
    list->clear();
    list->addItems(texts);
    list->setUpdatesEnabled(true);
}

// Select and at once deselect a row, so it scrolls into view.
void showRow(QListWidget* list, int row)
{
    // Out-of-range rows, such as the -1 passed when nothing was added, leave the scroll position
    // as it is.
    if (row < 0 || row >= list->count())
        return;
    list->scrollToItem(list->item(row));
}

} // namespace

TAddForm::TAddForm(const QString& settingsPath, QWidget* parent)
    : QDialog(parent), m_settingsPath(settingsPath)
{
    setObjectName(QStringLiteral("AddForm"));
    setWindowTitle(T::caption());
    setModal(true);
    // Controls have to exist before the drive, history and hint steps below touch them.
    buildControls();

    // FormCreate: drive C, the filter history, no hint on "Sub directories".
    fillDrives();
    // Drive C becomes current when it is listed. Otherwise the first listed drive, which the combo
    // made current when it was filled, stays current.
    const int c = ComboDrive->findText(QStringLiteral("C:\\"));
    if (c >= 0)
        ComboDrive->setCurrentIndex(c);
    // Called directly because setCurrentIndex does not emit activated, the only signal connected
    // to showDrive.
    showDrive(ComboDrive->currentText());
    ComboHistoryAdapter::load(ComboWildCar, m_settingsPath, SettingsKeys::history::HWC,
                              SettingsKeys::history::HWCDefaultKsvPro);
    if (ComboWildCar->currentText().isEmpty())
        ComboWildCar->setEditText(T::defaultFilter());
    Hints::set(CbSubDir, QString());
    // Called directly so the file list and the button hints match the loaded filter even if
    // loading it emitted no editTextChanged.
    ComboWildCarChange();
}

void TAddForm::buildControls()
{
    ComboDrive = named(new QComboBox(this), "ComboDrive");
    Hints::set(ComboDrive, T::drivesHint());
    m_folders = new QFileSystemModel(this);
    // The tree model lists folders only, hidden ones included, without the dot entries.
    // DirTree1Change reads the files separately.
    m_folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden);
    m_folders->setReadOnly(true);
    DirTree1 = named(new QTreeView(this), "DirTree1");
    DirTree1->setModel(m_folders);
    // Only the name column stays; the model's other columns are hidden.
    for (int column = 1; column < m_folders->columnCount(); ++column)
        DirTree1->hideColumn(column);
    DirTree1->setHeaderHidden(true);
    // The name column sizes to its contents and does not stretch, so deep paths bring a horizontal
    // scroll bar instead of being cut.
    DirTree1->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    DirTree1->header()->setStretchLastSection(false);
    Hints::set(DirTree1, T::treeHint());

    ComboWildCar = named(new QComboBox(this), "ComboWildCar");
    ComboWildCar->setEditable(true);
    ComboWildCar->setInsertPolicy(QComboBox::NoInsert);
    ComboWildCar->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ComboWildCar->setMinimumContentsLength(8);
    AddFileBut = named(new QPushButton(T::saveButton(), this), "AddFileBut");
    AddFileBut->setAutoDefault(false);
    FileListBox1 = entryList(this, "FileListBox1");
    FileListBox1->setIconSize(QSize(16, 16));
    Hints::set(FileListBox1, T::fileListHint());
    CbPath = named(new QCheckBox(T::pathnamesCaption(), this), "CbPath");
    Hints::set(CbPath, T::pathnamesHint());
    CbPath->setChecked(true);
    CbSubDir = named(new QCheckBox(T::subDirectoriesCaption(), this), "CbSubDir");
    CbSubDir->setChecked(true);
    RemoveBut = named(new QPushButton(T::removeButton(), this), "RemoveBut");
    ExcluBttn = named(new QPushButton(T::ignoreButton(), this), "ExcluBttn");
    Button3 = named(new QPushButton(T::closeButton(), this), "Button3");
    for (QPushButton* b : {RemoveBut, ExcluBttn, Button3})
        b->setAutoDefault(false);

    LbNote = colouredLabel(T::note(), this, "LbNote", Qt::blue, false);
    LbNote->setWordWrap(true);
    LbNote->setFrameShape(QFrame::StyledPanel);
    LbNote->setMargin(3);
    SelectedList = entryList(this, "SelectedList");
    Hints::set(SelectedList, T::saveListHint());
    SelectedList11 = entryList(this, "SelectedList11");
    // The hidden list holds the stored form of each saved entry, row for row with SelectedList.
    SelectedList11->hide();
    SortBut = named(new QPushButton(T::sortButton(), this), "SortBut");
    SortBut->setAutoDefault(false);
    ExcludeList = entryList(this, "ExcludeList");
    Hints::set(ExcludeList, T::excludeListHint());
    // A QDialog has no status bar of its own, so this one is placed at the bottom of the outer
    // layout.
    StatusBar1 = named(new QStatusBar(this), "StatusBar1");
    StatusBar1->setSizeGripEnabled(false);

    // Layout: the choosing on the left, the two lists on the right.
    auto* left = new QVBoxLayout;
    left->setSpacing(3);
    left->addWidget(
        colouredLabel(T::chooseDirectories(), this, "Label1", palette().color(QPalette::WindowText), true));
    left->addWidget(ComboDrive);
    left->addWidget(DirTree1, 3);
    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(
        colouredLabel(T::filters(), this, "Label2", palette().color(QPalette::WindowText), true));
    filterRow->addWidget(ComboWildCar, 1);
    filterRow->addWidget(AddFileBut);
    left->addLayout(filterRow);
    left->addWidget(
        colouredLabel(T::chooseFiles(), this, "Label3", palette().color(QPalette::WindowText), true));
    auto* filesRow = new QHBoxLayout;
    filesRow->addWidget(FileListBox1, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(CbPath);
    buttons->addWidget(CbSubDir);
    buttons->addStretch(1);
    buttons->addWidget(RemoveBut);
    buttons->addWidget(ExcluBttn);
    buttons->addWidget(Button3);
    filesRow->addLayout(buttons);
    left->addLayout(filesRow, 2);

    auto* right = new QVBoxLayout;
    right->setSpacing(3);
    right->addWidget(LbNote);
    right->addWidget(colouredLabel(T::saveListCaption(), this, "Label4", QColor(0, 128, 0), false));
    right->addWidget(SelectedList, 3);
    auto* sortRow = new QHBoxLayout;
    sortRow->addStretch(1);
    sortRow->addWidget(SortBut);
    right->addLayout(sortRow);
    right->addWidget(colouredLabel(T::excludeListCaption(), this, "Label5", QColor(128, 0, 0), false));
    right->addWidget(ExcludeList, 2);

    auto* columns = new QHBoxLayout;
    columns->setContentsMargins(8, 8, 8, 4);
    columns->setSpacing(10);
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addLayout(columns, 1);
    outer->addWidget(StatusBar1);
    // 594 x 354 at the system's usual font; larger fonts get the room they need.
    resize(qMax(594, sizeHint().width()), qMax(354 + StatusBar1->sizeHint().height(), sizeHint().height()));

    // activated comes only from the user. Code that changes the drive calls showDrive itself.
    connect(ComboDrive, &QComboBox::activated, this, [this] { showDrive(ComboDrive->currentText()); });
    // currentChanged follows keyboard moves as well as clicks, so the file list always matches the
    // current folder.
    connect(DirTree1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TAddForm::DirTree1Change);
    connect(DirTree1, &QTreeView::clicked, this, &TAddForm::DirTree1Click);
    // Each change to the filter text rebuilds the file list; choosing or confirming a text adds it
    // to the history.
    connect(ComboWildCar, &QComboBox::editTextChanged, this, &TAddForm::ComboWildCarChange);
    connect(ComboWildCar, &QComboBox::textActivated, this, &TAddForm::addFilterToHistory);
    // The filter is installed on both the combo and its line edit, since key presses and focus
    // loss reach the line edit while the user types.
    ComboWildCar->lineEdit()->installEventFilter(this);
    ComboWildCar->installEventFilter(this);
    connect(FileListBox1, &QListWidget::itemClicked, this, &TAddForm::FileListBox1Click);
    connect(AddFileBut, &QPushButton::clicked, this, &TAddForm::AddFileButClick);
    connect(ExcluBttn, &QPushButton::clicked, this, &TAddForm::ExcluBttnClick);
    connect(RemoveBut, &QPushButton::clicked, this, &TAddForm::RemoveButClick);
    connect(SortBut, &QPushButton::clicked, this, &TAddForm::SortButClick);
    // Close accepts the dialog, and done saves the filter history on the way out.
    connect(Button3, &QPushButton::clicked, this, &QDialog::accept);
    connect(SelectedList, &QListWidget::itemClicked, this, &TAddForm::SelectedListClick);
    connect(ExcludeList, &QListWidget::itemClicked, this, &TAddForm::ExcludeListClick);
    // The boxes report the user's click with the state it brings; code setting them does not.
    connect(CbPath, &QCheckBox::clicked, this, &TAddForm::CbPathClick);
    connect(CbSubDir, &QCheckBox::clicked, this, &TAddForm::CbSubDirClick);
}

// Lists the drives in letter order as "X:\", keeping only those with a medium present.
void TAddForm::fillDrives()
{
    QList<DriveInfo> drives = driveServices().drives();
    std::sort(drives.begin(), drives.end(),
              [](const DriveInfo& a, const DriveInfo& b) { return a.letter < b.letter; });
    ComboDrive->clear();
    for (const DriveInfo& d : drives) {
        if (driveServices().mediumPresent(d.letter))
            ComboDrive->addItem(QString(d.letter) + QStringLiteral(":\\"));
    }
}

void TAddForm::showDrive(const QString& root)
{
    // When the root gives no native path, the tree stays as it was.
    const QString native = NativePath::of(root);
    if (native.isEmpty())
        return;
    m_folders->setRootPath(native);
    DirTree1->setRootIndex(m_folders->index(native));
    // The drive's root folder itself is the folder until one below it is chosen.
    DirTree1->selectionModel()->clearCurrentIndex();
    DirTree1->clearSelection();
    // Called directly because clearing an index that was already invalid need not emit
    // currentChanged.
    DirTree1Change();
}

// Returns the tree's current folder, or the drive root when none is current, in DOS form through
// AppendSlash; it is empty when neither resolves. Callers append a mask or a file name directly to
// it.
QString TAddForm::folder() const
{
    const QModelIndex current = DirTree1->currentIndex();
    const QString native =
        current.isValid() ? m_folders->filePath(current) : NativePath::of(ComboDrive->currentText());
    if (native.isEmpty())
        return {};
    return AppendSlash(NativePath::toDos(native));
}

// Returns false when the path is not an existing folder, when its drive is still not listed after
// a refresh, or when the model cannot index it. The drive comes from the first two characters:
// "d:\Data" gives "D:\".
bool TAddForm::setFolder(const QString& dosFolder)
{
    const QString native = QDir::cleanPath(NativePath::of(dosFolder));
    if (native.isEmpty() || !QFileInfo(native).isDir())
        return false;
    const QString drive = dosFolder.left(2).toUpper() + QLatin1Char('\\');
    int at = ComboDrive->findText(drive);
    if (at < 0) {
        fillDrives();
        at = ComboDrive->findText(drive);
    }
    if (at < 0)
        return false;
    // The tree is reloaded only when the drive changes or the model's root lies elsewhere, so its
    // expanded state otherwise survives.
    if (at != ComboDrive->currentIndex() || m_folders->rootPath() != NativePath::of(drive)) {
        ComboDrive->setCurrentIndex(at);
        showDrive(drive);
    }
    // The drive root itself is shown by having no current index, as in showDrive.
    if (QDir::cleanPath(NativePath::of(drive)) == native) {
        DirTree1->selectionModel()->clearCurrentIndex();
        DirTree1Change();
        return true;
    }
    const QModelIndex index = m_folders->index(native);
    if (!index.isValid())
        return false;
    // Setting the current index emits currentChanged, which refills the file list through
    // DirTree1Change.
    DirTree1->setCurrentIndex(index);
    DirTree1->scrollTo(index);
    return true;
}

QString TAddForm::mask() const
{
    return ComboWildCar->currentText().trimmed();
}

void TAddForm::DirTree1Change()
{
    // The file list follows the folder.
    FileListBox1->clear();
    const QString native = NativePath::of(folder());
    // Masks are split on semicolons and trimmed, and trailing empty parts are dropped: " *.txt ;
    // *.log;" gives "*.txt" and "*.log". An empty filter lists every file.
    QStringList masks = mask().split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& m : masks)
        m = m.trimmed();
    if (masks.isEmpty())
        masks << QStringLiteral("*");
    // One icon provider is built on first use and kept for every later refill.
    static const QFileIconProvider icons;
    // Hidden and system files are listed too, sorted by name without regard to case.
    const QFileInfoList files = QDir(native).entryInfoList(masks, QDir::Files | QDir::Hidden | QDir::System,
                                                           QDir::Name | QDir::IgnoreCase);
    FileListBox1->setUpdatesEnabled(false);
    for (const QFileInfo& file : files)
        FileListBox1->addItem(new QListWidgetItem(icons.icon(file), file.fileName()));
    FileListBox1->setUpdatesEnabled(true);
    Hints::set(AddFileBut, T::addHint(folder() + mask()));
}

void TAddForm::DirTree1Click()
{
    FileListBox1->clearSelection();
    SelectedList->clearSelection();
    ExcludeList->clearSelection();
}

void TAddForm::ComboWildCarChange()
{
    DirTree1Change();
    Hints::set(AddFileBut, T::saveHint(folder() + mask()));
    Hints::set(ExcluBttn, T::excludeHint(folder() + mask()));
}

void TAddForm::FileListBox1Click()
{
    Hints::set(AddFileBut, T::backupSelectedFiles());
    Hints::set(ExcluBttn, T::doNotBackupSelectedFiles());
}

QList<int> TAddForm::selectedRows(const QListWidget* list) const
{
    QList<int> rows;
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->isSelected())
            rows << row;
    }
    return rows;
}

// With no file selected, the folder with its filter and both flags goes in as one entry. Otherwise
// each selected file is added alone and deselected. A negative result is never taken as the row to
// scroll to.
void TAddForm::AddFileButClick()
{
    const QString f = folder();
    const QList<int> files = selectedRows(FileListBox1);
    int last = -1;
    if (files.isEmpty()) {
        last = m_selection.addFolder(f, mask(), CbPath->isChecked(), CbSubDir->isChecked());
    } else {
        for (const int row : files) {
            const int added = m_selection.addFile(f, FileListBox1->item(row)->text());
            if (added >= 0)
                last = added;
            FileListBox1->item(row)->setSelected(false);
        }
    }
    refreshSaveList(last);
}

// Works like AddFileButClick: the folder with its mask, or each selected file as a full path, goes
// into the exclude list.
void TAddForm::ExcluBttnClick()
{
    const QString f = folder();
    const QList<int> files = selectedRows(FileListBox1);
    int last = -1;
    if (files.isEmpty()) {
        last = m_selection.exclude(f + mask());
    } else {
        for (const int row : files) {
            const int added = m_selection.exclude(f + FileListBox1->item(row)->text());
            if (added >= 0)
                last = added;
            FileListBox1->item(row)->setSelected(false);
        }
    }
    refreshExcludeList(last);
}

// Removes the selected rows from both lists in one click. selectedRows returns them in ascending
// order.
void TAddForm::RemoveButClick()
{
    const QList<int> saved = selectedRows(SelectedList);
    const QList<int> excluded = selectedRows(ExcludeList);
    if (!saved.isEmpty()) {
        m_selection.removeSaved(saved);
        refreshSaveList();
    }
    if (!excluded.isEmpty()) {
        m_selection.removeExcluded(excluded);
        refreshExcludeList();
    }
}

void TAddForm::SortButClick()
{
    m_selection.sort();
    refreshSaveList();
    SortBut->setEnabled(false);
}

void TAddForm::SelectedListClick()
{
    // The bound check keeps a click from indexing past m_selection when the widget and the list
    // disagree.
    const int row = SelectedList->currentRow();
    if (row < 0 || row >= m_selection.saveList().size())
        return;
    const SelectionPair& pair = m_selection.saveList().at(row);
    if (const auto flags = FileSelection::flagsOf(pair.stored)) {
        // setChecked does not emit clicked, so showing an entry's flags does not write them back
        // through CbPathClick.
        CbPath->setChecked(flags->first);
        CbSubDir->setChecked(flags->second);
    }
    Hints::set(SelectedList,
               FileSelection::savedEntryHint(pair.shown, CbPath->isChecked(), CbSubDir->isChecked()));
    Hints::set(RemoveBut, FileSelection::removeHint(pair.shown));
    ExcludeList->clearSelection();
}

void TAddForm::ExcludeListClick()
{
    const int row = ExcludeList->currentRow();
    if (row < 0 || row >= m_selection.excludeList().size())
        return;
    const QString& entry = m_selection.excludeList().at(row);
    Hints::set(ExcludeList, FileSelection::excludedEntryHint(entry));
    Hints::set(RemoveBut, FileSelection::removeHint(entry));
    SelectedList->clearSelection();
}

// Applies the new path flag, together with the current sub-directory flag, to every selected saved
// entry. The refresh clears the widget, so the selection is put back afterwards.
void TAddForm::CbPathClick(bool checked)
{
    const QList<int> rows = selectedRows(SelectedList);
    if (rows.isEmpty())
        return;
    m_selection.setFlags(rows, checked, CbSubDir->isChecked());
    refreshSaveList();
    for (const int row : rows)
        SelectedList->item(row)->setSelected(true);
}

// Works like CbPathClick, but with the sub-directory flag taken from the click.
void TAddForm::CbSubDirClick(bool checked)
{
    const QList<int> rows = selectedRows(SelectedList);
    if (rows.isEmpty())
        return;
    m_selection.setFlags(rows, CbPath->isChecked(), checked);
    refreshSaveList();
    for (const int row : rows)
        SelectedList->item(row)->setSelected(true);
}

// Both widgets are rebuilt from the same pairs, so row n of SelectedList11 is the stored form of
// row n in SelectedList.
void TAddForm::refreshSaveList(int scrollTo)
{
    QStringList shown;
    QStringList stored;
    shown.reserve(m_selection.saveList().size());
    stored.reserve(m_selection.saveList().size());
    for (const SelectionPair& pair : m_selection.saveList()) {
        shown << pair.shown;
        stored << pair.stored;
    }
    fill(SelectedList, shown);
    fill(SelectedList11, stored);
    showRow(SelectedList, scrollTo);
}

void TAddForm::refreshExcludeList(int scrollTo)
{
    fill(ExcludeList, m_selection.excludeList());
    showRow(ExcludeList, scrollTo);
}

void TAddForm::loadQuery(const QList<SelectionPair>& saved, const QStringList& excluded, bool storePath,
                         bool subDirs)
{
    m_selection.load(saved, excluded);
    refreshSaveList();
    refreshExcludeList();
    // The boxes are set after the lists. setChecked emits no clicked, so loading leaves the saved
    // entries' flags as given.
    CbPath->setChecked(storePath);
    CbSubDir->setChecked(subDirs);
}

void TAddForm::clearLists()
{
    m_selection.clear();
    refreshSaveList();
    refreshExcludeList();
    FileListBox1->clearSelection();
}

void TAddForm::addFilterToHistory()
{
    ComboHistoryAdapter::addCurrentText(ComboWildCar);
}

void TAddForm::saveFilterHistory()
{
    ComboHistoryAdapter::save(ComboWildCar, m_settingsPath, SettingsKeys::history::HWC);
}

bool TAddForm::eventFilter(QObject* watched, QEvent* event)
{
    // Enter and focus loss both add the current filter to the history. Only Enter is consumed;
    // focus loss still passes on.
    if (watched == ComboWildCar || watched == ComboWildCar->lineEdit()) {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                addFilterToHistory();
                return true; // Enter keeps the filter; it does not close the dialog
            }
        } else if (event->type() == QEvent::FocusOut) {
            addFilterToHistory();
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool TAddForm::event(QEvent* event)
{
    // FormShow routes the long hints to this dialog's status bar.
    if (event->type() == QEvent::StatusTip) {
        // Status tips from hovered controls reach the dialog as StatusTip events and are shown in
        // its own bar.
        StatusBar1->showMessage(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QDialog::event(event);
}

void TAddForm::showEvent(QShowEvent* event)
{
    // Media may have come or gone since the last showing.
    const QString current = ComboDrive->currentText();
    fillDrives();
    const int at = ComboDrive->findText(current);
    if (at >= 0) {
        ComboDrive->setCurrentIndex(at);
    } else {
        const int c = ComboDrive->findText(QStringLiteral("C:\\"));
        ComboDrive->setCurrentIndex(qMax(0, c));
        showDrive(ComboDrive->currentText());
    }
    QDialog::showEvent(event);
}

void TAddForm::done(int result)
{
    // FormClose, however the dialog closes: the filter history is stored.
    saveFilterHistory();
    QDialog::done(result);
}

} // namespace ksv
