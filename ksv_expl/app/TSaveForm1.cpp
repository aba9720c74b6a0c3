/*
 * Implements the quick backup window as a view over QuickBackup. The constructor builds the
 * controls and the menu. start() fills the controls from the saved options and histories, wires
 * the signals and shows the window, and each gesture handler then becomes a QuickBackup call.
 * QuickBackup answers through the QuickBackupView overrides at the end, which set labels, fill the
 * three detail lists, drive the progress bar and the animated picture, and resize the window.
 * loadOptions and optionsFromControls keep the option controls and ExploSettings in step. The
 * combo histories are read in start() and written by Quit.
 */
#include "TSaveForm1.h"

#include "ComboHistoryAdapter.h"
#include "Dialogs.h"
#include "DiskEject.h"
#include "HemisphereButton.h"
#include "Hints.h"
#include "KeystrokeFilter.h"
#include "PackageLaunchers.h"
#include "PackagePaths.h"
#include "PackageTime.h"
#include "PathLabel.h"
#include "ProgramFolder.h"
#include "QuickBackupTexts.h"
#include "TEXPL_AboutBox.h"
#include "TFormPswIni.h"
#include "UpDownField.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QMovie>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>

#include <algorithm>

namespace ksv {

namespace T = QuickBackupTexts;

namespace {

// These are the keys under which the destination history and the filter history are stored in the
// settings file. Renaming a key makes the histories already saved under the old key unreachable.
const QString PathHistory = QStringLiteral("HistoryShelDir");
const QString FilterHistory = QStringLiteral("HWC");

// Swallows the tooltips of the whole program while hints are off.
class HintsOff : public QObject
{
public:
    using QObject::QObject;

protected:
    // Returning true for ToolTip events swallows them wherever the filter is installed. Every
    // other event type passes through unchanged.
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::ToolTip; }
};

} // namespace

TSaveForm1::TSaveForm1(const QString& argument, QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("SaveForm1"));
    m_backup = std::make_unique<QuickBackup>(static_cast<QuickBackupView&>(*this), argument);
    // The controls must exist before start(), which reads and writes them through these member
    // pointers.
    buildControls();
    buildMenu();
}

TSaveForm1::~TSaveForm1() = default;

bool TSaveForm1::start()
{
    // 1.-3. Settings file (chosen by QuickBackup), hints to the status bar, caption and sizes.
    setWindowTitle(T::caption());
    setWindowHint(T::windowHint());
    setFileCount(T::processedFiles());
    // The run panel stays hidden until setClientHeight receives a height above StartHeight.
    findChild<QWidget*>(QStringLiteral("PnRun"))->hide();
    m_detailColumn->hide();

    // 4.-6., 8. The folder and its refusals, the work folder, the settings, the log.
    if (m_backup->FormCreate() != QuickBackup::Start::Show)
        return false;
    loadOptions();
    const QString settings = m_backup->paths().settingsFile;
    ComboHistoryAdapter::load(ComboPath, settings, PathHistory);
    ComboHistoryAdapter::load(ComboWildCar, settings, FilterHistory);
    // An empty filter history leaves the combo blank. "*.*" is put in so that a first run has a
    // filter.
    if (ComboWildCar->currentText().isEmpty())
        ComboWildCar->setEditText(QStringLiteral("*.*"));

    // 7. The names.
    m_backup->setFilter(ComboWildCar->currentText());
    // The filter and the target are handed over before m_backup->start(), so the names built there
    // already use them.
    m_backup->setTarget(ComboPath->currentText());
    m_backup->start();
    EdArchiveName->setText(m_backup->archiveName());
    refreshNameLabels();
    // The connections are made only after the values are loaded, so loading them fires none of the
    // toggled or textChanged handlers.
    connectControls();
    // The picture rests on its first frame until a run starts it.
    showPicture(T::runPicture(), false);

    // The height is set first: setClientHeight ends by calling setClientWidth, which computes and
    // fixes the size. The following call applies the narrow width again.
    setClientHeight(StartHeight);
    setClientWidth(m_narrowWidth);
    show();
    m_started = true;

    // Nobody is there to press "Zip": the window does it once and quits after the run.
    if (dialogsAreScripted()) {
        // A zero delay lets start() return and the event loop run before the click. Quit is then
        // called directly unless it has already finished or quitAsQuitButton has queued one.
        QTimer::singleShot(0, this, [this] {
            ZipButGo();
            if (!m_quitDone && !m_quitPosted)
                CkBtt3DQuitter();
        });
    }
    return true;
}

