/*
 * Builds every control of the query window inside the given widget. On the left are the list of
 * numbered queries and its four buttons; on the right is the editor panel with three group boxes,
 * the after-run checkboxes and the comment line; Save, Undo and Close run along the bottom.
 * Widgets are named through the local helpers as they are made, and their hints and keystroke
 * filters are attached at the same time. Every size is worked out from the list's average
 * character width, so the layout follows the font. The central widget and status bar are installed
 * only when the window is a QMainWindow; otherwise they are just parented to it.
 */
#include "TFormConfigKsvControls.h"

#include "ConfigTexts.h"
#include "HemisphereButton.h"
#include "Hints.h"
#include "KeystrokeFilter.h"
#include "UpDownField.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ksv {

namespace {

using namespace ConfigTexts;

// Sets the object name and hands back the same pointer, so a widget can be created, named and
// stored in one expression; the header's rule that a control's objectName is its member name rests
// on the names passed here.
template <typename W> W* named(W* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// A push button whose caption keeps a character's room on each side: the style's own size hint
// leaves captions such as "Undo changes" touching the frame.
QPushButton* button(const QString& text, QWidget* parent, const char* name)
{
    // The ampersand only marks the mnemonic letter and is not drawn, so it is removed before the
    // caption is measured: "&Undo changes" is measured as "Undo changes".
    auto* b = named(new QPushButton(text, parent), name);
    QString shown = text;
    shown.remove(QLatin1Char('&'));
    // Worked example: a caption 80 px wide, a button margin of 6 px and an average character of 7
    // px give 80 + 12 + 14 = 106 px.
    const int room = b->fontMetrics().horizontalAdvance(shown) +
                     2 * b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) +
                     2 * b->fontMetrics().averageCharWidth();
    // Taking the larger value means the button is never narrower than the style's own hint, even
    // when that hint already leaves enough room.
    b->setMinimumWidth(qMax(b->sizeHint().width(), room));
    return b;
}

// The buddy link lets the label's mnemonic move focus to the field; for the up-down fields the
// buddy is their inner field, not the whole control.
QLabel* caption(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

} // namespace

void TFormConfigKsvControls::build(QWidget* window)
{
    // This is null when the window is not a QMainWindow; in that case the central widget and
    // status bar are built but never installed.
    auto* main = qobject_cast<QMainWindow*>(window);
    QWidget* central = new QWidget(window);
    central->setObjectName(QStringLiteral("Central"));

    // The list.
    LvQueries = named(new QTreeWidget(central), "LvQueries");
    LvQueries->setHeaderLabels({numberColumn(), dataColumn(), archiveColumn(), targetColumn()});
    LvQueries->setRootIsDecorated(false);
    LvQueries->setUniformRowHeights(true);
    LvQueries->setAllColumnsShowFocus(true);
    LvQueries->setSelectionMode(QAbstractItemView::SingleSelection);
    // The data column takes the room left, so that the list never scrolls sideways; long texts
    // end in "..." and show whole in their tooltips.
    const int character = LvQueries->fontMetrics().averageCharWidth();
    // With an average character of 7 px, the list is at least 364 px wide, the number column is 35
    // px, archive and target are 84 px each, and no column goes below 28 px; the data column takes
    // whatever remains.
    LvQueries->setMinimumWidth(character * 52);
    // Without this, the target column would also stretch, and column 1 would no longer be the only
    // one that grows.
    LvQueries->header()->setStretchLastSection(false);
    LvQueries->header()->setMinimumSectionSize(character * 4);
    LvQueries->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    LvQueries->setColumnWidth(0, character * 5);
    LvQueries->setColumnWidth(2, character * 12);
    LvQueries->setColumnWidth(3, character * 12);
    Hints::set(LvQueries, listHint());
    BtNew = button(newQuery(), central, "BtNew");
    BtCopy = button(copyQuery(), central, "BtCopy");
    BtRenumber = button(renumberQuery(), central, "BtRenumber");
    BtDelete = button(deleteQuery(), central, "BtDelete");
    // A two-by-two grid: New and Copy on the first row, Renumber and Delete on the second.
    auto* listButtons = new QGridLayout;
    listButtons->addWidget(BtNew, 0, 0);
    listButtons->addWidget(BtCopy, 0, 1);
    listButtons->addWidget(BtRenumber, 1, 0);
    listButtons->addWidget(BtDelete, 1, 1);
    auto* left = new QVBoxLayout;
    // Stretch 1 gives the list all the spare height, while the button grid keeps its natural size.
    left->addWidget(LvQueries, 1);
    left->addLayout(listButtons);

    // The query.
    PnEditor = named(new QWidget(central), "PnEditor");
    LbQueryHeader = named(new QLabel(PnEditor), "LbQueryHeader");
    // This bold font is reused further down, with an underline added, for the after-run label.
    QFont bold = LbQueryHeader->font();
    bold.setBold(true);
    LbQueryHeader->setFont(bold);

    GroupBox1 = named(new QGroupBox(dataGroup(), PnEditor), "GroupBox1");
    auto* g1 = new QGridLayout(GroupBox1);
    EdData = named(new QLineEdit(GroupBox1), "EdData");
    Hints::set(EdData, dataHint());
    KeystrokeFilter::install(EdData);
    Bttn3dBrowseData = named(new HemisphereButton(browse(), GroupBox1, 24), "Bttn3dBrowseData");
    Hints::set(Bttn3dBrowseData, browseDataHint());
    EdFilter = named(new QLineEdit(GroupBox1), "EdFilter");
    Hints::set(EdFilter, filterHint());
    KeystrokeFilter::install(EdFilter, KeystrokeFilter::ControlKeys::Refused, QStringLiteral("?"));
    EdExclu = named(new QLineEdit(GroupBox1), "EdExclu");
    Hints::set(EdExclu, exclusionsHint());
    KeystrokeFilter::install(EdExclu, KeystrokeFilter::ControlKeys::Refused, QStringLiteral("?|"));
    CbSubDir = named(new QCheckBox(subDirectories(), GroupBox1), "CbSubDir");
    CbPath = named(new QCheckBox(pathNames(), GroupBox1), "CbPath");
    g1->addWidget(caption(dataFolder(), EdData, GroupBox1), 0, 0);
    g1->addWidget(EdData, 0, 1);
    g1->addWidget(Bttn3dBrowseData, 0, 2);
    g1->addWidget(caption(fileMask(), EdFilter, GroupBox1), 1, 0);
    g1->addWidget(EdFilter, 1, 1);
    g1->addWidget(caption(exclusions(), EdExclu, GroupBox1), 2, 0);
    g1->addWidget(EdExclu, 2, 1);
    auto* boxes1 = new QHBoxLayout;
    boxes1->addWidget(CbSubDir);
    boxes1->addWidget(CbPath);
    boxes1->addStretch();
    g1->addLayout(boxes1, 3, 1);

    GroupBox2 = named(new QGroupBox(zipGroup(), PnEditor), "GroupBox2");
    auto* g2 = new QGridLayout(GroupBox2);
    EdArchiveName = named(new QLineEdit(GroupBox2), "EdArchiveName");
    KeystrokeFilter::install(EdArchiveName);
    CBDatePrefix = named(new QCheckBox(datePrefix(), GroupBox2), "CBDatePrefix");
    CBUpdateZip = named(new QCheckBox(update(), GroupBox2), "CBUpdateZip");
    Hints::set(CBUpdateZip, updateHint());
    CBExe = named(new QCheckBox(selfExtracting(), GroupBox2), "CBExe");
    CBPassWord = named(new QCheckBox(password(), GroupBox2), "CBPassWord");
    // Each up-down control is given the object names of its field and its arrows; compression goes
    // from 0 to 9, and the archive count goes from 1 to 99.
    UpTxComp = new UpDownField("EdTxComp", "UpTxComp", 0, 9, GroupBox2);
    Hints::set(UpTxComp, compressionHint());
    UpArchAge = new UpDownField("EdArchAge", "UpArchAge", 1, 99, GroupBox2);
    Hints::set(UpArchAge, maxZipHint());
    LbSFXOptions = named(new QLabel(sfxOptions(), GroupBox2), "LbSFXOptions");
    Hints::set(LbSFXOptions, sfxOptionsHint());
    {
        QPalette p = LbSFXOptions->palette();
        p.setColor(QPalette::WindowText, Qt::red);
        LbSFXOptions->setPalette(p);
        LbSFXOptions->setCursor(Qt::PointingHandCursor);
        // The room stays while the label is hidden, so nothing below moves.
        QSizePolicy keep = LbSFXOptions->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        LbSFXOptions->setSizePolicy(keep);
        LbSFXOptions->hide();
    }
    g2->addWidget(caption(archiveName(), EdArchiveName, GroupBox2), 0, 0);
    // The archive name spans columns 1 to 3, and the stretch on column 1 below lets it take the
    // group's width.
    g2->addWidget(EdArchiveName, 0, 1, 1, 3);
    auto* boxes2 = new QHBoxLayout;
    for (QCheckBox* box : {CBDatePrefix, CBUpdateZip, CBExe, CBPassWord})
        boxes2->addWidget(box);
    boxes2->addStretch();
    g2->addLayout(boxes2, 1, 0, 1, 4);
    auto* numbers = new QHBoxLayout;
    numbers->addWidget(caption(compressionRate(), UpTxComp->field(), GroupBox2));
    numbers->addWidget(UpTxComp);
    // The gap between the two number controls is four average characters wide.
    numbers->addSpacing(character * 4);
    numbers->addWidget(caption(maxArchives(), UpArchAge->field(), GroupBox2));
    numbers->addWidget(UpArchAge);
    numbers->addStretch();
    g2->addLayout(numbers, 2, 0, 1, 4);
    // Row 3 holds only the options label; its space is kept even while the label is hidden.
    g2->addWidget(LbSFXOptions, 3, 0, 1, 4, Qt::AlignLeft);
    g2->setColumnStretch(1, 1);

    GroupBox3 = named(new QGroupBox(targetGroup(), PnEditor), "GroupBox3");
    auto* g3 = new QHBoxLayout(GroupBox3);
    EdDest = named(new QLineEdit(GroupBox3), "EdDest");
    Hints::set(EdDest, targetHint());
    KeystrokeFilter::install(EdDest);
    Bttn3dBrowseFolder = named(new HemisphereButton(browse(), GroupBox3, 24), "Bttn3dBrowseFolder");
    Hints::set(Bttn3dBrowseFolder, browseTargetHint());
    g3->addWidget(EdDest, 1);
    g3->addWidget(Bttn3dBrowseFolder);

    // This frame is local and is not kept in a member, so it is reached only through its object
    // name.
    auto* after = named(new QFrame(PnEditor), "PnAfter");
    auto* afterLayout = new QHBoxLayout(after);
    afterLayout->setContentsMargins(0, 0, 0, 0);
    auto* afterLabel = new QLabel(afterGroup(), after);
    QFont underlined = bold;
    underlined.setUnderline(true);
    afterLabel->setFont(underlined);
    CbAutoClose = named(new QCheckBox(autoClose(), after), "CbAutoClose");
    Hints::set(CbAutoClose, autoCloseHint());
    CbEject = named(new QCheckBox(eject(), after), "CbEject");
    Hints::set(CbEject, ejectHint());
    CbQuitOS = named(new QCheckBox(closeWindows(), after), "CbQuitOS");
    Hints::set(CbQuitOS, closeWindowsHint());
    afterLayout->addWidget(afterLabel);
    afterLayout->addWidget(CbAutoClose);
    afterLayout->addWidget(CbEject);
    afterLayout->addWidget(CbQuitOS);
    afterLayout->addStretch();

    EditComment = named(new QLineEdit(PnEditor), "EditComment");
    {
        QPalette p = EditComment->palette();
        // The tooltip's colours set the comment line apart from the other fields.
        p.setColor(QPalette::Base, p.color(QPalette::ToolTipBase));
        p.setColor(QPalette::Text, p.color(QPalette::ToolTipText));
        EditComment->setPalette(p);
    }
    auto* commentRow = new QHBoxLayout;
    commentRow->addWidget(caption(comments(), EditComment, PnEditor));
    commentRow->addWidget(EditComment, 1);

    auto* editor = new QVBoxLayout(PnEditor);
    // Zero margins keep the editor's edges level with the list beside it.
    editor->setContentsMargins(0, 0, 0, 0);
    editor->addWidget(LbQueryHeader);
    editor->addWidget(GroupBox1);
    editor->addWidget(GroupBox2);
    editor->addWidget(GroupBox3);
    editor->addWidget(after);
    editor->addLayout(commentRow);
    // The trailing stretch keeps the groups at the top when the window is taller than they need.
    editor->addStretch();

    BtSave = button(saveQuery(), central, "BtSave");
    BtUndo = button(undoChanges(), central, "BtUndo");
    BtClose = button(ConfigTexts::close(), central, "BtClose");
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(BtSave);
    bottom->addWidget(BtUndo);
    bottom->addWidget(BtClose);

    auto* columns = new QHBoxLayout;
    // The list and the editor share the width in a 2 to 3 ratio once both minimums are met.
    columns->addLayout(left, 2);
    columns->addWidget(PnEditor, 3);
    auto* layout = new QVBoxLayout(central);
    layout->addLayout(columns, 1);
    layout->addLayout(bottom);

    // The status bar is parented to the window either way, so it is freed with the window even
    // when it is not installed.
    StatusBar1 = named(new QStatusBar(window), "StatusBar1");
    if (main) {
        main->setCentralWidget(central);
        main->setStatusBar(StatusBar1);
    }
    // Room for the list's columns and the editor's fields at any font size.
    window->resize(character * 130, window->sizeHint().height());
}

} // namespace ksv
