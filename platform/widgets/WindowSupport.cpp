/*
 * Fills a WindowSupport with a factory that builds a QApplication from the command line and a hook
 * that installs the Qt dialogs.
 */
#include "WindowSupport.h"

#include "QtDialogs.h"

#include <QApplication>

namespace ksv {

WindowSupport windowSupport()
{
    WindowSupport support;
    support.createApplication = [](int& argc, char** argv) -> std::unique_ptr<QCoreApplication> {
        return std::make_unique<QApplication>(argc, argv);
    };
    support.installDialogs = [] { installDefaultDialogsForGui(); };
    return support;
}

} // namespace ksv
