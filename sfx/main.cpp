// The self-extractor: extracts the archive appended to this program.

#include "SfxExtractor.h"
#include "SfxLog.h"
#include "SfxTexts.h"

#include "Dialogs.h"
#include "ProgramStart.h"

#ifdef KSV_SFX_WINDOW
#include "SfxWindow.h"
#include "WindowSupport.h"
#endif

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    // When start returns a value, such as after showing usage, main ends with it at once.
    ksv::ProgramStart program(ksv::SfxTexts::usage(), {ksv::CommandOption::valued("dir")}, 0);
#ifdef KSV_SFX_WINDOW
    if (const auto done = program.start(argc, argv, ksv::windowSupport()))
        return *done;
#else
    if (const auto done = program.start(argc, argv))
        return *done;
#endif
    const bool console = program.console();
    qCDebug(ksv::lcSfx) << "started" << (console ? "in the terminal" : "with a window");
    const QString folderArgument = program.arguments().value(QStringLiteral("dir"));

    // The program's own file carries the settings and the archive.
    ksv::SfxExtractor extractor(QCoreApplication::applicationFilePath());
    if (!extractor.load()) {
        ksv::dialogs().message(ksv::MessageKind::Error, extractor.error(), {ksv::Button::Ok});
        return ksv::SfxExtractor::Failed;
    }
    QCoreApplication::setApplicationName(extractor.caption());
    const bool immediate = extractor.autoRun();
    // An automatic run skips the start message.
    if (!immediate && !extractor.confirmStart())
        return ksv::SfxExtractor::Declined;

    QString folder = extractor.proposedFolder();
    // --dir is ignored unless the archive allows changes.
    if (!folderArgument.isEmpty() && extractor.allowChanges())
        folder = folderArgument;
    QStringList names;
#ifdef KSV_SFX_WINDOW
    // The window appears only in a windowed build, outside console mode, auto-run and scripted
    // dialogs; otherwise every file is extracted into the folder.
    if (!console && !immediate && !ksv::dialogsAreScripted()) {
        ksv::SfxWindow window(extractor);
        if (window.exec() != QDialog::Accepted)
            return ksv::SfxExtractor::Declined;
        folder = window.folder();
        names = window.chosenNames();
        // An empty choice must stop here, because extract treats an empty list as all files.
        if (names.isEmpty())
            return ksv::SfxExtractor::Declined;
    }
#else
    Q_UNUSED(console);
#endif
    return extractor.extract(folder, names);
}
