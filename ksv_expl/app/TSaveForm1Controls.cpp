// The controls of the quick backup window and their places.
#include "TSaveForm1.h"

#include "HemisphereButton.h"
#include "Hints.h"
#include "PathLabel.h"
#include "QuickBackupTexts.h"
#include "UpDownField.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace ksv {

namespace T = QuickBackupTexts;

namespace {

// Sets the object name and hands back the same pointer with its own type, so a widget can be
// built, named and stored in one expression.
template <typename W> W* named(W* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// A label with fixed text, owned by parent, named for lookup by name.
QLabel* caption(const QString& text, QWidget* parent, const char* name)
{
    return named(new QLabel(text, parent), name);
}

// Uniform item sizes let the list take one row's height for all rows instead of measuring each
// row; the horizontal scroll bar shows only when a line is wider than the list.
QListWidget* detailList(QWidget* parent, const char* name)
{
    auto* list = named(new QListWidget(parent), name);
    list->setUniformItemSizes(true);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    return list;
}

} // namespace

// Builds the whole window in one pass: a central widget split into two columns (the narrow form
// and the three detail lists), then a single status bar panel. It only creates and places widgets
// and sets their looks; every control it fills in must be created here before other code can use
// it.
void TSaveForm1::buildControls()
{
    // Zero margins and spacing on the column row leave the gaps to the columns' own margins: the
    // main column's right margin of 8 plus the detail column's left margin of 0 gives 8 pixels
    // between them.
    auto* central = named(new QWidget(this), "CentralArea");
    setCentralWidget(central);
    auto* columns = new QHBoxLayout(central);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);

    // ------------------------------------------------------------------ the narrow form
    m_mainColumn = named(new QWidget(central), "MainColumn");
    auto* main = new QVBoxLayout(m_mainColumn);
    main->setContentsMargins(8, 6, 8, 4);
    main->setSpacing(5);