void TSaveForm1::loadOptions()
{
    const ExploSettings& o = m_backup->options;
    UpTxComp->setValue(o.level);
    CBExe->setChecked(o.sfx);
    CbSubDir->setChecked(o.subdir);
    CbPath->setChecked(o.storepath);
    CBPassWord->setChecked(o.pass);
    CbUpdateZip->setChecked(o.update);
    CBDatePrefix->setChecked(o.date);
    CbEject->setChecked(o.eject);
    AuToClose->setChecked(o.close);
    JJMM->setChecked(m_backup->dayFirst);
    MMJJ->setChecked(!m_backup->dayFirst);
    AffichageHint->setChecked(m_backup->showHints);
    if (!m_backup->showHints)
        qApp->installEventFilter(new HintsOff(this));
}

void TSaveForm1::optionsFromControls()
{
    ExploSettings& o = m_backup->options;
    o.level = UpTxComp->value();
    o.sfx = CBExe->isChecked();
    o.subdir = CbSubDir->isChecked();
    o.storepath = CbPath->isChecked();
    o.pass = CBPassWord->isChecked();
    o.update = CbUpdateZip->isChecked();
    o.date = CBDatePrefix->isChecked();
    o.eject = CbEject->isChecked();
    o.close = AuToClose->isChecked();
}

void TSaveForm1::refreshNameLabels()
{
    LbDateZip->setText(m_backup->datePrefix());
    LbZipExt->setText(m_backup->extension());
}

