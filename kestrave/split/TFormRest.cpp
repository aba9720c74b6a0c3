/*
 * Builds the restoration dialog and connects its controls to a SplitRestorer that does the actual
 * work. A function-local static RestoreRunState keeps the folder, found pieces, source and
 * destination for the whole program run. Editing the folder text reruns the piece search in
 * folderChange, which refills the pieces combo and then calls pieceChange to recompute the source
 * path and its labels. Restore runs the engine inside a WorkerJob, and TBackupFile progress
 * reports are posted back to the interface thread. Quit, Escape and the close button all end in
 * BttnQuitClick, which can pause or stop a running restoration before saving both histories.
 */
#include "TFormRest.h"
#include "InterfaceThread.h"
#include "WorkerJob.h"

#include "CutRules.h"
#include "SplitTexts.h"
#include "TBackupFile.h"
#include "WindowHints.h"

#include "ComboHistoryAdapter.h"
#include "Dialogs.h"
#include "PackagePaths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace ksv {

namespace {

// Sets the object name and returns the same pointer, so a widget can be created, named and stored
// in its member in one expression.
template <typename W> W* named(W* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

RestoreRunState& TFormRest::runState()
{
    // The object is built on the first call and then shared by every TFormRest, so a selection
    // outlives a closed window and is there again when the next one opens.
    static RestoreRunState state;
    return state;
}

TFormRest::TFormRest(const RunnerContext& context, QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_context(context)
{
    setObjectName(QStringLiteral("FormRest"));
    setWindowTitle(SplitTexts::restoreCaption());
    // BackupFile1 has to exist before the restorer below, which is handed the dereferenced
    // pointer.
    BackupFile1 = named(new TBackupFile(this), "BackupFile1");
    BackupFile1->setVersion(QStringLiteral("3.00"));
    // The engine reports from the worker that runs the restoration.
    BackupFile1->setOnProgress([this](TBackupFile*, const QString&, TPercentage Percent, bool&) {
        // Percent is captured by value because the callback runs on the worker thread; the label
        // and bar are only touched inside the posted call.
        InterfaceThread::post([this, Percent] { BackupFile1Progress(Percent); });
    });
    m_restorer = std::make_unique<SplitRestorer>(*BackupFile1, runState(), m_context);
    m_restorer->setCaptionHandler([this](const QString& text) { setWindowTitle(text); });
    // Widgets must exist before the histories are loaded into them and before folderChange reads
    // their texts.
    buildControls();

    // On creation: both histories (a history of fewer than two items becomes the drive list),
    // then the folder change.
    loadHistory(RestoreDest, SplitTexts::restoreHistory(), SplitTexts::restoreDestinationInitial());
    loadHistory(ComboBoxPath001, SplitTexts::firstPieceHistory(), {});
    folderChange();

    // These handlers are connected only after the initial loading, so filling the combos does not
    // fire folderChange or pieceChange while the combos are half built; folderChange has already
    // run once explicitly.
    connect(ComboBoxPath001, &QComboBox::editTextChanged, this, [this] { folderChange(); });
    connect(ComboBox1, &QComboBox::editTextChanged, this, [this] { pieceChange(); });
    // The destination is copied into the shared state at every edit so the engine sees exactly
    // what is typed.
    connect(RestoreDest, &QComboBox::editTextChanged, this,
            [this](const QString& text) { runState().destination = text; });
}

TFormRest::~TFormRest() = default;

// Every widget gets this dialog as its Qt parent and is deleted with it; the member pointers stay
// valid for the dialog's whole life.
void TFormRest::buildControls()
{
    auto* main = new QVBoxLayout(this);
    // With SetFixedSize the window always takes its layout's size hint and cannot be resized by
    // hand.
    main->setSizeConstraint(QLayout::SetFixedSize);

    GroupBox3 = named(new QGroupBox(SplitTexts::informationsGroup(), this), "GroupBox3");
    LbInfoSpan = named(new QLabel(SplitTexts::selectFirstPart(), GroupBox3), "LbInfoSpan");
    LbInfoSpan->setAlignment(Qt::AlignCenter);
    LbInfoSpan->setMinimumWidth(380);
    // Texts that change with the choice never resize the window: a long one is cut, whole in
    // its hint.
    LbInfoSpan->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    LbInfoSpan->setWordWrap(true);
    // Two lines of height are reserved so a wrapped selection text does not grow the group box.
    LbInfoSpan->setMinimumHeight(2 * LbInfoSpan->fontMetrics().lineSpacing());
    (new QVBoxLayout(GroupBox3))->addWidget(LbInfoSpan);
    main->addWidget(GroupBox3);

    GroupBox4 = named(new QGroupBox(SplitTexts::chooseFirstPartGroup(), this), "GroupBox4");
    ComboBoxPath001 = named(new QComboBox(GroupBox4), "ComboBoxPath001");
    ComboBoxPath001->setEditable(true);
    ComboBoxPath001->setInsertPolicy(QComboBox::NoInsert);
    setHint(ComboBoxPath001, SplitTexts::firstPartFolderHint());
    // Both the combo and its line edit are filtered, because key presses reach the line edit while
    // the combo is editable; eventFilter handles Enter.
    ComboBoxPath001->installEventFilter(this);
    ComboBoxPath001->lineEdit()->installEventFilter(this);
    Bttn3dDelHist = named(new QPushButton(SplitTexts::delHistoryButton(), GroupBox4), "Bttn3dDelHist");
    Bttn3dDelHist->setFixedWidth(24);
    setHint(Bttn3dDelHist, SplitTexts::delHistoryHint());
    ComboBox1 = named(new QComboBox(GroupBox4), "ComboBox1");
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->setStatusTip(SplitTexts::detectedPiecesHint()); // its hint is not shown as a tooltip
    // Room for a piece's name from the start: the list is empty when the window opens.
    ComboBox1->setMinimumContentsLength(16);
    ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    BttnBrowse001 = named(new QPushButton(SplitTexts::browseButton(), GroupBox4), "BttnBrowse001");
    setHint(BttnBrowse001, SplitTexts::browseDotsHint());
    Label2 = named(new QLabel(SplitTexts::nameOfFirstPart(), GroupBox4), "Label2");
    Label1 = named(new QLabel(GroupBox4), "Label1");
    Label1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // One line of height is kept so the row holds its place while the source text is empty.
    Label1->setMinimumHeight(Label1->fontMetrics().height());
    // The caption beside the pieces keeps its room while hidden: the combo does not move.
    {
        QSizePolicy keep = Label2->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        Label2->setSizePolicy(keep);
    }
    auto* pieces = new QGridLayout(GroupBox4);
    pieces->addWidget(Bttn3dDelHist, 0, 0);
    // The folder spans columns 1 and 2; below it the pieces sit in column 1 with their caption in
    // column 2 and Browse in column 3; the source path spans the whole last row.
    pieces->addWidget(ComboBoxPath001, 0, 1, 1, 2);
    pieces->addWidget(ComboBox1, 1, 1);
    pieces->addWidget(Label2, 1, 2);
    pieces->addWidget(BttnBrowse001, 1, 3);
    pieces->addWidget(Label1, 2, 0, 1, 4);
    main->addWidget(GroupBox4);

    GroupBox5 = named(new QGroupBox(SplitTexts::restoreDestinationGroup(), this), "GroupBox5");
    Bttn3DDelComboPath =
        named(new QPushButton(SplitTexts::delHistoryButton(), GroupBox5), "Bttn3DDelComboPath");
    Bttn3DDelComboPath->setFixedWidth(24);
    setHint(Bttn3DDelComboPath, SplitTexts::delHistoryHint());
    RestoreDest = named(new QComboBox(GroupBox5), "RestoreDest");
    RestoreDest->setEditable(true);
    RestoreDest->setInsertPolicy(QComboBox::NoInsert);
    RestoreDest->completer()->setCompletionMode(QCompleter::InlineCompletion); // auto-completing
    // Only a starting text: loadHistory, called after this, may put a saved entry in its place.
    RestoreDest->setEditText(SplitTexts::restoreDestinationInitial());
    auto* destRow = new QHBoxLayout(GroupBox5);
    destRow->addWidget(Bttn3DDelComboPath);
    destRow->addWidget(RestoreDest, 1);
    main->addWidget(GroupBox5);

    BttnRestore = named(new QPushButton(SplitTexts::restoreButton(), this), "BttnRestore");
    BttnQuit = named(new QPushButton(SplitTexts::quitButton(), this), "BttnQuit");
    CBCutAutoClose = named(new QCheckBox(SplitTexts::autoCloseAfterRestore(), this), "CBCutAutoClose");
    CBCutAutoClose->setChecked(true);
    CBRunAfterRestore = named(new QCheckBox(SplitTexts::runAfterRestore(), this), "CBRunAfterRestore");
    CBRunAfterRestore->setChecked(true);
    auto* buttons = new QGridLayout;
    buttons->addWidget(CBCutAutoClose, 0, 0);
    buttons->addWidget(BttnRestore, 0, 1);
    buttons->addWidget(CBRunAfterRestore, 1, 0);
    buttons->addWidget(BttnQuit, 1, 1);
    main->addLayout(buttons);

    Label4 = named(new QLabel(SplitTexts::restorationPercent(), this), "Label4");
    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    // Hidden until the first progress report arrives.
    ProgressBar1->hide();
    {
        // The bar's room is there before it shows, and the percentage's width is fixed.
        QSizePolicy keep = ProgressBar1->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        ProgressBar1->setSizePolicy(keep);
        // The label's own measure of its widest text (the glyphs' bounds may pass their advance).
        const QString shown = Label4->text();
        Label4->setText(SplitTexts::restoringPercent(100));
        const int widest = Label4->sizeHint().width();
        Label4->setText(shown);
        // The larger of the two measured widths is kept, so neither the idle caption nor the 100
        // percent text changes the label's width.
        Label4->setMinimumWidth(qMax(widest, Label4->sizeHint().width()));
    }
    auto* progress = new QHBoxLayout;
    progress->addWidget(Label4);
    progress->addWidget(ProgressBar1, 1);
    main->addLayout(progress);

    // With autoDefault off on every button, Enter in a combo does not click Restore or Quit
    // through the dialog's default-button handling.
    for (QPushButton* button : {Bttn3dDelHist, BttnBrowse001, Bttn3DDelComboPath, BttnRestore, BttnQuit}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    connect(Bttn3dDelHist, &QPushButton::clicked, this, [this] { Bttn3dDelHistClick(); });
    connect(BttnBrowse001, &QPushButton::clicked, this, [this] { BttnBrowse001Click(); });
    connect(Bttn3DDelComboPath, &QPushButton::clicked, this, [this] { Bttn3DDelComboPathClick(); });
    connect(BttnRestore, &QPushButton::clicked, this, [this] { Restaurer(); });
    connect(BttnQuit, &QPushButton::clicked, this, [this] { BttnQuitClick(); });
}

void TFormRest::loadHistory(QComboBox* combo, const QString& section, const QString& def)
{
    ComboModel model;
    LoadCombo(model, m_context.settingsFile, section, def);
    // A history with zero or one entry is replaced by the drive list before the model is applied
    // to the combo.
    if (model.items.size() < 2)
        FileComboWithDrives(model);
    ComboHistoryAdapter::apply(model, combo);
}

// Stores the destination, searches the folder text for pieces, and refills the pieces combo with
// the first piece, or nothing, as the current text.
void TFormRest::folderChange()
{
    RestoreRunState& state = runState();
    state.destination = RestoreDest->currentText();
    state.foundPieces = SplitRestorer::RechSplit00X(ComboBoxPath001->currentText());
    {
        // The blocker stops clear, addItems and setEditText from each firing pieceChange on
        // partial content; it is called once below instead.
        const QSignalBlocker blocker(ComboBox1);
        ComboBox1->clear();
        ComboBox1->addItems(state.foundPieces);
        ComboBox1->setEditText(state.foundPieces.isEmpty() ? QString() : state.foundPieces.first());
    }
    pieceChange();
}

void TFormRest::pieceChange()
{
    RestoreRunState& state = runState();
    state.source = SplitRestorer::sourceOf(ComboBoxPath001->currentText(), ComboBox1->currentText());
    showSelection();
    // The caption is shown only while no piece name is present.
    Label2->setVisible(ComboBox1->currentText().isEmpty());
    Label1->setText(state.source);
    Label1->setToolTip(state.source);
}

void TFormRest::showSelection()
{
    const QString source = runState().source;
    // The label shows only the file name; the full path goes into its hint.
    LbInfoSpan->setText(SplitTexts::yourSelection() + CutRules::fileNameOf(source));
    setHint(LbInfoSpan, source);
}

void TFormRest::BttnBrowse001Click()
{
    RestoreRunState& state = runState();
    const std::optional<QString> file = dialogs().openFile(
        SplitTexts::openDialogCaption(), SplitTexts::firstPartInitialFolder(), SplitTexts::firstPartFilter());
    // A cancelled dialog keeps the previous source, and the folder combo below still receives that
    // source's folder.
    if (file)
        state.source = *file;
    const QString chosen = state.source;
    showSelection();
    {
        // Blocked so that setting the folder text does not run folderChange before the entry is
        // added to the history; folderChange is called explicitly afterwards.
        const QSignalBlocker blocker(ComboBoxPath001);
        ComboBoxPath001->setEditText(AppendSlash(CutRules::folderOf(chosen)));
        ComboHistoryAdapter::addCurrentText(ComboBoxPath001);
    }
    folderChange();
    // The search selects the first piece of the folder by name; the piece the user browsed to
    // stays selected when it is one of them.
    const QString chosenName = CutRules::fileNameOf(chosen);
    // For example, if the user browses to the second piece of a folder, the search selects the
    // first one; this puts the browsed name back, compared without regard to case, and recomputes
    // the source.
    if (!chosenName.isEmpty() && ComboBox1->currentText() != chosenName &&
        state.foundPieces.contains(chosenName, Qt::CaseInsensitive)) {
        const QSignalBlocker blocker(ComboBox1);
        ComboBox1->setEditText(chosenName);
        pieceChange();
    }
}

void TFormRest::Bttn3dDelHistClick()
{
    // Only the folder history is replaced by drives; the pieces combo is emptied under a blocker
    // so its own change handler does not run on the cleared text.
    ComboHistoryAdapter::fillWithDrives(ComboBoxPath001);
    const QSignalBlocker blocker(ComboBox1);
    ComboBox1->clear();
    ComboBox1->setEditText(QString());
}

void TFormRest::Bttn3DDelComboPathClick()
{
    ComboHistoryAdapter::fillWithDrives(RestoreDest);
}

void TFormRest::Restaurer()
{
    // m_restoring is set before the job and cleared after job.exec() returns.
    if (m_restoring)
        return; // a second Restore while one runs
    // The restoration runs on a worker; the window stays painted and its Quit asks the engine
    // to stop.
    m_restoring = true;
    // Read here on the interface thread, so the worker uses the captured value rather than the
    // widget.
    const bool offerToRun = CBRunAfterRestore->isChecked();
    WorkerJob job([this, offerToRun](WorkerJob&) { m_lastOutcome = m_restorer->Restaurer(offerToRun); });
    job.exec();
    m_restoring = false;
    // A Quit during the restoration has already closed the window, with its own result.
    if (m_lastOutcome != SplitRestorer::Outcome::NotStarted && CBCutAutoClose->isChecked() && isVisible())
        done(QDialog::Accepted);
}

void TFormRest::BackupFile1Progress(int percent)
{
    Label4->setText(SplitTexts::restoringPercent(percent));
    // From the first report on, the bar runs from 1 to 100, and a report below 1 is shown as that
    // minimum.
    ProgressBar1->setRange(1, 100);
    ProgressBar1->setValue(std::max(percent, 1));
    ProgressBar1->show();
}

void TFormRest::BttnQuitClick()
{
    // Without a running restoration, Quit goes straight to saving the histories and closing.
    if (BackupFile1->Busy()) {
        // The restoration waits for the answer.
        const HoldGate::Scope paused(BackupFile1->hold());
        // No leaves the restoration running and the window open; Yes stops it and then closes like
        // a plain Quit.
        if (dialogs().message(MessageKind::Warning, SplitTexts::stopQuestion(), {Button::Yes, Button::No}) ==
            Button::No)
            return;
        BackupFile1->StopProcess();
    }
    // Both histories are written on every close, including one that stopped a restoration.
    ComboHistoryAdapter::save(ComboBoxPath001, m_context.settingsFile, SplitTexts::firstPieceHistory());
    ComboHistoryAdapter::save(RestoreDest, m_context.settingsFile, SplitTexts::restoreHistory());
    done(QDialog::Rejected);
}

void TFormRest::reject()
{
    // Routing through BttnQuitClick makes Escape and the close button ask before stopping a busy
    // restoration, instead of closing at once.
    BttnQuitClick();
}

bool TFormRest::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress &&
        (watched == ComboBoxPath001 || watched == ComboBoxPath001->lineEdit())) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Setting the text fires editTextChanged, whose unblocked handler reruns the piece
            // search on the completed folder.
            ComboBoxPath001->setEditText(AppendSlash(ComboBoxPath001->currentText()));
            ComboHistoryAdapter::addCurrentText(ComboBoxPath001);
            // Consumed so the key does not also reach the dialog.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace ksv
