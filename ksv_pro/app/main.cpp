#include "DesktopRegistration.h"
#include "Dialogs.h"
#include "Drives.h"
#include "HintTimingStyle.h"
#include "ProgramFolder.h"
#include "QtDialogs.h"
#include "Settings.h"
#include "TKsvProForm1.h"
#include "WriteFailures.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ksv_pro"));
    QApplication::setApplicationDisplayName(QStringLiteral("KSV_PRO"));
    QApplication::setStyle(new ksv::HintTimingStyle);
    ksv::installDefaultDialogsForGui();
    // A settings file that cannot be saved is said where the user sees it.
    ksv::WriteFailures::setReporter([](const QString& path, const QString& reason) {
        const QString shown = ksv::DosPath::fromNative(path).value_or(path);
        ksv::dialogs().message(ksv::MessageKind::Error, ksv::WriteFailures::message(shown, reason),
                               {ksv::Button::Ok});
    });
    // Unit start-up: the package's settings file is the suite's.
    ksv::Settings::setIniFileName(ksv::Settings::settingsFilePath());

    const QStringList arguments = QCoreApplication::arguments();
    ksv::TKsvProForm1 form(arguments.value(1));
    if (form.endRequested())
        return 1;

    // Query files open with the runner and are edited here.
    QString runner = ksv::ProgramFolder::companionProgram(QStringLiteral("kestrave.exe"));
    if (runner.isEmpty())
        runner = QCoreApplication::applicationDirPath() + QStringLiteral("/kestrave");
    ksv::DesktopRegistration::registerQueryFiles({runner, QCoreApplication::applicationFilePath()});

    form.show();
    return QApplication::exec();
}