void TSaveForm1::connectControls()
{
    connect(ZipBut, &QAbstractButton::clicked, this, &TSaveForm1::ZipButGo);
    connect(Btt3DQuitter, &QAbstractButton::clicked, this, &TSaveForm1::CkBtt3DQuitter);
    LbQuitter->installEventFilter(this);
    connect(BtDetails, &QPushButton::clicked, this, &TSaveForm1::DetailsClick);
    connect(BtHelp, &QPushButton::clicked, this, &TSaveForm1::HelpClick);
    connect(BttnBrowse, &QPushButton::clicked, this, &TSaveForm1::BrowseClick);
    connect(BttnDelComboPath, &QPushButton::clicked, this, &TSaveForm1::DelComboPathClick);
    Image1->installEventFilter(this);
    LbFilters->installEventFilter(this);
    connect(FormatDate, &QMenu::aboutToShow, this, &TSaveForm1::FormatDateClick);
    connect(JJMM, &QAction::triggered, this, &TSaveForm1::JJMMClick);
    connect(MMJJ, &QAction::triggered, this, &TSaveForm1::MMJJClick);
    connect(AffichageHint, &QAction::triggered, this, &TSaveForm1::AffichageHintClick);
    connect(MnuPassword, &QAction::triggered, this, &TSaveForm1::PasswordClick);

    // Options change the names they make at once.
    for (QCheckBox* box :
         {CBExe, CbSubDir, CbPath, CBPassWord, CbUpdateZip, CBDatePrefix, CbEject, AuToClose}) {
        // Any tick writes every option back, refreshes the date-prefix and extension labels, and
        // lets QuickBackup recompute the destination.
        connect(box, &QCheckBox::toggled, this, [this] {
            optionsFromControls();
            refreshNameLabels();
            m_backup->UpdateDestination();
        });
    }
    // The compression level changes no label, so only the options are updated.
    connect(UpTxComp, &QSpinBox::valueChanged, this, [this] { optionsFromControls(); });
    connect(EdArchiveName, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_backup->setArchiveName(text); });
    connect(ComboPath, &QComboBox::editTextChanged, this,
            [this](const QString& text) { m_backup->setTarget(text); });
    connect(ComboWildCar, &QComboBox::editTextChanged, this,
            [this](const QString& text) { m_backup->setFilter(text); });

    // Names and paths take only the characters the system allows; Enter keeps the text in the
    // combo's history.
    KeystrokeFilter::install(EdArchiveName);
    connect(KeystrokeFilter::install(ComboPath), &KeystrokeFilter::entered, this,
            [this] { ComboHistoryAdapter::addCurrentText(ComboPath); });
    connect(KeystrokeFilter::install(ComboWildCar), &KeystrokeFilter::entered, this,
            [this] { ComboHistoryAdapter::addCurrentText(ComboWildCar); });
    // The filter combo also stores its text in the history when it loses focus; see eventFilter.
    ComboWildCar->installEventFilter(this);

    // Clicking a line of a detail list makes it the list's hint.
    for (QListWidget* list : {ListBox1, ListBox2, ListBox3}) {
        connect(list, &QListWidget::itemClicked, this,
                [list](QListWidgetItem* item) { Hints::set(list, item->text()); });
    }

    // The window sees these keys before its controls.
    const auto shortcut = [this](QKeySequence key, void (TSaveForm1::*handler)()) {
        auto* s = new QShortcut(key, this);
        // WindowShortcut makes the key fire wherever the focus is inside this window, even in a
        // control that would otherwise use the key itself.
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, handler);
    };
    shortcut(QKeySequence(Qt::Key_Escape), &TSaveForm1::CkBtt3DQuitter);
    shortcut(QKeySequence(Qt::Key_F5), &TSaveForm1::DetailsClick);
    const auto launcher = [this](QKeySequence key, std::function<QString()> what) {
        auto* s = new QShortcut(key, this);
        s->setContext(Qt::WindowShortcut);
        // what() is evaluated at each key press, so the path follows the current state rather than
        // the state when start() ran.
        connect(s, &QShortcut::activated, this, [what] { WinExecAndWait32(what(), 1, false); });
    };
    launcher(QKeySequence(Qt::Key_F9), [this] { return m_backup->paths().workFolderDos; });
    launcher(QKeySequence(Qt::Key_F10), [this] {
        const QString final = m_backup->finalArchive();
        // Keeps everything up to and including the last backslash. For example, C:\Save\a.zip
        // gives C:\Save\. With no backslash, lastIndexOf returns -1, qMax turns it into 0, and
        // left(1) keeps only the first character.
        return final.left(qMax(final.lastIndexOf(QLatin1Char('\\')), 0) + 1);
    });
    launcher(QKeySequence(Qt::Key_F11), [this] { return m_backup->paths().settingsFile; });
}

// ------------------------------------------------------------------------------------------
// Commands

void TSaveForm1::ZipButGo()
{
    // A press during a run is ignored, so a second run can never start on top of the first.
    if (m_backup->running())
        return;
    optionsFromControls();
    // The names, the target and the options stay as they were when "Zip" was pressed: the run
    // copies the archive it built to the target it announced. Quit, Details and Help still work.
    const QList<QWidget*> inputs{EdArchiveName, ComboWildCar,
                                 ComboPath,     BttnDelComboPath,
                                 BttnBrowse,    findChild<QWidget*>(QStringLiteral("GbOptions")),
                                 ZipBut};
    // GbOptions disables every option check box and the level together with the name, filter and
    // target inputs.
    for (QWidget* input : inputs)
        input->setEnabled(false);
    FormatDate->setEnabled(false);
    // The inputs are re-enabled only when this call returns, so they stay locked for as long as
    // the run takes.
    m_backup->ZipButGo();
    for (QWidget* input : inputs)
        input->setEnabled(true);
    FormatDate->setEnabled(true);
}

void TSaveForm1::CkBtt3DQuitter()
{
    // Quit's saving happens once. Later calls, for instance from Escape or the Quit label, return
    // at once.
    if (m_quitDone)
        return;
    // During a run Quit only asks whether to stop it; the window stays.
    if (m_backup->running()) {
        m_backup->askCancel();
        return;
    }
    // The options are read from the controls again, so the saved values match what the window
    // shows.
    optionsFromControls();
    const QString settings = m_backup->paths().settingsFile;
    ComboHistoryAdapter::save(ComboPath, settings, PathHistory);
    ComboHistoryAdapter::save(ComboWildCar, settings, FilterHistory);
    try {
        m_backup->EjectClose();
    } catch (const EDiskEject& failure) {
        // Said, and the quit goes on: the settings and the log are still written.
        dialogs().message(MessageKind::Error, failure.message());
    }
    m_backup->saveAtQuit();
    // Set before close() so that any further Quit call returns at once.
    m_quitDone = true;
    close();
}

