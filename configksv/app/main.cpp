// configksv: the editor of the numbered queries of the settings file. Started with a number it
// opens that query; with "TOUS" or nothing it shows the list.
#include "TFormConfigKsv.h"

#include "HintTimingStyle.h"
#include "QtDialogs.h"
#include "Settings.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("configksv"));
    QApplication::setApplicationDisplayName(QStringLiteral("CONFIGKSV"));
    QApplication::setStyle(new ksv::HintTimingStyle);
    ksv::installDefaultDialogsForGui();

    ksv::TFormConfigKsv form(ksv::Settings::settingsFilePath(), QCoreApplication::arguments().value(1));
    form.show();
    form.activateWindow();
    return QApplication::exec();
}
