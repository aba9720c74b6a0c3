/*
 * Builds the archive manager window, restores its place, size, menu ticks, compression level and
 * folder and title histories from the explorer settings file, then opens the archive named by the
 * argument and fills the entry grid. The grid is refreshed from the manager's contents, sorted,
 * and its columns are sized or hidden from the pop-up menu's ticks. An application-wide event
 * filter handles Esc, keypad minus, the path combos' key filter and the icon edit. Drops are
 * queued, then added one path at a time under a refresh hold, so the list refreshes once at the
 * end. saveSettings writes the window and option state back when the window quits.
 */
#include "TMainForm.h"

#include "EntryGrid.h"
#include "ManagerPaths.h"
#include "ManagerTexts.h"

#include "ComboHistoryAdapter.h"
#include "IniFile.h"
#include "PackageFiles.h"
#include "PackagePaths.h"
#include "Settings.h"
#include "SettingsKeys.h"

#include "Clock.h"
#include "ProgramFolder.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>

namespace ksv {

namespace {

// Used when no width was kept; the height is always DefaultHeight because the settings keep no
// height.
constexpr int DefaultWidth = 780;
constexpr int DefaultHeight = 560;

} // namespace

// The steps run in order: the controls must exist before loadSettings ticks them. m_refreshHeld
// starts above zero, so contentsChanged during the archive's opening does not refresh a half-built
// grid.
TMainForm::TMainForm(const QString& argument, QWidget* parent)
    : QMainWindow(parent), m_argument(ArchiveArgument::resolve(argument))
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(ManagerTexts::windowCaption());
    buildControls();

    // 1. Dropped files and folders are added; hints show in the status bar (the main window's
    // own status tips).
    setAcceptDrops(true);
    // 2. Settings and histories.
    m_settingsFile = Settings::explorerSettingsFilePath();
    // Runs before connectControls, so ticking the menu items from the settings does not reach
    // toggleHideColumn and write the same values back.
    loadSettings();
    // 3. "Always on Top." (the window flag is set before the window first shows).
    // 4. The command line's placeholder, the destination, the run-time buttons (built above).
    EDCmdLn->setText(ManagerTexts::doubleClickToRun());
    // Set by hand because the combo's editTextChanged handler is connected only on the next line.
    m_destination = AppendSlash(ComboExtractPath->currentText());
    connectControls();
    // 5. The archive and the page.
    applyArgument();
    // 6. The default icon; the archive's path and comment.
    DefaultIcoClick();
    showArchivePath();
    // 7. The headings (the model's), the sort state and, with an argument, the list.
    m_model.sort(ContentsModel::Files, Qt::AscendingOrder);
    StringGrid1->arrowHeader()->setArrow(ContentsModel::Files, Qt::AscendingOrder);
    // Releases the hold; with no archive argument the grid stays empty until a later
    // contentsChanged.
    m_refreshHeld = 0;
    if (!m_argument.path.isEmpty())
        refreshList();

    // The window sees every key before its controls.
    qApp->installEventFilter(this);
}

TMainForm::~TMainForm()
{
    qApp->removeEventFilter(this);
}

