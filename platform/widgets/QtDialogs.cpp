/*
 * Implements the Dialogs service with Qt widgets: messages go through MessageDialog, text and
 * passwords through QInputDialog, and paths through Qt's own file dialog. Each dialog is parented
 * to the active window and is titled with the application display name when no caption is given. A
 * file dialog converts a Windows-style filter, chooses its start folder from the DOS path given or
 * from driveServices, lists the drives that hold a medium in its side bar, and resizes its columns
 * whenever a folder is loaded or entered. installDefaultDialogsForGui installs this service and a
 * probe for the Ctrl key.
 */
#include "QtDialogs.h"

#include "Drives.h"
#include "MessageDialog.h"
#include "SystemActions.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QTreeView>
#include <QUrl>

namespace ksv {

namespace {

QString captionOr(const QString& caption)
{
    return caption.isEmpty() ? QApplication::applicationDisplayName() : caption;
}

QWidget* parentWindow()
{
    // activeWindow may be null; the dialog then opens as a top-level window with no parent.
    return QApplication::activeWindow();
}

} // namespace

// Example: "Text (*.txt)|*.txt|All|*.*" splits into four parts, giving "Text (*.txt);;All (*.*)".
// A trailing description with no pattern part after it is dropped, because of the i + 1 check.
QString QtDialogs::qtFilter(const QString& windowsFilter)
{
    if (!windowsFilter.contains(QLatin1Char('|')))
        return windowsFilter;
    const QStringList parts = windowsFilter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns =
            parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' '));
        QString description = parts.at(i).trimmed();
        // A description that already shows its patterns keeps them once.
        const qsizetype bracket = description.indexOf(QLatin1Char('('));
        // Only a bracket after the first character cuts the description, so a description starting
        // with "(" is kept whole.
        if (bracket > 0)
            description = description.left(bracket).trimmed();
        filters << description + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

QString QtDialogs::displayText(const QString& text)
{
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

Button QtDialogs::askMessage(MessageKind kind, const QString& text, const Buttons& buttons,
                             const QString& caption)
{
    MessageDialog box(kind, captionOr(caption), text, buttons, parentWindow());
    // The dialog is modal; its answer is either the button clicked or the safe answer.
    box.exec();
    return box.answer();
}

std::optional<QString> QtDialogs::askText(TextKind kind, const QString& caption, const QString& prompt,
                                          const QString& initial)
{
    // Cancel gives nullopt, while an accepted empty entry gives an empty string, so callers can
    // tell the two apart.
    bool accepted = false;
    const QString value = QInputDialog::getText(
        parentWindow(), captionOr(caption), displayText(prompt),
        kind == TextKind::Password ? QLineEdit::Password : QLineEdit::Normal, initial, &accepted);
    if (!accepted)
        return std::nullopt;
    return value;
}

QString QtDialogs::startFolder(const QString& folder)
{
    if (!folder.isEmpty()) {
        QString native = DosPath::toNative(folder);
        // A file's folder, or the nearest folder that exists on the drive.
        while (!native.isEmpty() && !QFileInfo(native).isDir()) {
            const QString parent = QFileInfo(native).path();
            if (parent == native)
                break;
            native = parent;
        }
        // The folder found is used only if DosPath::fromNative maps it back to a DOS path.
        if (!native.isEmpty() && QFileInfo(native).isDir() && DosPath::fromNative(native).has_value())
            return native;
    }
    // Never the shell's current folder: drive C, else the first drive that holds a medium.
    const QList<DriveInfo> drives = driveServices().drives();
    // Drive C is taken only when it holds a medium; otherwise the first drive that holds one is
    // used.
    for (const DriveInfo& d : drives) {
        if (d.letter == QLatin1Char('C') && driveServices().mediumPresent(d.letter))
            return d.root;
    }
    for (const DriveInfo& d : drives) {
        if (driveServices().mediumPresent(d.letter))
            return d.root;
    }
    // Empty only when no drive holds a medium.
    return QString();
}

QList<QUrl> QtDialogs::driveUrls()
{
    QList<QUrl> urls;
    for (const DriveInfo& d : driveServices().drives()) {
        if (driveServices().mediumPresent(d.letter))
            urls << QUrl::fromLocalFile(d.root);
    }
    return urls;
}

std::optional<QString> QtDialogs::askPath(PathKind kind, const QString& caption, const QString& folder,
                                          const QString& filter)
{
    QFileDialog dialog(parentWindow(), captionOr(caption), startFolder(folder), qtFilter(filter));
    dialog.setObjectName(QStringLiteral("FileDialog"));
    // The dialog of our own: the drives sit in its side bar and its columns can be sized.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    switch (kind) {
    case PathKind::OpenFile:
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        break;
    case PathKind::SaveFile:
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        break;
    case PathKind::Folder:
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    dialog.setViewMode(QFileDialog::Detail);
    const QList<QUrl> drives = driveUrls();
    // An empty drive list leaves the dialog's default side bar in place.
    if (!drives.isEmpty())
        dialog.setSidebarUrls(drives);
    // Wide enough for names, sizes, types and dates side by side; the name column follows the
    // longest name of each folder shown.
    const QFontMetrics metrics(dialog.font());
    // Example: an average character width of 7 and a line height of 16 ask for at least 770 by 448
    // pixels.
    dialog.resize(qMax(dialog.sizeHint().width(), metrics.averageCharWidth() * 110),
                  qMax(dialog.sizeHint().height(), metrics.height() * 28));
    // When no child named "treeView" is found, the columns keep their default widths.
    if (auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        auto fit = [view] {
            for (int column = 0; column < view->header()->count(); ++column)
                view->resizeColumnToContents(column);
        };
        // The model loads a folder in the background, so the columns are fitted again once
        // directoryLoaded reports the folder's names; directoryEntered covers moving to another
        // folder.
        if (auto* model = dialog.findChild<QFileSystemModel*>())
            QObject::connect(model, &QFileSystemModel::directoryLoaded, view, fit);
        QObject::connect(&dialog, &QFileDialog::directoryEntered, view, fit);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString chosen = dialog.selectedFiles().constFirst();
    // A selection that is empty is treated the same as a cancel.
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}

void installDefaultDialogsForGui()
{
    // The probe asks the system for the keyboard state each time it is called, rather than relying
    // on the last input event.
    setCtrlHeldProbe([] { return QApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier); });
    // The Qt dialogs are installed only when dialogsAreScripted() returns false.
    if (!dialogsAreScripted())
        installDialogs(new QtDialogs);
}

} // namespace ksv
