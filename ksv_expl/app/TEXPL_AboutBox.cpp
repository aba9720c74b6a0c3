/*
 * Builds and runs the add-on's about dialog. The constructor lays out a raised panel with the
 * program icon, a bold product line that carries the file version, a tag line and a clickable web
 * link, above a Help button and a Close button. execute() creates a stack instance and runs it
 * modally, and can arm a timer that accepts the dialog. showEvent recentres the dialog on its
 * screen each time it appears. The link and Help handlers pass the work to the system's document
 * opener and to the help window.
 */
#include "TEXPL_AboutBox.h"

#include "Clock.h"
#include "Dialogs.h"
#include "ExplTexts.h"
#include "HelpTexts.h"
#include "HelpWindow.h"
#include "LinkLabel.h"
#include "SystemActions.h"
#include "VerAbout.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace ksv {

TEXPL_AboutBox::TEXPL_AboutBox(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                         Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("EXPL_AboutBox"));
    setWindowTitle(ExplTexts::aboutCaption());

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(2);

    auto* icon = new QLabel(panel);
    icon->setObjectName(QStringLiteral("ProgramIcon"));
    const QIcon own = QApplication::windowIcon();
    // Without an application icon, the style's standard hard-drive icon is used. The 32x32 pixmap
    // sits centred in a 36x36 label, which leaves 2 pixels on each side.
    icon->setPixmap((own.isNull() ? style()->standardIcon(QStyle::SP_DriveHDIcon) : own).pixmap(32, 32));
    icon->setFixedSize(36, 36);
    icon->setAlignment(Qt::AlignCenter);

    // "KSV_EXPLO " and the file version, when the program carries one.
    QString version;
    // If GetVersionString writes nothing, version stays the empty QString it was constructed as,
    // and the label shows the prefix alone.
    GetVersionString(TInfo::FileVersion, version);
    m_productName = new QLabel(ExplTexts::aboutProductPrefix() + version, panel);
    m_productName->setObjectName(QStringLiteral("ProductName"));
    m_productName->setAlignment(Qt::AlignCenter);
    QFont bold = m_productName->font();
    bold.setBold(true);
    m_productName->setFont(bold);

    auto* tagLine = new QLabel(ExplTexts::aboutTagLine(), panel);
    tagLine->setObjectName(QStringLiteral("TagLine"));
    tagLine->setAlignment(Qt::AlignCenter);

    m_lbWeb = new LinkLabel(ExplTexts::aboutWebLink(), panel);
    m_lbWeb->setObjectName(QStringLiteral("LbWeb"));
    m_lbWeb->setToolTip(HelpTexts::webAddress());
    m_lbWeb->setAlignment(Qt::AlignCenter);
    connect(m_lbWeb, &LinkLabel::clicked, this, &TEXPL_AboutBox::LbWebClick);

    auto* header = new QHBoxLayout;
    header->addWidget(icon, 0, Qt::AlignTop);
    header->addWidget(m_productName, 1);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->addLayout(header);
    panelLayout->addWidget(tagLine);
    panelLayout->addWidget(m_lbWeb);

    m_help = new QPushButton(ExplTexts::aboutHelp(), this);
    m_help->setObjectName(QStringLiteral("HelpBtn"));
    // With autoDefault off, Help never becomes the default button when it takes focus, so Enter
    // still presses Close.
    m_help->setAutoDefault(false);
    connect(m_help, &QPushButton::clicked, this, &TEXPL_AboutBox::HelpClick);
    m_close = new QPushButton(ExplTexts::aboutClose(), this);
    m_close->setObjectName(QStringLiteral("CloseBtn"));
    m_close->setDefault(true);
    m_close->setAutoDefault(true);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_help);
    buttons->addWidget(m_close);
    buttons->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addLayout(buttons);
    // SetFixedSize makes the dialog take exactly its layout's size hint. Together with the
    // fixed-size window hint, this keeps the dialog from being resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_close->setFocus();
}

void TEXPL_AboutBox::execute(QWidget* owner, int autoCloseMs)
{
    // The box lives on the stack and is destroyed when execute returns. The timer uses the box as
    // its context object, so a timeout still pending after the user closes the box earlier is
    // dropped and never touches the freed dialog.
    TEXPL_AboutBox box(owner);
    // Counted on the platform's clock, whose seconds tests shorten.
    if (autoCloseMs > 0)
        QTimer::singleShot(Clock::realMs(autoCloseMs), &box, &QDialog::accept);
    box.exec();
}

void TEXPL_AboutBox::showEvent(QShowEvent* event)
{
    // The base handler runs first. The move then uses frameGeometry, which includes the title bar,
    // so the whole window is centred and not just its contents.
    QDialog::showEvent(event);
    // Centred on the screen, not on the owner.
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void TEXPL_AboutBox::LbWebClick()
{
    // When no browser answers, the user learns the address instead of nothing happening.
    if (!systemActions().openDocument(HelpTexts::webAddress()))
        dialogs().message(MessageKind::Warning, HelpTexts::linkFailed(HelpTexts::webAddress()));
}

void TEXPL_AboutBox::HelpClick()
{
    // Opens the help page registered under the about box's context, with this dialog as its owner.
    showHelpTopic(ExplTexts::AboutHelpContext, this);
}

} // namespace ksv
