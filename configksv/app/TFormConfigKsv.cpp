/*
 * Runs the window that edits the numbered queries kept in the settings file. The list shows each
 * query's number, include specification, archive and destination. Selecting a query loads its
 * record into the controls through showQuery and showRecord. Save, Copy, Renumber and Delete go
 * through NumberedQueryStore, and the list is then reloaded from the file. m_shown is what the
 * controls showed right after loading, and isModified compares the controls with it. Each step
 * that leaves the shown query asks mayLeaveQuery first. m_selecting stops selection changes made
 * by code from acting as user selections.
 */
#include "TFormConfigKsv.h"

#include "CfgSFX.h"
#include "ConfigTexts.h"
#include "Dialogs.h"
#include "HemisphereButton.h"
#include "IniDocument.h"
#include "NumberedQueryStore.h"
#include "SfxOptions.h"
#include "UpDownField.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace ksv {

namespace {

// The self-extractor's keys as the package dialog shows them, and back: "><" is shown as the
// user's temporary folder, and the run-a-file box is ticked while there is a command. A command
// whose box is cleared is removed, so that what the dialog shows is what runs.
SfxOptions sfxOptionsOf(const Query& q)
{
    SfxOptions o;
    o.chglst = q.chglst;
    o.autorun = q.autorun;
    o.msgsfx = q.msgsfx;
    o.iboxmsg = QString::number(q.iboxmsg);
    o.smsg = q.smsg;
    o.stitre = q.stitre;
    o.iconame = q.iconame;
    o.icoIndex = q.icoIndex;
    o.endmsg = q.endmsg;
    // The file's TempDirMarker is shown as the readable TempDirUserText.
    o.spath = q.spath == TempDirMarker ? TempDirUserText : q.spath;
    o.sow = q.sow;
    o.scmd = q.scmd;
    // The run-a-file box is ticked only when the command has at least two characters.
    o.runfile = q.scmd.size() >= 2;
    return o;
}

void applySfxOptions(Query& q, const SfxOptions& o)
{
    q.chglst = o.chglst;
    q.autorun = o.autorun;
    q.msgsfx = o.msgsfx;
    bool number = false;
    // A message kind that is not a whole number after trimming leaves q.iboxmsg unchanged. For
    // example, "2 " gives 2, and "two" keeps the old value.
    const int kind = o.iboxmsg.trimmed().toInt(&number);
    if (number)
        q.iboxmsg = kind;
    q.smsg = o.smsg;
    q.stitre = o.stitre;
    q.iconame = o.iconame;
    q.icoIndex = o.icoIndex;
    q.endmsg = o.endmsg;
    // This uses contains, not equality, so any path that includes the user text becomes the
    // marker.
    q.spath = o.spath.contains(TempDirUserText) ? TempDirMarker : o.spath;
    q.sow = o.sow;
    q.scmd = o.runfile ? o.scmd : QString();
}

// Copies only the self-extractor keys, iboxmsgText included. shownRecord uses it to carry m_sfx
// into a record, since no control on this window holds these keys.
void copySfxKeys(Query& to, const Query& from)
{
    to.stitre = from.stitre;
    to.spath = from.spath;
    to.scmd = from.scmd;
    to.sow = from.sow;
    to.msgsfx = from.msgsfx;
    to.iboxmsg = from.iboxmsg;
    to.iboxmsgText = from.iboxmsgText;
    to.smsg = from.smsg;
    to.endmsg = from.endmsg;
    to.autorun = from.autorun;
    to.chglst = from.chglst;
    to.iconame = from.iconame;
    to.icoIndex = from.icoIndex;
}

// Matches on the number stored in column 0's UserRole. It returns nullptr when the number is
// absent, and setCurrentItem(nullptr) then leaves no current item.
QTreeWidgetItem* itemOf(QTreeWidget* list, int number)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        if (list->topLevelItem(i)->data(0, Qt::UserRole).toInt() == number)
            return list->topLevelItem(i);
    }
    return nullptr;
}

} // namespace