void TMainForm::loadSettings()
{
    const IniFile ini(m_settingsFile);
    const ExploSettings settings = ExploSettings::load(ini);
    // Never smaller than the controls need (larger fonts, 120 dpi); centred when no place was kept.
    const QSize least = minimumSizeHint();
    // Only a kept width above zero counts as a kept place; the size never goes below
    // minimumSizeHint.
    if (settings.width > 0) {
        resize(QSize(settings.width, DefaultHeight).expandedTo(least));
        move(settings.left, settings.top);
    } else {
        resize(QSize(DefaultWidth, DefaultHeight).expandedTo(least));
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            // Centred on the available area: a 1920-wide area and a 780-wide window give a left of
            // 570; a window larger than the area starts at the area's edge because of the max with
            // 0.
            move(area.left() + std::max(0, (area.width() - width()) / 2),
                 area.top() + std::max(0, (area.height() - height()) / 2));
        }
    }
    MnHideDates->setChecked(settings.md);
    MnHideRate->setChecked(settings.mt);
    MnHideBefore->setChecked(settings.mb);
    MnHideAfter->setChecked(settings.ma);
    MnAlwaysOnTop->setChecked(settings.ftop);
    CbOpenExplorer->setChecked(settings.exploextr);
    CbEndMsg->setChecked(settings.msgextr);
    // A kept level outside 1..9 is pulled in: 0 becomes 1, 12 becomes 9.
    UpTxComp->setValue(std::clamp(settings.level, 1, 9));
    using namespace SettingsKeys::history;
    ComboHistoryAdapter::load(ComboExtractPath, m_settingsFile, HistoryExtrDir, HistoryExtrDirDefault);
    ComboHistoryAdapter::load(ComboTitre, m_settingsFile, titres, titresDefault);
    ComboHistoryAdapter::load(ComboDefDirExtr, m_settingsFile, HistoryDefExtrDir, HistoryDefExtrDirDefault);
    // The flag is set before the window is first shown, so no hide and re-show is needed here,
    // unlike toggleAlwaysOnTop.
    if (settings.ftop)
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

// Writes the frame's top-left, which includes the title bar and matches what move() takes back in
// loadSettings, and the width only. The hide and always-on-top ticks are not written here; their
// toggles write them at once.
void TMainForm::saveSettings()
{
    IniFile ini(m_settingsFile);
    const QRect frame = frameGeometry();
    // The control values are read before update, so the lambda only formats and stores them.
    const int level = UpTxComp->value();
    const bool explorer = CbOpenExplorer->isChecked();
    const bool message = CbEndMsg->isChecked();
    ini.update([&](IniDocument& document) {
        using namespace SettingsKeys;
        const auto number = [](int value) { return QString::number(value); };
        const auto flag = [](bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); };
        document.setValue(Explo, explo::top, number(frame.top()));
        document.setValue(Explo, explo::left, number(frame.left()));
        document.setValue(Explo, explo::width, number(width()));
        document.setValue(Explo, explo::level, number(level));
        document.setValue(Explo, explo::exploextr, flag(explorer));
        document.setValue(Explo, explo::msgextr, flag(message));
    });
    using namespace SettingsKeys::history;
    ComboHistoryAdapter::save(ComboExtractPath, m_settingsFile, HistoryExtrDir);
    ComboHistoryAdapter::save(ComboTitre, m_settingsFile, titres);
    ComboHistoryAdapter::save(ComboDefDirExtr, m_settingsFile, HistoryDefExtrDir);
}

void TMainForm::applyArgument()
{
    // With no page in the argument, the page stays as buildControls left it.
    if (m_argument.page == ArchiveArgument::Page::Extract)
        PageControl1->setCurrentWidget(TabExtract);
    else if (m_argument.page == ArchiveArgument::Page::Convert)
        PageControl1->setCurrentWidget(TabConvert);
    if (!m_argument.picture.isEmpty()) {
        // A missing picture leaves the picture empty.
        const QString picture = ProgramFolder::findAsset(m_argument.picture);
        QPixmap pixmap;
        if (!picture.isEmpty() && pixmap.load(picture))
            Image1->setPixmap(pixmap);
        else
            Image1->clear();
    }
    if (!m_argument.path.isEmpty())
        m_manager.open(m_argument.path);
}

void TMainForm::showArchivePath()
{
    const QString path = m_manager.archivePath();
    lb3dZipFileName->setText(path);
    const QString comment = m_manager.comment();
    // A comment shorter than two characters counts as none and shows the no-comment text.
    const QString hint = comment.size() < 2 ? ManagerTexts::noComment() : comment;
    lb3dZipFileName->setToolTip(hint);
    lb3dZipFileName->setStatusTip(path + QStringLiteral("  ") + hint);
}

// ------------------------------------------------------------------------------ The list

