/*
 * Builds the query editor window's whole widget tree in one pass: a two-page tab control, a Shared
 * panel holding the query's groups (header, query file, zip, target, after-run, schedule, Esc),
 * four command tiles, a status bar and the background pop-up menu. Most widgets get their
 * objectName from a literal equal to their member name through the local helper named. Shared is
 * created under TabDel, and placeShared moves it onto whichever page it is given. placeShared
 * relies on each page having the QVBoxLayout that build installs, so build must run first.
 * hemisphereButtons returns the nine round buttons built here, so callers can handle them as one
 * set.
 */
#include "TKsvProForm1Controls.h"

#include "BlinkingLabel.h"
#include "EditorTexts.h"
#include "HemisphereButton.h"
#include "Hints.h"
#include "PathLabel.h"
#include "ScheduleGroup.h"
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
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ksv {

using namespace EditorTexts;

namespace {

// Sets the name and hands back the same pointer with its own type, so creation, naming and
// assignment to a member fit in one expression.
template <typename T> T* named(T* object, const char* name)
{
    object->setObjectName(QLatin1String(name));
    return object;
}

// A command tile is a raised, fixed-height panel with a pointing-hand cursor holding a round
// button and a bold caption. The button and label go back through the out-pointers because the
// caller keeps all three as members.
QFrame* tile(QWidget* parent, const char* name, HemisphereButton** button, const QString& buttonCaption,
             const char* buttonName, QLabel** label, const QString& caption, const char* labelName)
{
    auto* frame = named(new QFrame(parent), name);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setCursor(Qt::PointingHandCursor);
    frame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(6, 3, 10, 3);
    *button = named(new HemisphereButton(buttonCaption, frame, 26), buttonName);
    *label = named(new QLabel(caption, frame), labelName);
    // font() returns a copy, so the copy is changed and then set back; changing it in place would
    // have no effect.
    QFont f = (*label)->font();
    f.setBold(true);
    (*label)->setFont(f);
    row->addWidget(*button);
    // Stretch 1 on the label keeps the button at the left and lets the caption take the remaining
    // width.
    row->addWidget(*label, 1);
    return frame;
}

QLabel* boldLabel(const QString& text, QWidget* parent, const char* name)
{
    auto* label = named(new QLabel(text, parent), name);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

} // namespace

void TKsvProForm1Controls::build(QWidget* window)
{
    // Precondition: window must really be a QMainWindow, because static_cast does no check before
    // setCentralWidget and setStatusBar are called on it.
    auto* main = static_cast<QMainWindow*>(window);
    PageControl1 = named(new QTabWidget(window), "PageControl1");
    main->setCentralWidget(PageControl1);
    // The pages are created without a parent; addTab reparents them to the tab widget.
    TabAdd = named(new QWidget, "TabAdd");
    TabDel = named(new QWidget, "TabDel");
    PageControl1->addTab(TabAdd, tabAddCaption());
    PageControl1->addTab(TabDel, tabDelCaption());
    // Shared starts as a child of TabDel but is not yet in any layout; placeShared at the end of
    // build inserts it into TabDel's layout. Mouse tracking makes move events arrive even with no
    // button pressed.
    Shared = named(new QWidget(TabDel), "Shared");
    Shared->setMouseTracking(true);

    // ---------------------------------------------------------------- header
    GbHeader = named(new QGroupBox(Shared), "GbHeader");
    auto* header = new QGridLayout(GbHeader);
    header->setContentsMargins(8, 4, 8, 4);
    header->setVerticalSpacing(2);
    LbQueryFileCaption = named(new QLabel(headerQueryFile(), GbHeader), "LbQueryFileCaption");
    LbQueryFile = named(new PathLabel(Qt::ElideLeft, GbHeader), "LbQueryFile");
    LbTargetFileCaption = named(new QLabel(headerTargetFile(), GbHeader), "LbTargetFileCaption");
    LbTargetFile = named(new PathLabel(Qt::ElideLeft, GbHeader), "LbTargetFile");
    // ElideLeft drops text from the start of a long path, so its end, the file name, stays
    // visible.
    for (PathLabel* l : {LbQueryFile, LbTargetFile}) {
        l->setShortenAtSeparators(true);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    header->addWidget(LbQueryFileCaption, 0, 0);
    header->addWidget(LbQueryFile, 0, 1);
    header->addWidget(LbTargetFileCaption, 1, 0);
    header->addWidget(LbTargetFile, 1, 1);
    header->setColumnStretch(1, 1);

    // ---------------------------------------------------------------- 1. query file
    GroupBox1 = named(new QGroupBox(group1Caption(), Shared), "GroupBox1");
    auto* g1 = new QHBoxLayout(GroupBox1);
    g1->setContentsMargins(8, 4, 8, 4);
    LbFileName = named(new QLabel(fileNameCaption(), GroupBox1), "LbFileName");
    Hints::set(LbFileName, fileNameHint());
    ComboKsvFile = named(new QComboBox(GroupBox1), "ComboKsvFile");
    ComboKsvFile->setEditable(true);
    // NoInsert keeps typed text out of the drop-down list. Together with a minimum of 12
    // characters, the size policy keeps long entries from widening the combo box.
    ComboKsvFile->setInsertPolicy(QComboBox::NoInsert);
    ComboKsvFile->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ComboKsvFile->setMinimumContentsLength(12);
    Hints::set(ComboKsvFile, queryFileHint());
    Lb3dNewFileKsv = named(new BlinkingLabel(QString(), GroupBox1), "Lb3dNewFileKsv");
    Lb3dNewFileKsv->setShrinkToFit(true);
    Lb3dNewFileKsv->setCursor(Qt::PointingHandCursor);
    Lb3dNewFileKsv->setMinimumWidth(60);
    // An Ignored horizontal policy means its text never widens the row. It shares the row's
    // stretch with the combo box and stays hidden until shown.
    Lb3dNewFileKsv->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    Hints::set(Lb3dNewFileKsv, newFileHint());
    Lb3dNewFileKsv->hide();
    BttnBrowse = named(new HemisphereButton(browseButton(), GroupBox1, 24), "BttnBrowse");
    Hints::set(BttnBrowse, browseQueryHint());
    Bttn3dAddForm = named(new HemisphereButton(plusButton(), GroupBox1, 26), "Bttn3dAddForm");
    Lb3dDatas = named(new BlinkingLabel(datasCaption(), GroupBox1), "Lb3dDatas");
    Lb3dDatas->setBlinking(true);
    Lb3dDatas->setCursor(Qt::PointingHandCursor);
    {
        QFont f = Lb3dDatas->font();
        f.setBold(true);
        Lb3dDatas->setFont(f);
    }
    g1->addWidget(LbFileName);
    g1->addWidget(ComboKsvFile, 1);
    g1->addWidget(Lb3dNewFileKsv, 1);
    g1->addWidget(BttnBrowse);
    g1->addSpacing(8);
    g1->addWidget(Bttn3dAddForm);
    g1->addWidget(Lb3dDatas);

    // ---------------------------------------------------------------- 2. zip file
    GroupBox2 = named(new QGroupBox(group2Caption(), Shared), "GroupBox2");
    auto* g2 = new QGridLayout(GroupBox2);
    g2->setContentsMargins(8, 4, 8, 4);
    g2->setVerticalSpacing(2);
    LbArchiveName = named(new QLabel(archiveNameCaption(), GroupBox2), "LbArchiveName");
    EdArchiveName = named(new QLineEdit(GroupBox2), "EdArchiveName");
    LbDateZip = named(new QLabel(GroupBox2), "LbDateZip");
    LbZipExt = named(new QLabel(zipExtension(), GroupBox2), "LbZipExt");
    // Room for the longest texts they show, so that the name field never moves.
    LbDateZip->setFixedWidth(LbDateZip->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 2);
    LbZipExt->setFixedWidth(qMax(LbZipExt->fontMetrics().horizontalAdvance(exeExtension()),
                                 LbZipExt->fontMetrics().horizontalAdvance(zipExtension())) +
                            2);
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(2);
    nameRow->addWidget(LbArchiveName);
    nameRow->addWidget(LbDateZip);
    nameRow->addWidget(EdArchiveName, 1);
    nameRow->addWidget(LbZipExt);
    // The name row spans all four grid columns. The rows below pair widgets two columns at a time.
    g2->addLayout(nameRow, 0, 0, 1, 4);
    CBDatePrefix = named(new QCheckBox(datePrefixCaption(), GroupBox2), "CBDatePrefix");
    CBUpdateZip = named(new QCheckBox(updateCaption(), GroupBox2), "CBUpdateZip");
    Hints::set(CBUpdateZip, updateHint());
    CBExe = named(new QCheckBox(selfExtractingCaption(), GroupBox2), "CBExe");
    CBPassWord = named(new QCheckBox(passwordCaption(), GroupBox2), "CBPassWord");
    g2->addWidget(CBDatePrefix, 1, 0, 1, 2);
    g2->addWidget(CBUpdateZip, 1, 2, 1, 2);
    g2->addWidget(CBExe, 2, 0, 1, 2);
    g2->addWidget(CBPassWord, 2, 2, 1, 2);
    LbTxComp = named(new QLabel(compressionCaption(), GroupBox2), "LbTxComp");
    Hints::set(LbTxComp, compressionHint());
    // UpDownField takes its two object names as arguments, so named() is not applied to it.
    UpTxComp = new UpDownField("EdTxComp", "UpTxComp", 1, 9, GroupBox2);
    Hints::set(UpTxComp, compressionHint());
    LbArchAge = named(new QLabel(maxZipCaption(), GroupBox2), "LbArchAge");
    Hints::set(LbArchAge, maxZipHint());
    UpArchAge = new UpDownField("EdArchAge", "UpArchAge", 1, 29, GroupBox2);
    Hints::set(UpArchAge, maxZipHint());
    g2->addWidget(LbTxComp, 3, 0);
    g2->addWidget(UpTxComp, 3, 1);
    g2->addWidget(LbArchAge, 3, 2);
    g2->addWidget(UpArchAge, 3, 3);
    LbSFXOptions = named(new QLabel(sfxOptionsCaption(), GroupBox2), "LbSFXOptions");
    Hints::set(LbSFXOptions, sfxOptionsHint());
    {
        QPalette p = LbSFXOptions->palette();
        // Only the text colour role is changed. The label starts hidden, and its pointing-hand
        // cursor marks it as clickable.
        p.setColor(QPalette::WindowText, Qt::red);
        LbSFXOptions->setPalette(p);
        LbSFXOptions->setCursor(Qt::PointingHandCursor);
        LbSFXOptions->setFrameShape(QFrame::Panel);
        LbSFXOptions->setFrameShadow(QFrame::Plain);
        LbSFXOptions->setLineWidth(0);
        // Its room stays while it is hidden, so the groups below never move.
        QSizePolicy keep = LbSFXOptions->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        LbSFXOptions->setSizePolicy(keep);
        LbSFXOptions->hide();
    }
    g2->addWidget(LbSFXOptions, 4, 0, 1, 4, Qt::AlignLeft);
    // Columns 1 and 3 hold the two up-down fields, so the extra width goes to them and not to
    // their captions.
    g2->setColumnStretch(1, 1);
    g2->setColumnStretch(3, 1);

    // ---------------------------------------------------------------- 3. target
    GroupBox3 = named(new QGroupBox(group3Caption(), Shared), "GroupBox3");
    auto* g3 = new QHBoxLayout(GroupBox3);
    g3->setContentsMargins(8, 4, 8, 4);
    Bttn3DDelComboPath = named(new HemisphereButton(minusButton(), GroupBox3, 24), "Bttn3DDelComboPath");
    Hints::set(Bttn3DDelComboPath, delHistoryHint());
    ComboPath = named(new QComboBox(GroupBox3), "ComboPath");
    ComboPath->setEditable(true);
    ComboPath->setInsertPolicy(QComboBox::NoInsert);
    ComboPath->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ComboPath->setMinimumContentsLength(12);
    Hints::set(ComboPath, targetHint());
    Bttn3dBrowseFolder = named(new HemisphereButton(browseButton(), GroupBox3, 24), "Bttn3dBrowseFolder");
    Hints::set(Bttn3dBrowseFolder, browseFolderHint());
    g3->addWidget(Bttn3DDelComboPath);
    g3->addWidget(ComboPath, 1);
    g3->addWidget(Bttn3dBrowseFolder);

    // ---------------------------------------------------------------- after the run, comment
    PnAfter = named(new QFrame(Shared), "PnAfter");
    PnAfter->setFrameShape(QFrame::StyledPanel);
    auto* after = new QGridLayout(PnAfter);
    after->setContentsMargins(8, 3, 8, 3);
    after->setVerticalSpacing(1);
    LbAfter = boldLabel(afterSavingCaption(), PnAfter, "LbAfter");
    {
        QFont f = LbAfter->font();
        f.setUnderline(true);
        LbAfter->setFont(f);
    }
    CbAutoClose = named(new QCheckBox(autoCloseCaption(), PnAfter), "CbAutoClose");
    Hints::set(CbAutoClose, autoCloseHint());
    CbEject = named(new QCheckBox(ejectCaption(), PnAfter), "CbEject");
    Hints::set(CbEject, ejectHint());
    CbQuitOS = named(new QCheckBox(quitOsCaption(), PnAfter), "CbQuitOS");
    Hints::set(CbQuitOS, quitOsHint());
    after->addWidget(LbAfter, 0, 0, 1, 2);
    after->addWidget(CbAutoClose, 1, 0);
    after->addWidget(CbEject, 1, 1);
    after->addWidget(CbQuitOS, 2, 0);
    LbComment = named(new QLabel(commentsCaption(), Shared), "LbComment");
    EditComment = named(new QLineEdit(Shared), "EditComment");
    {
        QPalette p = EditComment->palette();
        // The base and text colours are taken from the tooltip roles, so the comment field looks
        // like a tooltip.
        p.setColor(QPalette::Base, p.color(QPalette::ToolTipBase));
        p.setColor(QPalette::Text, p.color(QPalette::ToolTipText));
        EditComment->setPalette(p);
    }

    // ---------------------------------------------------------------- schedule, Esc
    GbSchedule = new ScheduleGroup(Shared);
    Quitter = named(new HemisphereButton(escCaption(), Shared, 34), "Quitter");

    auto* left = new QVBoxLayout;
    left->setSpacing(4);
    left->addWidget(GroupBox2);
    left->addWidget(GroupBox3);
    left->addWidget(PnAfter);
    auto* comment = new QHBoxLayout;
    comment->addWidget(LbComment);
    comment->addWidget(EditComment, 1);
    left->addLayout(comment);
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->setSpacing(4);
    right->addWidget(GbSchedule);
    right->addStretch(1);
    // The stretch above pushes the Esc button to the bottom of the right column, aligned right.
    right->addWidget(Quitter, 0, Qt::AlignRight | Qt::AlignBottom);
    // Header and query-file group span both columns. Row 2 puts the left stack in the stretching
    // column 0 and the schedule beside it.
    auto* shared = new QGridLayout(Shared);
    shared->setContentsMargins(0, 0, 0, 0);
    shared->setHorizontalSpacing(6);
    shared->addWidget(GbHeader, 0, 0, 1, 2);
    shared->addWidget(GroupBox1, 1, 0, 1, 2);
    shared->addLayout(left, 2, 0);
    shared->addLayout(right, 2, 1);
    shared->setColumnStretch(0, 1);

    // ---------------------------------------------------------------- page tiles
    PnNew = tile(TabAdd, "PnNew", &Btn3dNew, resetButton(), "Btn3dNew", &LbNew, resetCaption(), "LbNew");
    Hints::set(PnNew, resetHint());
    Hints::set(Btn3dNew, resetHint());
    Hints::set(LbNew, resetHint());
    PnAdd = tile(TabAdd, "PnAdd", &Bttn3dAdd, plusButton(), "Bttn3dAdd", &LbAdd, saveAsCaption(), "LbAdd");
    PnModif = tile(TabDel, "PnModif", &Bttn3DModifCmd, plusButton(), "Bttn3DModifCmd", &LbModif,
                   saveCaption(), "LbModif");
    Hints::set(PnModif, saveHint());
    PnDel =
        tile(TabDel, "PnDel", &Bttn3dDelCmd, minusButton(), "Bttn3dDelCmd", &LbDel, deleteCaption(), "LbDel");
    Hints::set(PnDel, deleteHint());
    // Each page gets a QVBoxLayout whose only item is the row of its two tiles. placeShared later
    // inserts Shared at index 0, above the tiles, with stretch 1.
    const auto pageLayout = [](QWidget* page, QFrame* first, QFrame* second) {
        auto* v = new QVBoxLayout(page);
        v->setContentsMargins(6, 6, 6, 4);
        v->setSpacing(4);
        auto* tiles = new QHBoxLayout;
        tiles->addWidget(first);
        tiles->addWidget(second);
        tiles->addStretch(1);
        v->addLayout(tiles);
    };
    pageLayout(TabAdd, PnNew, PnAdd);
    pageLayout(TabDel, PnModif, PnDel);
    // Must come after pageLayout, since placeShared casts and uses TabDel's layout.
    placeShared(TabDel);

    StatusBar1 = named(new QStatusBar(window), "StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    main->setStatusBar(StatusBar1);

    // ---------------------------------------------------------------- pop-up menu
    PopupMenu1 = named(new QMenu(window), "PopupMenu1");
    PswIni = named(PopupMenu1->addAction(passwordMenu()), "PswIni");
    PswIni->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    PswIni->setShortcutContext(Qt::WindowShortcut);
    // Adding the action to the window as well lets Ctrl+P trigger while the pop-up menu is closed.
    // With a WindowShortcut context it works anywhere in this window.
    window->addAction(PswIni);
    DatePrefixMenu = named(PopupMenu1->addMenu(datePrefixMenu()), "DatePrefixMenu");
    JJMM = named(DatePrefixMenu->addAction(QStringLiteral("JJMM")), "JJMM");
    MMJJ = named(DatePrefixMenu->addAction(QStringLiteral("MMJJ")), "MMJJ");
    // Both are checkable independently; no QActionGroup links JJMM and MMJJ here.
    JJMM->setCheckable(true);
    MMJJ->setCheckable(true);
    ShowHints = named(PopupMenu1->addAction(showHintsMenu()), "ShowHints");
    ShowHints->setCheckable(true);
}

void TKsvProForm1Controls::placeShared(QWidget* page)
{
    // Precondition: the page's layout is the QVBoxLayout installed by build's pageLayout;
    // static_cast does not check this.
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    // Already placed on this page: returning early avoids inserting Shared a second time.
    if (Shared->parentWidget() == page && layout->indexOf(Shared) >= 0)
        return;
    // Reparenting removes Shared from its old page's layout and hides it. It is then inserted
    // above the tiles and shown again.
    Shared->setParent(page);
    layout->insertWidget(0, Shared, 1);
    Shared->show();
}

QList<HemisphereButton*> TKsvProForm1Controls::hemisphereButtons() const
{
    // The order has two groups: first the five buttons on Shared, then the four tile buttons,
    // TabAdd's before TabDel's.
    return {BttnBrowse, Bttn3dAddForm, Bttn3DDelComboPath, Bttn3dBrowseFolder, Quitter,
            Btn3dNew,   Bttn3dAdd,     Bttn3DModifCmd,     Bttn3dDelCmd};
}

} // namespace ksv