TFormConfigKsv::TFormConfigKsv(QString settingsPath, const QString& firstArgument, QWidget* parent)
    : QMainWindow(parent), m_settingsPath(std::move(settingsPath))
{
    setObjectName(QStringLiteral("TFormConfigKsv"));
    setWindowTitle(ConfigTexts::caption());
    m_ui.build(this);

    connect(m_ui.LvQueries, &QTreeWidget::currentItemChanged, this, &TFormConfigKsv::onCurrentItemChanged);
    connect(m_ui.BtNew, &QPushButton::clicked, this, &TFormConfigKsv::BtNewClick);
    connect(m_ui.BtCopy, &QPushButton::clicked, this, &TFormConfigKsv::BtCopyClick);
    connect(m_ui.BtRenumber, &QPushButton::clicked, this, &TFormConfigKsv::BtRenumberClick);
    connect(m_ui.BtDelete, &QPushButton::clicked, this, &TFormConfigKsv::BtDeleteClick);
    connect(m_ui.BtSave, &QPushButton::clicked, this, &TFormConfigKsv::BtSaveClick);
    connect(m_ui.BtUndo, &QPushButton::clicked, this, &TFormConfigKsv::BtUndoClick);
    connect(m_ui.BtClose, &QPushButton::clicked, this, &QWidget::close);
    connect(m_ui.Bttn3dBrowseData, &QAbstractButton::clicked, this, &TFormConfigKsv::Bttn3dBrowseDataClick);
    connect(m_ui.Bttn3dBrowseFolder, &QAbstractButton::clicked, this,
            &TFormConfigKsv::Bttn3dBrowseFolderClick);
    // The self-extractor options label is shown only while the self-extractor box is ticked.
    connect(m_ui.CBExe, &QCheckBox::toggled, m_ui.LbSFXOptions, &QWidget::setVisible);
    // The filter turns a mouse release on the label into LbSFXOptionsClick.
    m_ui.LbSFXOptions->installEventFilter(this);

    // The list is filled before any query is shown, so showQuery can select its item.
    reloadList(0);
    const QString first = firstArgument.trimmed();
    const auto number = NumberedQueryStore::parseNumber(first);
    if (number) {
        showQuery(*number);
    } else {
        // An empty argument or "TOUS" (any case) opens the first query quietly. Any other text
        // that is not a number shows the range error first.
        if (!first.isEmpty() && first.compare(QLatin1String("TOUS"), Qt::CaseInsensitive) != 0)
            dialogs().message(MessageKind::Error, ConfigTexts::numberRange(), {Button::Ok},
                              ConfigTexts::caption());
        if (QTreeWidgetItem* firstItem = m_ui.LvQueries->topLevelItem(0))
            showQuery(firstItem->data(0, Qt::UserRole).toInt());
        else
            showNothing();
    }
}

void TFormConfigKsv::reloadList(int select)
{
    // Clearing and setting the current item emit currentItemChanged, which the flag makes
    // onCurrentItemChanged ignore.
    m_selecting = true;
    m_ui.LvQueries->clear();
    for (const NumberedQueryEntry& entry : NumberedQueryStore::list(IniDocument::fromFile(m_settingsPath))) {
        auto* item = new QTreeWidgetItem(m_ui.LvQueries);
        item->setData(0, Qt::UserRole, entry.number);
        item->setText(0, QString::number(entry.number));
        item->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(1, entry.record.includeSpecification());
        item->setToolTip(1, entry.record.includeSpecification());
        item->setText(2, entry.record.options.arch);
        item->setToolTip(2, entry.record.options.arch);
        item->setText(3, entry.record.options.dest);
        item->setToolTip(3, entry.record.options.dest);
    }
    m_ui.LvQueries->setCurrentItem(itemOf(m_ui.LvQueries, select));
    m_selecting = false;
}

void TFormConfigKsv::showQuery(int number)
{
    const IniDocument doc = IniDocument::fromFile(m_settingsPath);
    m_number = number;
    // A number with no section opens as a new query with a default record. Nothing is written
    // until Save.
    m_isNew = !NumberedQueryStore::exists(doc, number);
    m_loaded = m_isNew ? NumberedQueryRecord()
                       : NumberedQueryRecord::read(doc, NumberedQueryStore::sectionName(number));
    showRecord(m_loaded);
    m_selecting = true;
    // For a new query itemOf finds nothing, so no list item is current.
    m_ui.LvQueries->setCurrentItem(itemOf(m_ui.LvQueries, number));
    m_selecting = false;
    setEditorEnabled(true);
    updateHeader();
}