bool TSaveForm1::isWide() const
{
    return m_wide;
}

void TSaveForm1::DetailsClick()
{
    // Switches between the two widths. setClientWidth derives m_wide from the width it is given.
    setClientWidth(m_wide ? m_narrowWidth : m_wideWidth);
}

void TSaveForm1::HelpClick()
{
    TEXPL_AboutBox::execute(this);
}

void TSaveForm1::BrowseClick()
{
    const std::optional<QString> chosen = dialogs().chooseFolder(QString(), ComboPath->currentText());
    // Cancelling the folder dialog replaces the target with the drive C text instead of keeping
    // the old one. A chosen folder goes through AppendSlash.
    const QString target = chosen ? AppendSlash(*chosen) : T::driveC();
    ComboPath->setEditText(target);
    // setEditText emits editTextChanged, which already passes the new target to QuickBackup. The
    // history then keeps the target as well.
    ComboHistoryAdapter::addCurrentText(ComboPath);
}

void TSaveForm1::DelComboPathClick()
{
    ComboHistoryAdapter::fillWithDrives(ComboPath);
    // fillWithDrives replaces the combo's contents. The target is handed over explicitly, so
    // QuickBackup is updated even when the edit text stayed the same and emitted no signal.
    m_backup->setTarget(ComboPath->currentText());
}

void TSaveForm1::Image1Click()
{
    // The window is minimized before the destination opens, so the folder window is not hidden
    // behind it.
    showMinimized();
    m_backup->openExplorer(ComboPath->currentText());
}

void TSaveForm1::FormatDateClick()
{
    // Both item texts are rebuilt each time the menu is about to show, using Jour's result for
    // each order.
    const QString ddmm = Jour(true, true);
    const QString mmdd = Jour(false, true);
    JJMM->setText(T::menuDayMonth(ddmm));
    MMJJ->setText(T::menuMonthDay(mmdd));
}

void TSaveForm1::setDayFirst(bool dayFirst)
{
    JJMM->setChecked(dayFirst);
    MMJJ->setChecked(!dayFirst);
    m_backup->setDayFirst(dayFirst);
    refreshNameLabels();
}

void TSaveForm1::JJMMClick()
{
    // Either item flips the order.
    setDayFirst(!m_backup->dayFirst);
}

void TSaveForm1::MMJJClick()
{
    setDayFirst(!m_backup->dayFirst);
}

void TSaveForm1::AffichageHintClick()
{
    const bool show = !m_backup->showHints;
    AffichageHint->setChecked(show);
    m_backup->setShowHints(show);
    // Every HintsOff installed earlier, whether by loadOptions or by a previous click, is removed
    // first. A new filter is installed only when hints are now off, so repeated clicks never stack
    // filters.
    for (HintsOff* filter : findChildren<HintsOff*>(Qt::FindDirectChildrenOnly)) {
        qApp->removeEventFilter(filter);
        filter->deleteLater();
    }
    if (!show)
        qApp->installEventFilter(new HintsOff(this));
}

void TSaveForm1::PasswordClick()
{
    // The permanent password only: the auto-close delay is the runner's.
    TFormPswIni::run(this, m_backup->paths().settingsFile, false);
}

void TSaveForm1::LbFiltersDblClick()
{
    ComboWildCar->clear();
    // Saving the cleared combo empties the stored filter history. "*.*" is then set as the current
    // filter and reaches QuickBackup through editTextChanged.
    ComboHistoryAdapter::save(ComboWildCar, m_backup->paths().settingsFile, FilterHistory);
    ComboWildCar->setEditText(QStringLiteral("*.*"));
}

// ------------------------------------------------------------------------------------------
// Events

