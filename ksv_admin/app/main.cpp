// ksv_admin: the administrator's limits on Kestrave ([admini] of the settings file). When an
// administrator password is set, only whoever types it gets the window.
#include "TFormAdmin.h"

#include "IniFile.h"
#include "QtDialogs.h"
#include "Settings.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ksv_admin"));
    QApplication::setApplicationDisplayName(QStringLiteral("KSV_ADMIN"));
    ksv::installDefaultDialogsForGui();

    const QString settings = ksv::Settings::settingsFilePath();
    switch (ksv::TFormAdmin::askPassword(ksv::AdminFlags::load(ksv::IniFile(settings)))) {
    case ksv::TFormAdmin::Entry::Cancelled:
        return 0;
    case ksv::TFormAdmin::Entry::Refused:
        return 1;
    case ksv::TFormAdmin::Entry::Allowed:
        break;
    }
    ksv::TFormAdmin form(settings);
    form.show();
    // After the password question the window takes the keyboard, so its mnemonics work at once.
    form.activateWindow();
    return QApplication::exec();
}