void TFormConfigKsv::showRecord(const NumberedQueryRecord& r)
{
    const Query& q = r.options;
    m_ui.EdData->setText(r.data);
    m_ui.EdFilter->setText(r.filter);
    m_ui.EdExclu->setText(r.exclu);
    m_ui.CbSubDir->setChecked(q.subdir);
    m_ui.CbPath->setChecked(q.storepath);
    m_ui.EdArchiveName->setText(q.arch);
    m_ui.CBDatePrefix->setChecked(q.date);
    m_ui.CBUpdateZip->setChecked(q.update);
    m_ui.CBExe->setChecked(q.sfx);
    // Set directly because toggled fires only when the ticked state changes.
    m_ui.LbSFXOptions->setVisible(q.sfx);
    m_ui.CBPassWord->setChecked(q.pass);
    m_ui.UpTxComp->setValue(q.level);
    m_ui.UpArchAge->setValue(q.maxfile);
    m_ui.EdDest->setText(q.dest);
    m_ui.CbAutoClose->setChecked(q.autoclose);
    m_ui.CbEject->setChecked(q.eject);
    m_ui.CbQuitOS->setChecked(q.qw95);
    m_ui.EditComment->setText(q.note);
    // The whole Query is kept, but later only its self-extractor keys are read from it.
    m_sfx = q;
    // What the controls could show is what counts from now on (a level of 12 shows as 9).
    m_shown = shownRecord();
}

void TFormConfigKsv::showNothing()
{
    // Number 0 means no query; isModified and BtSaveClick both check for it.
    m_number = 0;
    m_isNew = false;
    m_loaded = NumberedQueryRecord();
    showRecord(m_loaded);
    setEditorEnabled(false);
    updateHeader();
}

void TFormConfigKsv::setEditorEnabled(bool enabled)
{
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_ui.GroupBox1, m_ui.GroupBox2, m_ui.GroupBox3, m_ui.EditComment})
        w->setEnabled(enabled);
    for (QCheckBox* box : {m_ui.CbAutoClose, m_ui.CbEject, m_ui.CbQuitOS})
        box->setEnabled(enabled);
    m_ui.BtSave->setEnabled(enabled);
    m_ui.BtUndo->setEnabled(enabled);
    m_ui.BtDelete->setEnabled(enabled);
    // Only a query in the file can be copied or renumbered.
    m_ui.BtCopy->setEnabled(enabled && !m_isNew);
    m_ui.BtRenumber->setEnabled(enabled && !m_isNew);
}

void TFormConfigKsv::updateHeader()
{
    if (m_number == 0)
        m_ui.LbQueryHeader->setText(ConfigTexts::noQuery());
    else
        m_ui.LbQueryHeader->setText(m_isNew ? ConfigTexts::newQueryHeader(m_number)
                                            : ConfigTexts::queryHeader(m_number));
}

NumberedQueryRecord TFormConfigKsv::shownRecord() const
{
    NumberedQueryRecord r;
    Query& q = r.options;
    // Self-extractor keys come from m_sfx because no control holds them.
    copySfxKeys(q, m_sfx);
    // Text fields are trimmed here and in m_shown alike, so added outer spaces do not count as a
    // change.
    r.data = m_ui.EdData->text().trimmed();
    r.filter = m_ui.EdFilter->text().trimmed();
    r.exclu = m_ui.EdExclu->text().trimmed();
    q.subdir = m_ui.CbSubDir->isChecked();
    q.storepath = m_ui.CbPath->isChecked();
    q.arch = m_ui.EdArchiveName->text().trimmed();
    q.date = m_ui.CBDatePrefix->isChecked();
    q.update = m_ui.CBUpdateZip->isChecked();
    q.sfx = m_ui.CBExe->isChecked();
    q.pass = m_ui.CBPassWord->isChecked();
    q.level = m_ui.UpTxComp->value();
    q.maxfile = m_ui.UpArchAge->value();
    q.dest = m_ui.EdDest->text().trimmed();
    q.autoclose = m_ui.CbAutoClose->isChecked();
    q.eject = m_ui.CbEject->isChecked();
    q.qw95 = m_ui.CbQuitOS->isChecked();
    // The note is not trimmed.
    q.note = m_ui.EditComment->text();
    return r;
}