bool TSaveForm1::event(QEvent* event)
{
    // The status bar's panel shows the hint of what the mouse is on, else the window's own.
    if (event->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        // Qt sends an empty tip when the mouse leaves a control that has a status tip, so the long
        // part of the window's own hint comes back.
        const QString shown = tip.isEmpty() ? Hints::longPart(m_windowHint) : tip;
        StatusPanel->setText(shown);
        StatusPanel->setToolTip(shown);
        // Returning true stops QMainWindow from also showing the tip as a message in its status
        // bar.
        return true;
    }
    return QMainWindow::event(event);
}

bool TSaveForm1::eventFilter(QObject* watched, QEvent* event)
{
    // Releasing the left button acts as a click on the picture and on the Quit label. The event is
    // consumed, so the labels do nothing else with it.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == Image1) {
            Image1Click();
            return true;
        }
        if (watched == LbQuitter) {
            CkBtt3DQuitter();
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonDblClick && watched == LbFilters) {
        LbFiltersDblClick();
        return true;
    }
    // Focus-out is not consumed: the filter combo still receives it after its text is added to the
    // history.
    if (event->type() == QEvent::FocusOut && watched == ComboWildCar)
        ComboHistoryAdapter::addCurrentText(ComboWildCar);
    return QMainWindow::eventFilter(watched, event);
}

void TSaveForm1::closeEvent(QCloseEvent* event)
{
    // Never during a run: the close button asks whether to stop it, as Quit does.
    if (m_backup->running()) {
        // Ignoring the event keeps the window open while the user answers the stop question.
        event->ignore();
        m_backup->askCancel();
        return;
    }
    // The window's close button ends the program without writing the options (only Quit does).
    event->accept();
}

void TSaveForm1::contextMenuEvent(QContextMenuEvent* event)
{
    PopupMenu1->popup(event->globalPos());
}

// ------------------------------------------------------------------------------------------
// Sizes

void TSaveForm1::setClientWidth(int width)
{
    // m_wide is true only for a width greater than the narrow width, so passing m_narrowWidth
    // gives the narrow form.
    m_wide = width > m_narrowWidth;
    m_detailColumn->setVisible(m_wide);
    // Controls shown or hidden since the last measure count at once.
    m_mainColumn->layout()->invalidate();
    m_mainColumn->layout()->activate();
    // The window's designed sizes, or what the fonts in use need when that is more.
    const int narrow = qMax(NarrowWidth, m_mainColumn->sizeHint().width());
    m_narrowWidth = narrow;
    // The extra width scales with the narrow width. At 400 the result is 400 + 190 * 400 / 400 =
    // 590. If the fonts need 480, it is 480 + 190 * 480 / 400 = 708, using integer division.
    m_wideWidth = narrow + (WideWidth - NarrowWidth) * qMax(narrow, NarrowWidth) / NarrowWidth;
    m_mainColumn->setFixedWidth(narrow);
    QLayout* column = m_mainColumn->layout();
    // When the layout supports height-for-width, the height is measured at the fixed column width,
    // so labels that wrap at that width are counted.
    const int needed =
        column->hasHeightForWidth() ? column->totalHeightForWidth(narrow) : m_mainColumn->sizeHint().height();
    // The requested height scales like the width. RunHeight 330 at a narrow width of 480 gives 330
    // * 480 / 400 = 396, which is used unless the layout needs more. The status bar's height is
    // added on top.
    const int height = qMax(m_clientHeight * narrow / NarrowWidth, needed) + statusBar()->sizeHint().height();
    setFixedSize(m_wide ? m_wideWidth : m_narrowWidth, height);
}

void TSaveForm1::showWindowHint()
{
    StatusPanel->setText(Hints::longPart(m_windowHint));
    StatusPanel->setToolTip(StatusPanel->text());
}

// ------------------------------------------------------------------------------------------
// QuickBackupView

void TSaveForm1::setCaption(const QString& text)
{
    setWindowTitle(text);
}

void TSaveForm1::setWindowHint(const QString& hint)
{
    m_windowHint = hint;
    Hints::set(centralWidget(), hint);
    showWindowHint();
}