    // Column 0 holds the captions and column 1 the fields, in rows 0 to 4: source, name, filters,
    // storage, target.
    auto* paths = new QGridLayout;
    paths->setHorizontalSpacing(4);
    paths->setVerticalSpacing(4);
    LbFileRep2Sav = named(new PathLabel(Qt::ElideLeft, m_mainColumn), "LbFileRep2Sav");
    // The object was built as a PathLabel on the line above, which is what this static_cast relies
    // on to reach PathLabel's own setter.
    static_cast<PathLabel*>(LbFileRep2Sav)->setShortenAtSeparators(true);
    paths->addWidget(caption(T::sourceCaption(), m_mainColumn, "LbSourceCaption"), 0, 0);
    paths->addWidget(LbFileRep2Sav, 0, 1);

    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(2);
    LbDateZip = named(new QLabel(m_mainColumn), "LbDateZip");
    EdArchiveName = named(new QLineEdit(m_mainColumn), "EdArchiveName");
    LbZipExt = named(new QLabel(m_mainColumn), "LbZipExt");
    // The date and extension labels keep the room of their widest text, so the name field never
    // moves when they change.
    const QFontMetrics metrics = LbDateZip->fontMetrics();
    // With digits 7 pixels wide, for example, the date label keeps at least 4 × 7 + 2 = 30 pixels.
    LbDateZip->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("0000")) + 2);
    LbDateZip->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The extension label holds either extension, so it takes the wider of the two plus 2 pixels.
    LbZipExt->setMinimumWidth(qMax(metrics.horizontalAdvance(QStringLiteral(".Zip")),
                                   metrics.horizontalAdvance(QStringLiteral(".Exe"))) +
                              2);
    nameRow->addWidget(LbDateZip);
    // Only the name field stretches (factor 1); the two labels stay at their minimum widths around
    // it.
    nameRow->addWidget(EdArchiveName, 1);
    nameRow->addWidget(LbZipExt);
    paths->addWidget(caption(T::archiveNameCaption(), m_mainColumn, "LbNameCaption"), 1, 0);
    paths->addLayout(nameRow, 1, 1);

    LbFilters = caption(T::filtersCaption(), m_mainColumn, "LbFilters");
    Hints::set(LbFilters, T::filtersHint());
    ComboWildCar = named(new QComboBox(m_mainColumn), "ComboWildCar");
    ComboWildCar->setEditable(true);
    // With this policy the width comes from the minimum contents length of 8 characters and not
    // from the longest entry, so a long filter or path in the list does not widen the form.
    ComboWildCar->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ComboWildCar->setMinimumContentsLength(8);
    paths->addWidget(LbFilters, 2, 0);
    paths->addWidget(ComboWildCar, 2, 1);

    auto* targetRow = new QHBoxLayout;
    targetRow->setSpacing(2);
    ComboPath = named(new QComboBox(m_mainColumn), "ComboPath");
    ComboPath->setEditable(true);
    ComboPath->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ComboPath->setMinimumContentsLength(8);
    BttnDelComboPath = named(new QPushButton(QStringLiteral("-"), m_mainColumn), "BttnDelComboPath");
    BttnBrowse = named(new QPushButton(QStringLiteral("..."), m_mainColumn), "BttnBrowse");
    // Both small buttons get the same treatment: no auto-default, and a fixed width of the text
    // width plus 12, never under 24. For example, "-" at 6 pixels gives 18, so 24 is used; "..."
    // at 15 pixels gives 27.
    for (QPushButton* b : {BttnDelComboPath, BttnBrowse}) {
        b->setAutoDefault(false);
        b->setFixedWidth(qMax(24, b->fontMetrics().horizontalAdvance(b->text()) + 12));
    }
    Hints::set(BttnDelComboPath, T::delHistoryHint());
    Hints::set(BttnBrowse, T::browseHint());
    targetRow->addWidget(ComboPath, 1);
    targetRow->addWidget(BttnDelComboPath);
    targetRow->addWidget(BttnBrowse);
    paths->addWidget(caption(T::storageCaption(), m_mainColumn, "LbStorageCaption"), 3, 0);
    paths->addLayout(targetRow, 3, 1);

    LbFileDest = named(new PathLabel(Qt::ElideLeft, m_mainColumn), "LbFileDest");
    LbFileDest->setShortenAtSeparators(true);
    QFont bold = LbFileDest->font();
    bold.setBold(true);
    LbFileDest->setFont(bold);
    paths->addWidget(caption(T::targetCaption(), m_mainColumn, "LbTargetCaption"), 4, 0);
    paths->addWidget(LbFileDest, 4, 1);
    // The field column takes all extra width; the caption column keeps its natural width.
    paths->setColumnStretch(1, 1);
    main->addLayout(paths);

    // Options on the left, the round buttons and the picture on the right.
    auto* middle = new QHBoxLayout;
    middle->setSpacing(8);
    auto* options = named(new QGroupBox(m_mainColumn), "GbOptions");
    auto* grid = new QGridLayout(options);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(2);
    auto* rateRow = new QHBoxLayout;
    rateRow->setSpacing(4);
    UpTxComp = new UpDownField("EdTxComp", "UpTxComp", 1, 9, options);
    rateRow->addWidget(caption(T::compressionRate(), options, "LbTxComp"));
    rateRow->addWidget(UpTxComp);
    rateRow->addStretch(1);
    // The rate row spans both columns of row 0; the eight check boxes then fill rows 1 to 4, four
    // in each column.
    grid->addLayout(rateRow, 0, 0, 1, 2);
    CBExe = named(new QCheckBox(T::selfExtractive(), options), "CBExe");
    CbSubDir = named(new QCheckBox(T::storeRecursiveDir(), options), "CbSubDir");
    CbPath = named(new QCheckBox(T::storeDirNames(), options), "CbPath");
    CbEject = named(new QCheckBox(T::mediumEjection(), options), "CbEject");
    CBPassWord = named(new QCheckBox(T::password(), options), "CBPassWord");
    CbUpdateZip = named(new QCheckBox(T::update(), options), "CbUpdateZip");
    CBDatePrefix = named(new QCheckBox(T::datePrefix(), options), "CBDatePrefix");
    AuToClose = named(new QCheckBox(T::autoClose(), options), "AuToClose");
    grid->addWidget(CbSubDir, 1, 0);
    grid->addWidget(CbPath, 2, 0);
    grid->addWidget(CBExe, 3, 0);
    grid->addWidget(CbEject, 4, 0);
    grid->addWidget(CBDatePrefix, 1, 1);
    grid->addWidget(CbUpdateZip, 2, 1);
    grid->addWidget(CBPassWord, 3, 1);
    grid->addWidget(AuToClose, 4, 1);
    // Stretch 1 gives any extra width to the options box; the right-hand column keeps the round
    // button's width.
    middle->addWidget(options, 1);

    auto* right = new QVBoxLayout;
    right->setSpacing(4);
    // The "Zip" button: round, teal, a bold 16-point caption, 90 by 90.
    ZipBut = named(new HemisphereButton(T::zipButton(), m_mainColumn, 90), "ZipBut");
    // The palette is copied, only the Button and ButtonText roles are changed, and the copy is set
    // back, so the other roles keep the inherited values.
    QPalette teal = ZipBut->palette();
    teal.setColor(QPalette::Button, QColor(0, 128, 128));
    teal.setColor(QPalette::ButtonText, Qt::white);
    ZipBut->setPalette(teal);
    QFont zipFont = ZipBut->font();
    zipFont.setBold(true);
    zipFont.setPointSize(16);
    ZipBut->setFont(zipFont);
    Hints::set(ZipBut, T::zipButtonHint());
    right->addWidget(ZipBut, 0, Qt::AlignHCenter);
    middle->addLayout(right);
    main->addLayout(middle);

    auto* commands = new QHBoxLayout;
    commands->setSpacing(6);
    BtDetails = named(new QPushButton(T::details(), m_mainColumn), "BtDetails");
    BtHelp = named(new QPushButton(T::help(), m_mainColumn), "BtHelp");
    for (QPushButton* b : {BtDetails, BtHelp})
        b->setAutoDefault(false);
    Image1 = named(new QLabel(m_mainColumn), "Image1");
    Image1->setFixedSize(32, 32);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setCursor(Qt::PointingHandCursor);
    Hints::set(Image1, T::pictureHint());
    // The round quit button has no text of its own; the caption beside it carries the word.
    Btt3DQuitter = named(new HemisphereButton(QString(), m_mainColumn, 22), "Btt3DQuitter");
    LbQuitter = caption(T::quit(), m_mainColumn, "LbQuitter");
    // As the buddy, the button receives focus when a mnemonic in the quit caption is used.
    LbQuitter->setBuddy(Btt3DQuitter);
    LbQuitter->setCursor(Qt::PointingHandCursor);
    commands->addWidget(BtDetails);
    commands->addWidget(BtHelp);
    // The stretch pushes the picture and the quit pair to the right end of the row.
    commands->addStretch(1);
    commands->addWidget(Image1);
    commands->addSpacing(8);
    commands->addWidget(Btt3DQuitter);
    commands->addWidget(LbQuitter);
    main->addLayout(commands);

    // What a run shows: counts, the file being zipped, progress, the final word.
    // No frame: at fractional screen scales a frame's edge falls between pixels and vanishes.
    auto* runArea = named(new QFrame(m_mainColumn), "PnRun");
    runArea->setFrameShape(QFrame::NoFrame);
    auto* run = new QGridLayout(runArea);
    run->setContentsMargins(6, 3, 6, 3);
    run->setHorizontalSpacing(6);
    run->setVerticalSpacing(2);
    LbFileNbProcess = caption(T::processedFiles(), runArea, "LbFileNbProcess");
    LbFileBgZipd = named(new PathLabel(Qt::ElideLeft, runArea), "LbFileBgZipd");
    ProgressBar1 = named(new QProgressBar(runArea), "ProgressBar1");
    // Any value given to the bar must lie in 0 to 100; values outside the range are not shown.
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setTextVisible(false);
    // Keeps the bar no taller than the count label in the same row. For example, a label hint of
    // 17 pixels gives a bar of at most 15.
    ProgressBar1->setMaximumHeight(LbFileNbProcess->sizeHint().height() - 2);
    // The bar comes and goes without moving anything.
    QSizePolicy keepRoom = ProgressBar1->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    ProgressBar1->setSizePolicy(keepRoom);
    // Hidden at start; because of the size policy above, its row already keeps the bar's height.
    ProgressBar1->hide();
    Lb3dFinalInfos = caption(QString(), runArea, "Lb3dFinalInfos");
    // Uses the bold copy made for LbFileDest, so the final word and the target path share the same
    // bold face.
    Lb3dFinalInfos->setFont(bold);
    // The final word wraps inside the column instead of widening it, in room kept for two lines
    // so that nothing moves when it comes.
    Lb3dFinalInfos->setWordWrap(true);
    Lb3dFinalInfos->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // With a line spacing of 16 pixels, for example, the label keeps at least 32 pixels even when
    // it is empty.
    Lb3dFinalInfos->setMinimumHeight(2 * Lb3dFinalInfos->fontMetrics().lineSpacing());
    run->addWidget(LbFileNbProcess, 0, 0);
    run->addWidget(ProgressBar1, 0, 1);
    // The file name and the final word each span both columns; the count and the bar share row 0.
    run->addWidget(LbFileBgZipd, 1, 0, 1, 2);
    run->addWidget(Lb3dFinalInfos, 2, 0, 1, 2);
    run->setColumnStretch(1, 1);
    main->addWidget(runArea);
    // The closing stretch keeps the controls at the top when the window is taller than they need.
    main->addStretch(1);
    // The main column is added without stretch and the detail column below with stretch 1, so
    // extra window width goes to the lists.
    columns->addWidget(m_mainColumn);

    // ------------------------------------------------------------------ the wide form's lists
    m_detailColumn = named(new QWidget(central), "DetailColumn");
    auto* details = new QVBoxLayout(m_detailColumn);
    details->setContentsMargins(0, 6, 8, 4);
    details->setSpacing(2);
    ListBox1 = detailList(m_detailColumn, "ListBox1");
    ListBox2 = detailList(m_detailColumn, "ListBox2");
    ListBox3 = detailList(m_detailColumn, "ListBox3");
    details->addWidget(caption(T::errorListCaption(), m_detailColumn, "LbErrors"));
    // The stretches 1, 1 and 2 share extra height between the lists: for example, 200 spare pixels
    // give about 50 to the errors, 50 to the in-use files and 100 to the processed files.
    details->addWidget(ListBox1, 1);
    details->addWidget(caption(T::inUseListCaption(), m_detailColumn, "LbInUse"));
    details->addWidget(ListBox2, 1);
    details->addWidget(caption(T::processedListCaption(), m_detailColumn, "LbProcessed"));
    details->addWidget(ListBox3, 2);
    columns->addWidget(m_detailColumn, 1);

    // The status bar's single panel shows the hint of what the mouse is on.
    // A long hint is cut at the panel's end; its tooltip holds it whole.
    StatusPanel = named(new PathLabel(Qt::ElideRight, statusBar()), "StatusPanel");
    // Plain text format, so a hint holding "<" or "&" is shown as written and not read as rich
    // text.
    StatusPanel->setTextFormat(Qt::PlainText);
    // statusBar() creates the bar on its first call, which was the parent argument just above; it
    // is named only after that.
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    // With no size grip, the panel's stretch of 1 gives it the whole width of the bar.
    statusBar()->setSizeGripEnabled(false);
    statusBar()->addWidget(StatusPanel, 1);
}