bool TFormConfigKsv::isModified() const
{
    // The comparison is against m_shown, not m_loaded, so a value a control had to clamp is not
    // counted as an edit.
    return m_number != 0 && !(shownRecord() == m_shown);
}

bool TFormConfigKsv::mayLeaveQuery()
{
    if (!isModified())
        return true;
    // Yes saves, and leaves only if the save succeeds. No leaves and drops the edits. Cancel, or
    // any other answer, stays.
    const Button answer =
        dialogs().message(MessageKind::Confirmation, ConfigTexts::saveChangesQuestion(m_number),
                          {Button::Yes, Button::No, Button::Cancel}, ConfigTexts::caption());
    if (answer == Button::Yes)
        return BtSaveClick();
    return answer == Button::No;
}

bool TFormConfigKsv::BtSaveClick()
{
    if (m_number == 0)
        return false;
    const NumberedQueryRecord after = shownRecord();
    // The store receives both the record as loaded and the record to write, along with whether the
    // query is new.
    const Status saved = NumberedQueryStore::save(m_settingsPath, m_number, m_loaded, after, m_isNew);
    if (!saved) {
        dialogs().message(MessageKind::Error, saved.message(), {Button::Ok}, ConfigTexts::caption());
        return false;
    }
    // After a successful save, both baselines become what was written, so isModified is false
    // again.
    m_loaded = after;
    m_shown = after;
    m_isNew = false;
    reloadList(m_number);
    setEditorEnabled(true);
    updateHeader();
    // The warning comes after the save; a query with no data folder is still written.
    if (after.data.isEmpty())
        dialogs().message(MessageKind::Warning, ConfigTexts::noDataFolder(), {Button::Ok},
                          ConfigTexts::caption());
    return true;
}

void TFormConfigKsv::BtUndoClick()
{
    // Reads the query again from the file, dropping all edits. A new query comes back with default
    // values.
    if (m_number != 0)
        showQuery(m_number);
}

void TFormConfigKsv::BtNewClick()
{
    if (!mayLeaveQuery())
        return;
    const int number = NumberedQueryStore::firstFreeNumber(IniDocument::fromFile(m_settingsPath));
    // 0 from firstFreeNumber means every number is taken.
    if (number == 0) {
        dialogs().message(MessageKind::Information, ConfigTexts::allNumbersUsed(), {Button::Ok},
                          ConfigTexts::caption());
        return;
    }
    showQuery(number);
    m_ui.EdData->setFocus();
}

int TFormConfigKsv::askNumber(const QString& prompt, int proposed)
{
    const std::optional<QString> typed =
        dialogs().input(ConfigTexts::caption(), prompt, proposed > 0 ? QString::number(proposed) : QString());
    // Cancelling returns 0, which callers take as no choice.
    if (!typed)
        return 0;
    const Result<int> number = NumberedQueryStore::number(*typed);
    if (!number) {
        dialogs().message(MessageKind::Error, number.status().message(), {Button::Ok},
                          ConfigTexts::caption());
        return 0;
    }
    return *number;
}

void TFormConfigKsv::BtCopyClick()
{
    // Copying works on the file, so unsaved edits must be saved or dropped first. mayLeaveQuery is
    // asked only when a copy is possible.
    if (m_number == 0 || m_isNew || !mayLeaveQuery())
        return;
    const int from = m_number;
    // The first free number is offered as the target.
    const int to = askNumber(ConfigTexts::copyPrompt(from),
                             NumberedQueryStore::firstFreeNumber(IniDocument::fromFile(m_settingsPath)));
    if (to == 0)
        return;
    const Status copied = NumberedQueryStore::copy(m_settingsPath, from, to);
    if (!copied) {
        dialogs().message(MessageKind::Error, copied.message(), {Button::Ok}, ConfigTexts::caption());
        return;
    }
    reloadList(to);
    showQuery(to);
}