void TSaveForm1::setSourceSpecification(const QString& text)
{
    LbFileRep2Sav->setText(text);
    LbFileRep2Sav->setToolTip(text);
    refreshNameLabels();
}

void TSaveForm1::setFinalArchive(const QString& text)
{
    LbFileDest->setText(text);
    LbFileDest->setToolTip(text);
}

void TSaveForm1::setFinalInfos(const QString& text)
{
    Lb3dFinalInfos->setText(text);
}

void TSaveForm1::setZippedFile(const QString& text)
{
    LbFileBgZipd->setText(text);
}

void TSaveForm1::setFileCount(const QString& text)
{
    LbFileNbProcess->setText(text);
}

void TSaveForm1::setProgress(int percent)
{
    ProgressBar1->setValue(percent);
}

void TSaveForm1::showProgress(bool visible)
{
    ProgressBar1->setVisible(visible);
}

void TSaveForm1::showTarget(const QString& target)
{
    // Signals are blocked so that a target chosen by QuickBackup is not sent back to it through
    // setTarget.
    const QSignalBlocker quiet(ComboPath);
    ComboPath->setEditText(target);
}

void TSaveForm1::clearLists()
{
    ListBox1->clear();
    ListBox2->clear();
    ListBox3->clear();
}

void TSaveForm1::addErrorLine(const QString& line)
{
    ListBox1->addItem(line);
}

int TSaveForm1::errorCount() const
{
    return ListBox1->count();
}

void TSaveForm1::addInUseLine(const QString& path)
{
    ListBox2->addItem(path);
}

int TSaveForm1::inUseCount() const
{
    return ListBox2->count();
}

void TSaveForm1::addProcessedFiles(const QStringList& names)
{
    ListBox3->addItems(names);
    // Keeps the newest names visible while a run adds them.
    ListBox3->scrollToBottom();
}

void TSaveForm1::sortProcessedFiles()
{
    // Sorted as the list box always sorted, without regard to case; a plain comparison keeps
    // tens of thousands of names quick.
    QStringList names;
    names.reserve(ListBox3->count());
    for (int i = 0; i < ListBox3->count(); ++i)
        names << ListBox3->item(i)->text();
    // std::sort is not stable, so names that differ only in case may end up in either order.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    ListBox3->clear();
    ListBox3->addItems(names);
}

void TSaveForm1::showPicture(const QString& fileName, bool running)
{
    if (QMovie* movie = Image1->movie()) {
        // When the same picture is already loaded, it is only paused or resumed and keeps its
        // current frame. endsWith compares the bare name with the full path that findAsset
        // returned when the movie was created.
        if (movie->fileName().endsWith(fileName, Qt::CaseInsensitive)) {
            movie->setPaused(!running);
            return;
        }
    }
    const QString path = ProgramFolder::findAsset(fileName);
    if (QMovie* old = Image1->movie()) {
        Image1->setMovie(nullptr);
        old->deleteLater();
    }
    // A missing picture leaves the picture empty.
    if (path.isEmpty()) {
        Image1->clear();
        return;
    }
    auto* movie = new QMovie(path, {}, Image1);
    // The frames are scaled to the label's current size. A label resized later does not rescale
    // them.
    movie->setScaledSize(Image1->size());
    Image1->setMovie(movie);
    movie->start();
    // Starting the movie and pausing it at once leaves its first frame on display.
    if (!running)
        movie->setPaused(true);
}

void TSaveForm1::setClientHeight(int height)
{
    m_clientHeight = height;
    // The run panel is shown here once the height goes above StartHeight, and this method never
    // hides it again.
    if (height > StartHeight)
        findChild<QWidget*>(QStringLiteral("PnRun"))->show();
    // Reapplies the current width, so the new height is measured and the size is fixed again.
    setClientWidth(m_wide ? m_wideWidth : m_narrowWidth);
}

void TSaveForm1::widen()
{
    setClientWidth(m_wideWidth);
}

void TSaveForm1::quitAsQuitButton()
{
    // The run is still on the stack: the Quit follows once it has returned.
    m_quitPosted = true;
    QTimer::singleShot(0, this, [this] {
        m_quitPosted = false;
        CkBtt3DQuitter();
    });
}

} // namespace ksv