void TSaveForm1::buildMenu()
{
    // Builds the popup menu: a password entry with its shortcut, a date-format submenu with two
    // checkable entries, and a checkable hint switch.
    PopupMenu1 = named(new QMenu(this), "PopupMenu1");
    MnuPassword = PopupMenu1->addAction(T::menuPermanentPassword());
    MnuPassword->setObjectName(QStringLiteral("MnuPassword"));
    MnuPassword->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    MnuPassword->setShortcutContext(Qt::WindowShortcut);
    // A shortcut only fires for an action that belongs to a visible widget. Adding the action to
    // the window as well lets Ctrl+P work while the popup is closed.
    addAction(MnuPassword);
    FormatDate = named(PopupMenu1->addMenu(T::menuDateFormat()), "FormatDate");
    // Created with empty text. This code adds no action group, so the two check marks are not made
    // exclusive here.
    JJMM = FormatDate->addAction(QString());
    JJMM->setObjectName(QStringLiteral("JJMM"));
    JJMM->setCheckable(true);
    MMJJ = FormatDate->addAction(QString());
    MMJJ->setObjectName(QStringLiteral("MMJJ"));
    MMJJ->setCheckable(true);
    AffichageHint = PopupMenu1->addAction(T::menuShowHints());
    AffichageHint->setObjectName(QStringLiteral("AffichageHint"));
    AffichageHint->setCheckable(true);
}

} // namespace ksv
