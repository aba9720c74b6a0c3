// The controls of the archive manager window and its pages.

#include "TMainForm.h"

#include "EntryGrid.h"
#include "ManagerTexts.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace ksv {

namespace {

// Returns the widget it was given, so a control can be created, named and assigned in one
// expression. The object names are what style sheets select by, as the one on BtQuit does with
// #BtQuit.
template <typename W> W* named(W* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// A hint is a short part, a bar and a long part: the short part is the tooltip, the long part
// shows in the status bar. A hint without a bar serves as both.
void setHint(QWidget* widget, const QString& hint)
{
    // Only the first bar splits. In "Clear|Drops the list|now" the tooltip is "Clear" and the
    // status tip keeps "Drops the list|now". A bar at position 0 leaves an empty tooltip.
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    if (bar < 0) {
        widget->setToolTip(hint);
        widget->setStatusTip(hint);
        return;
    }
    widget->setToolTip(hint.left(bar));
    widget->setStatusTip(hint.mid(bar + 1));
}

// Returns an editable combo whose typed text is never added to the list by itself (NoInsert), so
// entries come only from code that adds them. Inline completion fills in the rest of a matching
// entry while the user types.
QComboBox* historyCombo(QWidget* parent, const char* name)
{
    auto* combo = named(new QComboBox(parent), name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->completer()->setCompletionMode(QCompleter::InlineCompletion);
    // The combo shrinks no narrower than 18 characters. With this size policy, long history
    // entries do not widen the page.
    combo->setMinimumContentsLength(18);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return combo;
}

// The width comes from three dots plus 16 pixels, at least 24, whatever the caption is, so the
// small buttons on a row share one width. With a three-dot advance of 9 pixels the button is 25
// wide.
QPushButton* smallButton(const QString& text, QWidget* parent, const char* name)
{
    auto* button = named(new QPushButton(text, parent), name);
    button->setAutoDefault(false);
    const int width = button->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16;
    button->setFixedWidth(std::max(24, width));
    return button;
}

QPushButton* actionButton(const QString& text, QWidget* parent, const char* name)
{
    auto* button = named(new QPushButton(text, parent), name);
    button->setAutoDefault(false);
    // The minimum width is the caption's own advance plus 40 pixels, so a longer caption still
    // fits. Unlike smallButton, the layout may make it wider.
    button->setMinimumWidth(button->fontMetrics().horizontalAdvance(text) + 40);
    return button;
}

// A caption that acts when clicked ("&Quit", "Test ZIP", "Extract to : ").
QToolButton* captionButton(const QString& text, QWidget* parent, const char* name)
{
    auto* button = named(new QToolButton(parent), name);
    button->setText(text);
    // Auto-raise draws no frame until the pointer is over it, so among plain labels it reads as
    // text, yet it still emits clicked like any button.
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

} // namespace

// Builds the whole window. The archive name bar sits on top, then a vertical splitter holds the
// entry grid over the tab pages and the side column, then comes the status bar with its progress
// bar, and last the context menu. The page builders assign the member pointers, so those members
// are usable only after this has run.
void TMainForm::buildControls()
{
    auto* central = named(new QWidget(this), "PanelMain");
    auto* main = new QVBoxLayout(central);
    // There is no bottom margin, so the splitter reaches straight down to the status bar.
    main->setContentsMargins(4, 4, 4, 0);

    auto* bar = new QHBoxLayout;
    LbArchive = named(new QLabel(ManagerTexts::archiveLabel(), central), "LbArchive");
    // The bold font is copied from the caption's own font and reused for the file name label, so
    // both share one face and size.
    QFont boldFont = LbArchive->font();
    boldFont.setBold(true);
    LbArchive->setFont(boldFont);
    lb3dZipFileName = named(new QLabel(central), "lb3dZipFileName");
    // The path can be selected and copied with the mouse but not edited.
    lb3dZipFileName->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A long path never widens the window; it is cut and whole in the hint.
    lb3dZipFileName->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lb3dZipFileName->setFont(boldFont);
    bar->addWidget(LbArchive);
    // Stretch 1 gives all the spare width to the file name and leaves the caption at its natural
    // size.
    bar->addWidget(lb3dZipFileName, 1);
    main->addLayout(bar);

    auto* splitter = named(new QSplitter(Qt::Vertical, central), "SplitterGrid");
    // Neither pane can be dragged down to nothing, so the grid and the pages both stay reachable.
    splitter->setChildrenCollapsible(false);
    StringGrid1 = named(new EntryGrid(&m_model, splitter), "StringGrid1");
    // With CustomContextMenu, a right click emits customContextMenuRequested instead of opening a
    // built-in menu.
    StringGrid1->setContextMenuPolicy(Qt::CustomContextMenu);

    auto* lower = named(new QWidget(splitter), "PanelLower");
    auto* lowerLayout = new QHBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    PageControl1 = named(new QTabWidget(lower), "PageControl1");
    // Each builder creates its page without a parent and assigns that page's member controls.
    // addTab then reparents the page to PageControl1, and the order of the calls makes Add tab 0
    // and Headers tab 4.
    TabAdd = buildAddPage();
    TabExtract = buildExtractPage();
    TabDelete = buildDeletePage();
    TabConvert = buildConvertPage();
    TabHeaders = buildHeadersPage();
    PageControl1->addTab(TabAdd, ManagerTexts::addPage());
    PageControl1->addTab(TabExtract, ManagerTexts::extractPage());
    PageControl1->addTab(TabDelete, ManagerTexts::deletePage());
    PageControl1->addTab(TabConvert, ManagerTexts::convertPage());
    PageControl1->addTab(TabHeaders, ManagerTexts::headersPage());
    lowerLayout->addWidget(PageControl1, 1);
    // The side column is also built without a parent; addWidget reparents it into the lower panel,
    // to the right of the tabs.
    lowerLayout->addWidget(buildSideColumn());
    // Adding the grid, then the lower panel, fixes them at splitter indexes 0 and 1, the indexes
    // the stretch factors below refer to.
    splitter->addWidget(StringGrid1);
    splitter->addWidget(lower);
    // When the window resizes, the grid takes all the extra height and the pages keep theirs.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    main->addWidget(splitter, 1);
    setCentralWidget(central);

    // One panel for the long hints, and the progress of the running operation beside it.
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    // The bar shows a percentage from 0 to 100. It stays hidden until an operation shows it, and
    // at most 200 pixels wide it leaves room for the hints.
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setMaximumWidth(200);
    ProgressBar1->hide();
    // As a permanent widget it sits at the right end of the status bar, and temporary messages do
    // not cover it.
    statusBar()->addPermanentWidget(ProgressBar1);

    // The menu is built last, as a child of the window rather than of any page.
    buildMenu();
}

// Builds the Add page: the add button and the file-or-directory choice on the left, and the
// compression options box to their right.
QWidget* TMainForm::buildAddPage()
{
    auto* page = named(new QWidget, "TabAdd");
    auto* layout = new QGridLayout(page);
    BtAdd = actionButton(ManagerTexts::addButton(), page, "BtAdd");
    RbFile = named(new QRadioButton(ManagerTexts::aFile(), page), "RbFile");
    RbDir = named(new QRadioButton(ManagerTexts::aDirectory(), page), "RbDir");
    RbFile->setChecked(true);
    // The group makes the two radio buttons exclusive; the page owns the group.
    auto* kinds = new QButtonGroup(page);
    kinds->addButton(RbFile);
    kinds->addButton(RbDir);

    GbCompress = named(new QGroupBox(ManagerTexts::compressionOptions(), page), "GbCompress");
    CbPathNames = named(new QCheckBox(ManagerTexts::pathnames(), GbCompress), "CbPathNames");
    // Path names and subdirectories start on; add confirmation starts off.
    CbPathNames->setChecked(true);
    CbSubDir = named(new QCheckBox(ManagerTexts::subDirectory(), GbCompress), "CbSubDir");
    CbSubDir->setChecked(true);
    CbConfirmAdd = named(new QCheckBox(ManagerTexts::addConfirmation(), GbCompress), "CbConfirmAdd");
    LbRate = named(new QLabel(ManagerTexts::compressionRate(), GbCompress), "LbRate");
    UpTxComp = named(new UpDownEdit(GbCompress), "UpTxComp");
    UpTxComp->setRange(1, 9);
    UpTxComp->setValue(1);
    // The rate control's line edit gets a name of its own, so it can be found apart from the spin
    // control.
    EdTxComp = named(UpTxComp->lineEdit(), "EdTxComp");
    auto* options = new QGridLayout(GbCompress);
    options->addWidget(CbPathNames, 0, 0);
    options->addWidget(CbSubDir, 1, 0);
    options->addWidget(CbConfirmAdd, 2, 0);
    options->addWidget(LbRate, 0, 1);
    options->addWidget(UpTxComp, 0, 2);
    // The empty column 3 and row 3 take up any spare room, keeping the options packed at the top
    // left of the box.
    options->setColumnStretch(3, 1);
    options->setRowStretch(3, 1);

    layout->addWidget(BtAdd, 0, 0);
    layout->addWidget(RbFile, 1, 0);
    layout->addWidget(RbDir, 2, 0);
    // The box spans rows 0 to 3 of column 1, level with the button and both radio buttons, and is
    // held at the top.
    layout->addWidget(GbCompress, 0, 1, 4, 1, Qt::AlignTop);
    layout->setRowStretch(3, 1);
    layout->setColumnStretch(1, 1);
    return page;
}

// Builds the Extract page: the target folder row across the top, the all-or-selected choice and
// its options below it, and the Extract button at the lower left.
QWidget* TMainForm::buildExtractPage()
{
    auto* page = named(new QWidget, "TabExtract");
    auto* layout = new QGridLayout(page);
    LbExtractTo = captionButton(ManagerTexts::extractTo(), page, "LbExtractTo");
    BtDelHistExtr = smallButton(ManagerTexts::delHistory(), page, "BtDelHistExtr");
    setHint(BtDelHistExtr, ManagerTexts::delHistoryHint());
    ComboExtractPath = historyCombo(page, "ComboExtractPath");
    BtBrowseExtr = smallButton(ManagerTexts::browse(), page, "BtBrowseExtr");
    auto* target = new QHBoxLayout;
    target->addWidget(LbExtractTo);
    target->addWidget(BtDelHistExtr);
    target->addWidget(ComboExtractPath, 1);
    target->addWidget(BtBrowseExtr);
    // The target row spans all three grid columns, and the path combo takes the spare width
    // between the small buttons.
    layout->addLayout(target, 0, 0, 1, 3);

    RbAll = named(new QRadioButton(ManagerTexts::extractAll(), page), "RbAll");
    RbSelected = named(new QRadioButton(ManagerTexts::extractSelected(), page), "RbSelected");
    // By default the page extracts everything and restores path names; the other options start
    // off.
    RbAll->setChecked(true);
    auto* which = new QButtonGroup(page);
    which->addButton(RbAll);
    which->addButton(RbSelected);
    CbRestorePath = named(new QCheckBox(ManagerTexts::restorePathnames(), page), "CbRestorePath");
    CbRestorePath->setChecked(true);
    CbOverwrite = named(new QCheckBox(ManagerTexts::overwriteIfExist(), page), "CbOverwrite");
    CbEndMsg = named(new QCheckBox(ManagerTexts::endOfExtractionMessage(), page), "CbEndMsg");
    CbOpenExplorer = named(new QCheckBox(ManagerTexts::openExplorerAfter(), page), "CbOpenExplorer");
    BtExtract = actionButton(ManagerTexts::extractButton(), page, "BtExtract");
    layout->addWidget(RbAll, 1, 0);
    layout->addWidget(RbSelected, 2, 0);
    layout->addWidget(CbRestorePath, 1, 1);
    layout->addWidget(CbOverwrite, 2, 1);
    layout->addWidget(CbEndMsg, 3, 1);
    layout->addWidget(CbOpenExplorer, 4, 1);
    // The button spans rows 3 and 4 of column 0 and sits at the bottom, level with the last two
    // check boxes.
    layout->addWidget(BtExtract, 3, 0, 2, 1, Qt::AlignLeft | Qt::AlignBottom);
    layout->setColumnStretch(2, 1);
    // The empty row 5 and column 2 take up the spare room, so the controls stay at the top left.
    layout->setRowStretch(5, 1);
    return page;
}

QWidget* TMainForm::buildDeletePage()
{
    auto* page = named(new QWidget, "TabDelete");
    auto* layout = new QGridLayout(page);
    BtDel = actionButton(ManagerTexts::delButton(), page, "BtDel");
    setHint(BtDel, ManagerTexts::delHint());
    CbConfirmDel = named(new QCheckBox(ManagerTexts::deleteConfirmation(), page), "CbConfirmDel");
    LbSelectThenDel = named(new QLabel(ManagerTexts::selectThenDel(), page), "LbSelectThenDel");
    LbShortcut = named(new QLabel(ManagerTexts::shortcutKey(), page), "LbShortcut");
    layout->addWidget(BtDel, 0, 0);
    layout->addWidget(CbConfirmDel, 0, 1);
    // The two explanation lines span all three columns. The stretch on column 2 keeps the button
    // and its check box at the left.
    layout->addWidget(LbSelectThenDel, 1, 0, 1, 3);
    layout->addWidget(LbShortcut, 2, 0, 1, 3);
    layout->setColumnStretch(2, 1);
    layout->setRowStretch(3, 1);
    return page;
}

// Builds the Convert page: a bold title, the default extraction folder box with the lock check box
// under it, the extraction options beside them, the run-after row, and the ToZip and ToExe buttons
// with the arrows between them.
QWidget* TMainForm::buildConvertPage()
{
    auto* page = named(new QWidget, "TabConvert");
    auto* layout = new QGridLayout(page);
    LbConvertTitle = named(new QLabel(ManagerTexts::convertTitle(), page), "LbConvertTitle");
    QFont titleFont = LbConvertTitle->font();
    titleFont.setBold(true);
    LbConvertTitle->setFont(titleFont);
    layout->addWidget(LbConvertTitle, 0, 0, 1, 2);

    GbExtractTo = named(new QGroupBox(ManagerTexts::sfxExtractTo(), page), "GbExtractTo");
    BtDelHistDefDir = smallButton(ManagerTexts::delHistory(), GbExtractTo, "BtDelHistDefDir");
    setHint(BtDelHistDefDir, ManagerTexts::delHistoryHint());
    ComboDefDirExtr = historyCombo(GbExtractTo, "ComboDefDirExtr");
    // Unlike the Extract page's combo, this one carries a hint of its own.
    setHint(ComboDefDirExtr, ManagerTexts::defaultDirHint());
    BtBrowseDefDir = smallButton(ManagerTexts::browse(), GbExtractTo, "BtBrowseDefDir");
    auto* folder = new QHBoxLayout(GbExtractTo);
    folder->addWidget(BtDelHistDefDir);
    folder->addWidget(ComboDefDirExtr, 1);
    folder->addWidget(BtBrowseDefDir);
    layout->addWidget(GbExtractTo, 1, 0);
    CbLockOptions = named(new QCheckBox(ManagerTexts::lockOptions(), page), "CbLockOptions");
    layout->addWidget(CbLockOptions, 2, 0);

    GbExtrOptions = named(new QGroupBox(ManagerTexts::extractionOptions(), page), "GbExtrOptions");
    CbOverwriteOld = named(new QCheckBox(ManagerTexts::overwriteOld(), GbExtrOptions), "CbOverwriteOld");
    setHint(CbOverwriteOld, ManagerTexts::overwriteOldHint());
    CbEndRestMsg =
        named(new QCheckBox(ManagerTexts::endOfRestorationMessage(), GbExtrOptions), "CbEndRestMsg");
    // Within the options box, only the end-of-restoration message starts checked.
    CbEndRestMsg->setChecked(true);
    CbAutoExtract = named(new QCheckBox(ManagerTexts::automaticExtraction(), GbExtrOptions), "CbAutoExtract");
    setHint(CbAutoExtract, ManagerTexts::automaticExtractionHint());
    auto* extraction = new QVBoxLayout(GbExtrOptions);
    extraction->addWidget(CbOverwriteOld);
    extraction->addWidget(CbEndRestMsg);
    extraction->addWidget(CbAutoExtract);
    // The options box spans rows 1 and 2 of column 1, level with the folder box and the lock check
    // box.
    layout->addWidget(GbExtrOptions, 1, 1, 2, 1);

    // This group box has no title; it only frames the check box and the command line.
    GbRunFile = named(new QGroupBox(page), "GbRunFile");
    CbRunFile = named(new QCheckBox(ManagerTexts::runAfter(), GbRunFile), "CbRunFile");
    EDCmdLn = named(new QLineEdit(GbRunFile), "EDCmdLn");
    // Only a double click on an entry chooses the program: typed text would not be used.
    EDCmdLn->setReadOnly(true);
    auto* run = new QHBoxLayout(GbRunFile);
    run->addWidget(CbRunFile);
    run->addWidget(EDCmdLn, 1);
    layout->addWidget(GbRunFile, 3, 0, 1, 2);

    BtToZip = actionButton(ManagerTexts::toZipButton(), page, "BtToZip");
    LbArrows = named(new QLabel(ManagerTexts::arrows(), page), "LbArrows");
    LbArrows->setAlignment(Qt::AlignCenter);
    BtToExe = actionButton(ManagerTexts::toExeButton(), page, "BtToExe");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BtToZip);
    // The arrows label takes the spare width between the two buttons, and its text stays centred
    // there.
    buttons->addWidget(LbArrows, 1);
    buttons->addWidget(BtToExe);
    layout->addLayout(buttons, 4, 0, 1, 2);
    // Equal stretch on columns 0 and 1 splits the page width evenly between the folder side and
    // the options side.
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(5, 1);
    return page;
}

// Builds the Headers page: a bold title, the title combo, the icon row with its preview, file,
// browse button, index and default-icon caption, and a checkable message box group.
QWidget* TMainForm::buildHeadersPage()
{
    auto* page = named(new QWidget, "TabHeaders");
    auto* layout = new QGridLayout(page);
    LbHeadersTitle = named(new QLabel(ManagerTexts::headersTitle(), page), "LbHeadersTitle");
    QFont titleFont = LbHeadersTitle->font();
    titleFont.setBold(true);
    LbHeadersTitle->setFont(titleFont);
    layout->addWidget(LbHeadersTitle, 0, 0, 1, 3);

    LbTitle = named(new QLabel(ManagerTexts::titleLabel(), page), "LbTitle");
    ComboTitre = historyCombo(page, "ComboTitre");
    setHint(ComboTitre, ManagerTexts::titleHint());
    auto* title = new QHBoxLayout;
    title->addWidget(LbTitle);
    title->addWidget(ComboTitre, 1);
    layout->addLayout(title, 1, 0, 1, 3);

    Image2 = named(new QLabel(page), "Image2");
    // The fixed 32 by 32 size keeps the icon row the same height whatever image is shown.
    Image2->setFixedSize(32, 32);
    Image2->setFrameShape(QFrame::NoFrame);
    Image2->setAlignment(Qt::AlignCenter);
    IconEdit = named(new QLineEdit(page), "IconEdit");
    setHint(IconEdit, ManagerTexts::iconFileHint());
    BtBrowseIcon = smallButton(ManagerTexts::browse(), page, "BtBrowseIcon");
    IconIndexUD = named(new UpDownEdit(page), "IconIndexUD");
    // The index runs from 0 to 32767. With wrapping, a step past either end jumps to the other
    // end.
    IconIndexUD->setRange(0, 32767);
    IconIndexUD->setWrapping(true);
    IconIndexUD->setValue(0);
    IconIndexEdit = named(IconIndexUD->lineEdit(), "IconIndexEdit");
    // This must come after both IconIndexUD and IconIndexEdit are assigned, since
    // setIconIndexEnabled dereferences both. The index starts disabled.
    setIconIndexEnabled(false);
    LbDefaultIco = captionButton(ManagerTexts::defaultIcoLabel(), page, "LbDefaultIco");
    setHint(LbDefaultIco, ManagerTexts::defaultIcoHint());
    auto* icon = new QHBoxLayout;
    icon->addWidget(Image2);
    icon->addWidget(IconEdit, 1);
    icon->addWidget(BtBrowseIcon);
    icon->addWidget(IconIndexUD);
    icon->addWidget(LbDefaultIco);
    layout->addLayout(icon, 2, 0, 1, 3);

    GbMsgBox = named(new QGroupBox(ManagerTexts::messageBoxGroup(), page), "GbMsgBox");
    // A checkable group box disables all its children while unchecked, so the message text and its
    // buttons start greyed out until the box is ticked.
    GbMsgBox->setCheckable(true);
    GbMsgBox->setChecked(false);
    EdMsgSfx = named(new QLineEdit(ManagerTexts::messageInitial(), GbMsgBox), "EdMsgSfx");
    CbButtonOk = named(new QCheckBox(ManagerTexts::buttonOk(), GbMsgBox), "CbButtonOk");
    // Only the OK button starts checked.
    CbButtonOk->setChecked(true);
    CbOkCancel = named(new QCheckBox(ManagerTexts::buttonsOkCancel(), GbMsgBox), "CbOkCancel");
    CbYesNo = named(new QCheckBox(ManagerTexts::buttonsYesNo(), GbMsgBox), "CbYesNo");
    auto* box = new QGridLayout(GbMsgBox);
    box->addWidget(EdMsgSfx, 0, 0, 1, 4);
    box->addWidget(CbButtonOk, 1, 0);
    box->addWidget(CbOkCancel, 1, 1);
    box->addWidget(CbYesNo, 1, 2);
    // The empty column 3 takes the spare width, so the three check boxes stay together on the
    // left.
    box->setColumnStretch(3, 1);
    layout->addWidget(GbMsgBox, 3, 0, 1, 3);
    layout->setRowStretch(4, 1);
    return page;
}

// Builds the column to the right of the tabs: test, the image, help and quit, each a clickable
// caption beside its button.
QWidget* TMainForm::buildSideColumn()
{
    auto* side = named(new QWidget, "PanelSide");
    auto* layout = new QGridLayout(side);
    layout->setContentsMargins(4, 4, 4, 4);
    LbTestZip = captionButton(ManagerTexts::testZipLabel(), side, "LbTestZip");
    BtTest = smallButton(ManagerTexts::testButton(), side, "BtTest");
    Image1 = named(new QLabel(side), "Image1");
    Image1->setAlignment(Qt::AlignCenter);
    // The image area is at least 64 by 48, and with row 1 stretching it takes all the column's
    // spare height.
    Image1->setMinimumSize(64, 48);
    LbHelp = captionButton(ManagerTexts::helpLabel(), side, "LbHelp");
    BtHelp = smallButton(ManagerTexts::helpButton(), side, "BtHelp");
    Lb3Quit = captionButton(ManagerTexts::quitLabel(), side, "Lb3Quit");
    // The circular button beside "&Quit".
    BtQuit = named(new QPushButton(side), "BtQuit");
    BtQuit->setAutoDefault(false);
    // The diameter is the height the Quit caption asks for, at least 26. A 22-pixel caption gives
    // a 26 by 26 button with a 13-pixel radius.
    const int diameter = std::max(26, Lb3Quit->sizeHint().height());
    BtQuit->setFixedSize(diameter, diameter);
    // The selector names the object, so these rules reach this button only. A radius of half the
    // fixed size makes it a circle, and while pressed it shows a flat, darker fill.
    BtQuit->setStyleSheet(
        QStringLiteral("QPushButton#BtQuit { border-radius: %1px; border: 1px solid #6a6a6a;"
                       " background: qradialgradient(cx:0.35, cy:0.35, radius:0.8,"
                       " fx:0.3, fy:0.3, stop:0 #ffffff, stop:1 #c03030); }"
                       "QPushButton#BtQuit:pressed { background: #902020; }")
            .arg(diameter / 2));
    layout->addWidget(LbTestZip, 0, 0);
    layout->addWidget(BtTest, 0, 1);
    layout->addWidget(Image1, 1, 0, 1, 2);
    layout->addWidget(LbHelp, 2, 0);
    layout->addWidget(BtHelp, 2, 1);
    layout->addWidget(Lb3Quit, 3, 0);
    layout->addWidget(BtQuit, 3, 1, Qt::AlignCenter);
    layout->setRowStretch(1, 1);
    return side;
}

// Builds the context menu: four hide items, a separator, then always-on-top. Each item is
// checkable and carries its member's name as object name.
void TMainForm::buildMenu()
{
    PopupMenu1 = named(new QMenu(this), "PopupMenu1");
    // The lambda reads PopupMenu1 through this, so the menu has to be assigned before the first
    // item is made.
    const auto item = [this](const QString& text, const char* name) {
        QAction* action = PopupMenu1->addAction(text);
        action->setObjectName(QLatin1String(name));
        action->setCheckable(true);
        return action;
    };
    MnHideDates = item(ManagerTexts::hideDates(), "MnHideDates");
    MnHideRate = item(ManagerTexts::hideRate(), "MnHideRate");
    MnHideBefore = item(ManagerTexts::hideBefore(), "MnHideBefore");
    MnHideAfter = item(ManagerTexts::hideAfter(), "MnHideAfter");
    PopupMenu1->addSeparator();
    MnAlwaysOnTop = item(ManagerTexts::alwaysOnTop(), "MnAlwaysOnTop");
}

// Switches the spin control and its line edit together. Both must already exist, so this may run
// only after buildHeadersPage has made them.
void TMainForm::setIconIndexEnabled(bool enabled)
{
    IconIndexUD->setEnabled(enabled);
    IconIndexEdit->setEnabled(enabled);
}

} // namespace ksv
