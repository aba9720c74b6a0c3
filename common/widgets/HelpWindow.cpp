/*
 * Builds the help window around a QTextBrowser and finds its pages through
 * ProgramFolder::findAsset. The browser does not follow links itself: followLink loads relative
 * and local links in the browser and passes any other link to the desktop through systemActions.
 * Back is enabled only while the browser reports a previous page, and the caption follows the
 * page's title. showHelpTopic keeps one window in a static QPointer and rebuilds it when the
 * parent differs.
 */
#include "HelpWindow.h"

#include "Dialogs.h"
#include "HelpTexts.h"
#include "ProgramFolder.h"
#include "SystemActions.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace ksv {

HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(HelpTexts::helpCaption());

    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("HelpBrowser"));
    // Links are followed here: pages of the help in this window, anything else on the desktop.
    m_browser->setOpenLinks(false);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpWindow::followLink);
    connect(m_browser, &QTextBrowser::sourceChanged, this, &HelpWindow::updateCaption);

    auto* contents = new QPushButton(HelpTexts::helpContents(), this);
    contents->setObjectName(QStringLiteral("BtContents"));
    // None of the buttons is auto-default, so pressing Enter in the dialog presses none of them.
    contents->setAutoDefault(false);
    connect(contents, &QPushButton::clicked, this, &HelpWindow::showContents);
    m_back = new QPushButton(HelpTexts::helpBack(), this);
    m_back->setObjectName(QStringLiteral("BtBack"));
    m_back->setAutoDefault(false);
    m_back->setEnabled(false);
    connect(m_back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QPushButton::setEnabled);
    auto* close = new QPushButton(HelpTexts::helpClose(), this);
    close->setObjectName(QStringLiteral("BtClose"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contents);
    buttons->addWidget(m_back);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_browser, 1);
    resize(640, 560);
}

QString HelpWindow::pageName(int topic)
{
    return QStringLiteral("help/%1.html").arg(topic);
}

QString HelpWindow::contentsPageName()
{
    return QStringLiteral("help/index.html");
}

bool HelpWindow::showTopic(int topic)
{
    return showPage(pageName(topic));
}

bool HelpWindow::showContents()
{
    return showPage(contentsPageName());
}

bool HelpWindow::showPage(const QString& assetName)
{
    const QString path = ProgramFolder::findAsset(assetName);
    // When the asset is missing, the current page and the caption stay as they are.
    if (path.isEmpty())
        return false;
    m_browser->setSource(QUrl::fromLocalFile(path));
    return true;
}

void HelpWindow::followLink(const QUrl& link)
{
    if (link.isRelative() || link.isLocalFile()) {
        // Resolving against the current page turns a link such as "105.html" on help/104.html into
        // help/105.html beside it.
        const QUrl target = m_browser->source().resolved(link);
        if (target.isLocalFile() && !target.toLocalFile().isEmpty()) {
            m_browser->setSource(target);
            return;
        }
    }
    // Web addresses, and links that did not resolve to a local file, go to the desktop as the
    // link's own text.
    systemActions().openDocument(link.toString());
}

void HelpWindow::updateCaption()
{
    const QString title = m_browser->documentTitle();
    setWindowTitle(title.isEmpty() ? HelpTexts::helpCaption() : HelpTexts::helpCaptionWithTopic(title));
}

HelpWindow* showHelpTopic(int topic, QWidget* parent)
{
    static QPointer<HelpWindow> window;
    // The page is checked before the window is touched, so a missing topic creates no window and
    // leaves an open one as it was.
    if (ProgramFolder::findAsset(HelpWindow::pageName(topic)).isEmpty()) {
        dialogs().message(MessageKind::Warning, HelpTexts::helpTopicMissing(topic));
        return nullptr;
    }
    // A window made for another parent is scheduled for deletion and replaced, so the help window
    // belongs to the widget that asked for it.
    if (!window || window->parentWidget() != parent) {
        if (window)
            window->deleteLater();
        window = new HelpWindow(parent);
        // Closing deletes the window, which sets the QPointer to null, so the next call builds a
        // new one.
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    window->showTopic(topic);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

} // namespace ksv
