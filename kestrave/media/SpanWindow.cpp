/*
 * Opens the cutting window TFormCut modally and returns its destination combo's text. Fields are
 * filled only for a run started with arguments; an automatic run starts the cut once exec's loop
 * runs. spanWindowCallback wraps this with the context by value and the parent in a QPointer.
 */
#include "SpanWindow.h"

#include "Dialogs.h"
#include "TFormCut.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace ksv {

QString showSpanWindow(const RunnerContext& context, const QString& sourceDos, const QString& destinationDos,
                       QWidget* parent, SpanWindowDriver driver)
{
    TFormCut window(context, parent);
    if (context.startedWithArguments) {
        if (!sourceDos.isEmpty())
            window.EdSourceFile->setText(sourceDos);
        window.ComboDestCut->setEditText(destinationDos);
    }
    const bool automatic = driver == SpanWindowDriver::Automatic ||
                           (driver == SpanWindowDriver::ByEnvironment && dialogsAreScripted());
    if (automatic) {
        // Fires inside exec's loop, so the cut runs with the window open; tied to &window, it is
        // dropped if the window goes first, and a window still open is cancelled so exec returns.
        QTimer::singleShot(0, &window, [&window] {
            window.Decouper();
            if (window.isVisible())
                window.CancelClick();
        });
    }
    window.exec();
    // Returned however the window closed; MediumCopy::SpanFile keeps its destination when this is
    // blank.
    return window.ComboDestCut->currentText();
}

std::function<QString(const QString&, const QString&)> spanWindowCallback(const RunnerContext& context,
                                                                          QWidget* parent)
{
    // A parent deleted before the callback runs leaves the window without a parent.
    QPointer<QWidget> owner(parent);
    return [context, owner](const QString& sourceDos, const QString& destinationDos) {
        return showSpanWindow(context, sourceDos, destinationDos, owner.data());
    };
}

} // namespace ksv
