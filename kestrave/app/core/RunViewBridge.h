#pragma once

#include "RunView.h"

namespace ksv {

// A RunView for a run on a worker thread: each call reaches the view on the interface thread,
// in the order made. What the run only shows is posted (the worker does not wait for the
// window); what it reads back (counts, the icon, the cutting window's choice) waits for the
// answer. On the interface thread itself every call goes straight to the view.
class RunViewBridge : public RunView
{
public:
    explicit RunViewBridge(RunView& view) : m_view(view) {}

    void setCaption(const QString& text) override;
    void setApplicationTitle(const QString& text) override;
    void setDataPath(const QString& text) override;
    void setDataPathHint(const QString& hint) override;
    void setTarget(const QString& text) override;
    void setInfo(const QString& text) override;
    void setFinalInfos(const QString& text) override;
    void setZippedFile(const QString& text) override;
    void setFileCount(const QString& text) override;
    void showFileCount(bool visible) override;
    void setProgress(int percent) override;
    void showProgress(bool visible) override;
    void setErrorListCaption(const QString& text) override;
    void addErrorLine(const QString& line) override;
    void clearErrorList() override;
    int errorCount() const override;
    void addInUseLine(const QString& line) override;
    int inUseCount() const override;
    void addProcessLine(const QString& line) override;
    void appendLog(const QString& text) override;
    void showQuery(const CurrentQuery& query) override;
    void showDestination(const QString& destination) override;
    void refreshFreeSpace() override;
    void setExploHint(const QString& hint) override;
    QByteArray sfxIcon(const QString& iconFile, int index) override;
    void showWindow() override;
    void pointAtDataPath() override;
    void nudgeMouse() override;
    void animation(const QString& fileName, bool on) override;
    void showErrorAnimation() override;
    void clearAutoClose() override;
    void widen() override;
    // Read on the calling thread: the view's answer must be safe from any thread.
    bool endRequested() const override;
    QString spanFile(const QString& archiveCopy, const QString& destination) override;

private:
    RunView& m_view;
};

} // namespace ksv
