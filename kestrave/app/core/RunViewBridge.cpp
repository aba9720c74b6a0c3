/*
 * Forwards each RunView call from a worker-thread run to the wrapped view on the interface thread.
 * Calls that only show something go through InterfaceThread::post, with their arguments copied
 * into the posted closure. Calls that return a value (the two counts, the icon and the cutting
 * window) go through InterfaceThread::call and hand back the view's answer. Only endRequested
 * reads the view directly on the calling thread.
 */
#include "RunViewBridge.h"

#include "CurrentQuery.h"
#include "InterfaceThread.h"

namespace ksv {

namespace {

// Shows a text in the view on the interface thread.
template <class Setter, class Value> void postTo(RunView& view, Setter setter, Value value)
{
    // The value is taken by copy and moved into the closure, so the caller's string may be gone
    // before the posted call runs. The view is held by reference and must outlive every posted
    // call.
    InterfaceThread::post([&view, setter, value = std::move(value)] { (view.*setter)(value); });
}

} // namespace

void RunViewBridge::setCaption(const QString& text)
{
    postTo(m_view, &RunView::setCaption, text);
}

void RunViewBridge::setApplicationTitle(const QString& text)
{
    postTo(m_view, &RunView::setApplicationTitle, text);
}

void RunViewBridge::setDataPath(const QString& text)
{
    postTo(m_view, &RunView::setDataPath, text);
}

void RunViewBridge::setDataPathHint(const QString& hint)
{
    postTo(m_view, &RunView::setDataPathHint, hint);
}

void RunViewBridge::setTarget(const QString& text)
{
    postTo(m_view, &RunView::setTarget, text);
}

void RunViewBridge::setInfo(const QString& text)
{
    postTo(m_view, &RunView::setInfo, text);
}

void RunViewBridge::setFinalInfos(const QString& text)
{
    postTo(m_view, &RunView::setFinalInfos, text);
}

void RunViewBridge::setZippedFile(const QString& text)
{
    postTo(m_view, &RunView::setZippedFile, text);
}

void RunViewBridge::setFileCount(const QString& text)
{
    postTo(m_view, &RunView::setFileCount, text);
}

void RunViewBridge::showFileCount(bool visible)
{
    postTo(m_view, &RunView::showFileCount, visible);
}

void RunViewBridge::setProgress(int percent)
{
    postTo(m_view, &RunView::setProgress, percent);
}

void RunViewBridge::showProgress(bool visible)
{
    postTo(m_view, &RunView::showProgress, visible);
}

void RunViewBridge::setErrorListCaption(const QString& text)
{
    postTo(m_view, &RunView::setErrorListCaption, text);
}

void RunViewBridge::addErrorLine(const QString& line)
{
    postTo(m_view, &RunView::addErrorLine, line);
}

void RunViewBridge::clearErrorList()
{
    // Captures this, so the bridge itself must stay alive until the posted calls have run.
    InterfaceThread::post([this] { m_view.clearErrorList(); });
}

int RunViewBridge::errorCount() const
{
    // Blocks the worker until the view has answered on the interface thread.
    return InterfaceThread::call([this] { return m_view.errorCount(); });
}

void RunViewBridge::addInUseLine(const QString& line)
{
    postTo(m_view, &RunView::addInUseLine, line);
}

int RunViewBridge::inUseCount() const
{
    return InterfaceThread::call([this] { return m_view.inUseCount(); });
}

void RunViewBridge::addProcessLine(const QString& line)
{
    postTo(m_view, &RunView::addProcessLine, line);
}

void RunViewBridge::appendLog(const QString& text)
{
    postTo(m_view, &RunView::appendLog, text);
}

void RunViewBridge::showQuery(const CurrentQuery& query)
{
    // The query is copied into the closure, so the run may change or reload its query while the
    // call waits in the queue.
    InterfaceThread::post([this, query] { m_view.showQuery(query); });
}

void RunViewBridge::showDestination(const QString& destination)
{
    postTo(m_view, &RunView::showDestination, destination);
}

void RunViewBridge::refreshFreeSpace()
{
    InterfaceThread::post([this] { m_view.refreshFreeSpace(); });
}

void RunViewBridge::setExploHint(const QString& hint)
{
    postTo(m_view, &RunView::setExploHint, hint);
}

QByteArray RunViewBridge::sfxIcon(const QString& iconFile, int index)
{
    // Capturing by reference is enough here: the call waits for the answer, so iconFile and index
    // outlive it.
    return InterfaceThread::call([&] { return m_view.sfxIcon(iconFile, index); });
}

void RunViewBridge::showWindow()
{
    InterfaceThread::post([this] { m_view.showWindow(); });
}

void RunViewBridge::pointAtDataPath()
{
    InterfaceThread::post([this] { m_view.pointAtDataPath(); });
}

void RunViewBridge::nudgeMouse()
{
    InterfaceThread::post([this] { m_view.nudgeMouse(); });
}

void RunViewBridge::animation(const QString& fileName, bool on)
{
    // Both arguments are copied, since the posted call may run after the caller has returned.
    InterfaceThread::post([this, fileName, on] { m_view.animation(fileName, on); });
}

void RunViewBridge::showErrorAnimation()
{
    InterfaceThread::post([this] { m_view.showErrorAnimation(); });
}

void RunViewBridge::clearAutoClose()
{
    InterfaceThread::post([this] { m_view.clearAutoClose(); });
}

void RunViewBridge::widen()
{
    InterfaceThread::post([this] { m_view.widen(); });
}

bool RunViewBridge::endRequested() const
{
    // Not routed through InterfaceThread, so a worker polling it in its loops never waits for the
    // interface thread.
    return m_view.endRequested();
}

QString RunViewBridge::spanFile(const QString& archiveCopy, const QString& destination)
{
    // Holds the worker until the cutting window closes, then returns the destination chosen there.
    return InterfaceThread::call([&] { return m_view.spanFile(archiveCopy, destination); });
}

} // namespace ksv