void TMainForm::refreshList()
{
    m_model.setContents(m_manager.contents());
    // Row 0 is selected even when the list is empty.
    StringGrid1->selectRow0();
    // An empty archive only hides the ticked columns; the sizes and the hint stay as before.
    if (m_model.entryCount() == 0) {
        hideColumns();
        return; // the grid keeps its previous hint
    }
    sizeColumns();
    const QString today = QLocale().toString(Clock::today(), QLocale::ShortFormat);
    // A negative size, as from a failed size query, is shown as 0 kilobytes.
    const qint64 size = TailleFichier(m_manager.archivePath());
    const QString hint = ManagerTexts::gridHint(today, m_model.entryCount(), m_model.reduction(),
                                                getkb(std::max<qint64>(0, size)));
    // A hint without a short part: no tooltip, the long part in the status bar.
    StringGrid1->setToolTip(QString());
    StringGrid1->setStatusTip(hint.mid(1));
    // Set on the viewport as well, because the cells are drawn in the viewport and the mouse over
    // them points at it, not at the grid.
    StringGrid1->viewport()->setStatusTip(hint.mid(1));
}

// The single table of menu items and their columns, shared by hideColumns and sizeColumns.
QList<std::pair<int, QAction*>> TMainForm::hideableColumns() const
{
    return {{ContentsModel::Date, MnHideDates},
            {ContentsModel::Rate, MnHideRate},
            {ContentsModel::Before, MnHideBefore},
            {ContentsModel::After, MnHideAfter}};
}

void TMainForm::hideColumns()
{
    for (const auto& [column, item] : hideableColumns())
        StringGrid1->setColumnHidden(column, item->isChecked());
}

void TMainForm::sizeColumns()
{
    StringGrid1->autoSizeColumn(ContentsModel::Files);
    // Hiding comes before sizing, so only the visible optional columns are auto-sized.
    hideColumns();
    for (const auto& [column, item] : hideableColumns()) {
        if (!item->isChecked())
            StringGrid1->autoSizeColumn(column);
    }
}

void TMainForm::layoutPathColumns()
{
    // Path keeps a fixed width; Type is sized to its contents only when the list has entries.
    StringGrid1->setColumnWidth(ContentsModel::Path, EntryGrid::PathWidth);
    if (m_model.entryCount() > 0)
        StringGrid1->autoSizeColumn(ContentsModel::Type);
}

void TMainForm::headerClick(int column)
{
    // Every click flips the direction, whatever column is clicked.
    const Qt::SortOrder order =
        m_model.sortOrder() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    m_model.sort(column, order);
    StringGrid1->arrowHeader()->setArrow(column, order);
}

void TMainForm::toggleHideColumn(QAction* item, bool hidden)
{
    // Any action other than the first three maps to After, so only the four menu items may be
    // passed.
    const int column = item == MnHideDates    ? ContentsModel::Date
                       : item == MnHideRate   ? ContentsModel::Rate
                       : item == MnHideBefore ? ContentsModel::Before
                                              : ContentsModel::After;
    StringGrid1->setColumnHidden(column, hidden);
    if (!hidden)
        StringGrid1->autoSizeColumn(column);
    const QLatin1String key = item == MnHideDates    ? SettingsKeys::explo::md
                              : item == MnHideRate   ? SettingsKeys::explo::mt
                              : item == MnHideBefore ? SettingsKeys::explo::mb
                                                     : SettingsKeys::explo::ma;
    // The tick is written to the settings at once, not at quit.
    IniFile ini(m_settingsFile);
    Settings::writeBool(ini, SettingsKeys::Explo, key, hidden);
}

void TMainForm::toggleAlwaysOnTop(bool on)
{
    const bool visible = isVisible();
    // Changing a window flag hides a shown window, so a visible window is shown again.
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (visible)
        show();
    IniFile ini(m_settingsFile);
    Settings::writeBool(ini, SettingsKeys::Explo, SettingsKeys::explo::ftop, on);
}