void TFormConfigKsv::BtRenumberClick()
{
    if (m_number == 0 || m_isNew || !mayLeaveQuery())
        return;
    const int from = m_number;
    const int to = askNumber(ConfigTexts::renumberPrompt(from), 0);
    // Entering the query's own number does nothing.
    if (to == 0 || to == from)
        return;
    const Status renumbered = NumberedQueryStore::renumber(m_settingsPath, from, to);
    if (!renumbered) {
        dialogs().message(MessageKind::Error, renumbered.message(), {Button::Ok}, ConfigTexts::caption());
        return;
    }
    reloadList(to);
    showQuery(to);
}

void TFormConfigKsv::BtDeleteClick()
{
    if (m_number == 0)
        return;
    const Button answer = dialogs().message(MessageKind::Confirmation, ConfigTexts::deleteQuestion(m_number),
                                            {Button::Yes, Button::No}, ConfigTexts::caption());
    if (answer != Button::Yes)
        return;
    // A new query was never written, so deleting it only moves the display on.
    if (!m_isNew) {
        const Status removed = NumberedQueryStore::remove(m_settingsPath, m_number);
        if (!removed) {
            dialogs().message(MessageKind::Error, removed.message(), {Button::Ok}, ConfigTexts::caption());
            return;
        }
    }
    // The query after the deleted one takes its place in the list, else the one before.
    const int deleted = m_number;
    // next ends at the first number above the deleted one, else the last number listed, else 0
    // when the list is empty. For example, with 3, 5, 9 remaining after deleting 7, next is 9;
    // after deleting 9 from 3, 5, 9, next is 5.
    int next = 0;
    for (const NumberedQueryEntry& entry : NumberedQueryStore::list(IniDocument::fromFile(m_settingsPath))) {
        next = entry.number;
        if (entry.number > deleted)
            break;
    }
    reloadList(next);
    if (next != 0)
        showQuery(next);
    else
        showNothing();
}

void TFormConfigKsv::onCurrentItemChanged()
{
    if (m_selecting)
        return;
    QTreeWidgetItem* item = m_ui.LvQueries->currentItem();
    const int number = item ? item->data(0, Qt::UserRole).toInt() : 0;
    // Nothing happens when there is no item or when the item is the query already shown.
    if (number == 0 || number == m_number)
        return;
    if (!mayLeaveQuery()) {
        // Stay on the query with the changes.
        m_selecting = true;
        // Setting the old item back would re-enter this method, which the flag prevents.
        m_ui.LvQueries->setCurrentItem(itemOf(m_ui.LvQueries, m_number));
        m_selecting = false;
        return;
    }
    showQuery(number);
}

void TFormConfigKsv::LbSFXOptionsClick()
{
    CfgSFX dialog(this);
    dialog.setOptions(sfxOptionsOf(m_sfx));
    // Cancelling the dialog leaves m_sfx unchanged.
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Changes go only into m_sfx. Because shownRecord copies those keys, isModified sees them and
    // Save writes them.
    applySfxOptions(m_sfx, dialog.options());
}

void TFormConfigKsv::Bttn3dBrowseDataClick()
{
    const auto chosen = dialogs().chooseFolder(ConfigTexts::chooseDataFolder(), m_ui.EdData->text());
    if (chosen)
        m_ui.EdData->setText(*chosen);
}

void TFormConfigKsv::Bttn3dBrowseFolderClick()
{
    const auto chosen = dialogs().chooseFolder(ConfigTexts::chooseTarget(), m_ui.EdDest->text());
    if (chosen)
        m_ui.EdDest->setText(*chosen);
}

bool TFormConfigKsv::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui.LbSFXOptions && event->type() == QEvent::MouseButtonRelease) {
        LbSFXOptionsClick();
        // The release is consumed, so the label does nothing else with it.
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TFormConfigKsv::closeEvent(QCloseEvent* event)
{
    // Close requests from the Close button, Escape and the window frame all pass through here, so
    // each one asks about unsaved changes.
    if (mayLeaveQuery())
        event->accept();
    else
        event->ignore();
}

void TFormConfigKsv::keyPressEvent(QKeyEvent* event)
{
    // Escape with no modifiers goes through close(), and so through closeEvent's check for unsaved
    // changes.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

} // namespace ksv
