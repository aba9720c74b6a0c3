/*
 * Implements RunView over the main window. Its setters write run texts into single controls from
 * TForm1Controls, and its list methods append to or count the error, in-use and process lists. The
 * remaining methods hand work to TForm1: logging, free-space refresh, animations, window layouts
 * and the span window. It holds only references, so the form and its controls must outlive it, and
 * build must already have filled the control pointers. showQuery copies a query's options into the
 * hidden check boxes and edits, where they remain as run state.
 */
#include "TForm1RunView.h"

#include "BlinkingLabel.h"
#include "CurrentQuery.h"
#include "CustomIcon.h"
#include "PathLabel.h"
#include "RunnerTexts.h"
#include "SpanWindow.h"
#include "TForm1.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QThread>
#include <QWidget>

namespace ksv {

// Only the two references are stored; nothing is created or copied.
TForm1RunView::TForm1RunView(TForm1& form, TForm1Controls& ui) : m_form(form), m_ui(ui) {}

void TForm1RunView::setCaption(const QString& text)
{
    m_form.setWindowTitle(text);
}

void TForm1RunView::setApplicationTitle(const QString& text)
{
    // The task-bar text is the main window's own: the application's display name stays the
    // program's name, which every other window's and message box's title carries.
    m_form.setWindowIconText(text);
}

void TForm1RunView::setDataPath(const QString& text)
{
    m_ui.LbFileRep2Sav->setText(text);
}

// The hint goes on the caption label, not on the path label beside it, and setHint splits it into
// a tool tip and a status tip.
void TForm1RunView::setDataPathHint(const QString& hint)
{
    setHint(m_ui.Lb3dRep, hint);
}

void TForm1RunView::setTarget(const QString& text)
{
    m_ui.LbFileDest->setText(text);
}

void TForm1RunView::setInfo(const QString& text)
{
    m_ui.LabelInfo->setText(text);
}

void TForm1RunView::setFinalInfos(const QString& text)
{
    m_ui.Lb3dFinalInfos->setText(text);
}

void TForm1RunView::setZippedFile(const QString& text)
{
    m_ui.LbFileBgZipd->setText(text);
}

void TForm1RunView::setFileCount(const QString& text)
{
    m_ui.LbFileNbProcess->setText(text);
}

void TForm1RunView::showFileCount(bool visible)
{
    m_ui.LbFileNbProcess->setVisible(visible);
}

// build set the range to 0–100, and QProgressBar ignores any value outside its range, so an
// out-of-range percent leaves the bar as it was.
void TForm1RunView::setProgress(int percent)
{
    m_ui.ProgressBar1->setValue(percent);
}

void TForm1RunView::showProgress(bool visible)
{
    m_ui.ProgressBar1->setVisible(visible);
}

void TForm1RunView::setErrorListCaption(const QString& text)
{
    m_ui.LbError->setText(text);
}

void TForm1RunView::addErrorLine(const QString& line)
{
    m_ui.ListBox1->addItem(line);
}

void TForm1RunView::clearErrorList()
{
    m_ui.ListBox1->clear();
}

// Counts every line in ListBox1 since the last clearErrorList, whatever added it.
int TForm1RunView::errorCount() const
{
    return m_ui.ListBox1->count();
}

void TForm1RunView::addInUseLine(const QString& line)
{
    m_ui.ListBox2->addItem(line);
}

int TForm1RunView::inUseCount() const
{
    return m_ui.ListBox2->count();
}

void TForm1RunView::addProcessLine(const QString& line)
{
    m_ui.ListBox3->addItem(line);
}

void TForm1RunView::appendLog(const QString& text)
{
    m_form.addLogLine(text);
}

// Two of these boxes, CbEject and CbAutoClose, are visible, so the query replaces the start state
// build gave them. The message-box type is stored as decimal text in edTypeboiteInt.
void TForm1RunView::showQuery(const CurrentQuery& query)
{
    const Query& q = query.options;
    m_ui.CBExe->setChecked(q.sfx);
    m_ui.CbSubDir->setChecked(q.subdir);
    m_ui.CbPath->setChecked(q.storepath);
    m_ui.CBPassWord->setChecked(q.pass);
    m_ui.CbUpdateZip->setChecked(q.update);
    m_ui.CBDatePrefix->setChecked(q.date);
    m_ui.CbEject->setChecked(q.eject);
    m_ui.CbQuitOS->setChecked(q.qw95);
    m_ui.CbAutoClose->setChecked(q.autoclose);
    m_ui.CbAutoRun->setChecked(q.autorun);
    m_ui.CbAskFiles->setChecked(q.chglst);
    m_ui.CbSFXMsg->setChecked(q.msgsfx);
    m_ui.CbSuccesMsg->setChecked(q.endmsg);
    m_ui.edTypeboiteInt->setText(QString::number(q.iboxmsg));
    m_ui.EdMsgSfx->setText(q.smsg);
}

void TForm1RunView::showDestination(const QString& destination)
{
    m_ui.ComboPath->setCurrentText(destination);
    // The free-space label is refreshed right after the text changes, so it matches the new
    // destination.
    m_form.UpdateLbExplo();
    const QString text = m_ui.ComboPath->currentText();
    // A drive root such as "D:\" (3 characters) puts the cursor at its end, position 3. A longer
    // path such as "D:\Save" puts it at position 1. The combo box is editable, so lineEdit
    // normally exists.
    if (QLineEdit* edit = m_ui.ComboPath->lineEdit())
        edit->setCursorPosition(text.contains(QLatin1String(":\\")) && text.size() < 4 ? int(text.size())
                                                                                       : 1);
}

void TForm1RunView::refreshFreeSpace()
{
    m_form.UpdateLbExplo();
}

void TForm1RunView::setExploHint(const QString& hint)
{
    setHint(m_ui.Lb3dExplo, hint);
}

QByteArray TForm1RunView::sfxIcon(const QString& iconFile, int index)
{
    // The icon is loaded twice: once into the hidden Image2 label, and once as an image to encode.
    LoadCustomIcon(iconFile, index, m_ui.Image2);
    const QImage image = LoadCustomIcon(iconFile, index);
    // A missing or unreadable icon gives a null image and an empty byte array; otherwise the image
    // comes back as PNG bytes written into memory.
    if (image.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void TForm1RunView::showWindow()
{
    m_form.showForRun();
}

void TForm1RunView::pointAtDataPath()
{
    // PutMouseOnControl: the pointer on the control's centre, so its hint (the comment) shows.
    QWidget* control = m_ui.Lb3dRep;
    // The pointer moves only while the label is visible, so it never jumps to a hidden spot.
    if (control->isVisible())
        QCursor::setPos(control->mapToGlobal(QPoint(control->width() / 2, control->height() / 2)));
}

void TForm1RunView::nudgeMouse()
{
    // A relative move and back keeps the screen saver and power saving from starting.
    const QPoint at = QCursor::pos();
    // The pointer moves 8 pixels down for 50 ms, which blocks the calling thread for that long,
    // and then returns to where it was.
    QCursor::setPos(at + QPoint(0, 8));
    QThread::msleep(50);
    QCursor::setPos(at);
}

void TForm1RunView::animation(const QString& fileName, bool on)
{
    m_form.GifImageShow(fileName, on);
}

void TForm1RunView::showErrorAnimation()
{
    m_form.showErrorAnimation();
}

void TForm1RunView::clearAutoClose()
{
    // Only the visible auto-close box is unchecked; no other option changes.
    m_ui.CbAutoClose->setChecked(false);
}

void TForm1RunView::widen()
{
    m_form.showLarge();
}

bool TForm1RunView::endRequested() const
{
    return m_form.endRequested();
}

QString TForm1RunView::spanFile(const QString& archiveCopy, const QString& destination)
{
    // The cutting window; in a scripted or unattended run it cuts by itself and closes.
    return showSpanWindow(m_form.runnerContext(), archiveCopy, destination, &m_form);
}

} // namespace ksv