// ------------------------------------------------------------------------- Keys and events

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    // A double click on the "Extract to" button is consumed and fills the combo with the drives.
    if (watched == LbExtractTo && event->type() == QEvent::MouseButtonDblClick) {
        ExtractToDoubleClick();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // Only keys aimed at this window's widgets count, and none while a pop-up such as a menu
        // or a combo's list is open.
        if (widget && widget->window() == this && !QApplication::activePopupWidget()) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (formKey(key->key(), key->modifiers(), watched))
                return true;
            for (QComboBox* combo : {ComboExtractPath, ComboDefDirExtr}) {
                // The combo and its line edit both count, since the key may be aimed at either.
                if ((widget == combo || widget == combo->lineEdit()) && pathComboKey(combo, key))
                    return true;
            }
            // Queued so that it runs after the edit has taken the key; the icon changes only once
            // the text names an existing file.
            if (widget == IconEdit && !key->text().isEmpty()) {
                // The edit takes the key first; the icon follows the new text.
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        if (ManagerPaths::fileExists(IconEdit->text()))
                            showIcon(IconEdit->text(), IconIndexUD->value());
                    },
                    Qt::QueuedConnection);
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TMainForm::formKey(int key, Qt::KeyboardModifiers modifiers, QObject* watched)
{
    // Esc quits as the Quit button does, and that asks to stop when work is running.
    if (key == Qt::Key_Escape) {
        Lb3QuitClick();
        return true;
    }
    // The keypad's minus deletes the selected entries, unless a text is being typed.
    if (key == Qt::Key_Minus && (modifiers & Qt::KeypadModifier)) {
        const auto isText = [](const QObject* o) {
            return qobject_cast<const QLineEdit*>(o) || qobject_cast<const QComboBox*>(o) ||
                   qobject_cast<const QAbstractSpinBox*>(o);
        };
        // The focus widget is checked too, because the watched object may be a child of a text
        // control.
        const bool typing = isText(watched) || isText(QApplication::focusWidget());
        if (!typing) {
            Delete();
            return true;
        }
    }
    return false;
}

bool TMainForm::pathComboKey(QComboBox* combo, const QKeyEvent* key)
{
    // Return or Enter adds the combo's text to its history and is swallowed, so the dialog's
    // default button does not fire.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        ComboHistoryAdapter::addCurrentText(combo);
        return true;
    }
    const QString text = key->text();
    for (const QChar c : text) {
        // Control characters and DEL pass so that editing keys keep working; any other character
        // not allowed in a path swallows the whole key. Keys with no text, such as arrows, fall
        // through to false.
        const bool editingKey = c.unicode() < 32 || c.unicode() == 127;
        if (!editingKey && !ManagerPaths::isPathKey(c))
            return true;
    }
    return false;
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // While busy the close is refused and the user is asked whether to stop; the window stays open
    // either way.
    if (m_busy) {
        event->ignore();
        askStop();
        return;
    }
    event->accept();
    emit closed();
}

void TMainForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (!m_argument.path.isEmpty())
        layoutPathColumns();
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event)
{
    // Drags are accepted only with URLs and only when idle, so nothing can be dropped during an
    // operation.
    if (event->mimeData()->hasUrls() && !m_busy)
        event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event)
{
    QStringList paths;
    // Only local files are kept; if none remain the drop is not accepted.
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    // The drop ends before the files are added, so that the file manager is not kept waiting.
    QMetaObject::invokeMethod(
        this, [this, paths] { dropPaths(paths); }, Qt::QueuedConnection);
}

void TMainForm::dropPaths(const QStringList& paths)
{
    // Checked again when the queued call runs, since work may have started after the drop.
    if (refuseWhileBusy())
        return;
    // Held so that each add's contentsChanged does not refresh; one refresh follows the loop.
    ++m_refreshHeld;
    for (const QString& path : paths) {
        QString spec = ManagerPaths::shown(path);
        // A folder becomes its "*.*" spec, as a chosen folder does in AddClick.
        if (ManagerPaths::folderExists(spec))
            spec = AppendSlash(spec) + QStringLiteral("*.*");
        ZipAdd(spec);
    }
    --m_refreshHeld;
    refreshList();
}

} // namespace ksv
