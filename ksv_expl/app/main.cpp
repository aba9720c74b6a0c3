#include "ArchiveManagerEntry.h"
#include "Dialogs.h"
#include "Drives.h"
#include "ExplStart.h"
#include "ExplTexts.h"
#include "HintTimingStyle.h"
#include "IniFile.h"
#include "QtDialogs.h"
#include "Settings.h"
#include "ShellAssociations.h"
#include "TEXPL_AboutBox.h"
#include "TSaveForm1.h"
#include "WriteFailures.h"

#include <QApplication>

// Exit codes: 0 when the start did its work (a backup run included, whatever its outcome: the
// window and the log tell it), 1 when it could not (a refused or missing folder, a failed
// registration or removal, no archive manager).
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ksv_expl"));
    QApplication::setApplicationDisplayName(ksv::ExplTexts::applicationTitle());
    QApplication::setStyle(new ksv::HintTimingStyle);
    ksv::installDefaultDialogsForGui();

    const QStringList arguments = QCoreApplication::arguments().mid(1);
    switch (ksv::explStartFor(arguments)) {
    case ksv::ExplStart::RegisterVerbs: {
        const bool registered =
            ksv::ShellAssociations::registerVerbs(QCoreApplication::applicationFilePath());
        // Nobody may be there to close the box: it closes by itself after the auto-close delay.
        int autoCloseMs = 0;
        if (ksv::dialogsAreScripted()) {
            const ksv::IniFile settings(ksv::Settings::explorerSettingsFilePath());
            autoCloseMs = qMax(1, ksv::GeneralSettings::load(settings).timeoutsec) * 1000;
        }
        ksv::TEXPL_AboutBox::execute(nullptr, autoCloseMs);
        return registered ? 0 : 1;
    }
    case ksv::ExplStart::RemoveAssociations:
        return ksv::ShellAssociations::removeAssociations() ? 0 : 1;
    case ksv::ExplStart::ArchiveManager:
        return ksv::runArchiveManager(arguments.first());
    case ksv::ExplStart::QuickBackup:
        break;
    }

    // A settings file or log that cannot be saved is said where the user sees it.
    ksv::WriteFailures::setReporter([](const QString& path, const QString& reason) {
        const QString shown = ksv::DosPath::fromNative(path).value_or(path);
        ksv::dialogs().message(ksv::MessageKind::Error, ksv::WriteFailures::message(shown, reason),
                               {ksv::Button::Ok});
    });
    ksv::TSaveForm1 form(arguments.first());
    if (!form.start())
        return 1;
    return QApplication::exec();
}
