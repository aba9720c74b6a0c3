/*
 * Implements the shared part of the dialogs service. Each public question is first carried to the
 * interface thread and then handed to the implementation's ask method. Its answer is checked,
 * recorded in the transcript and logged. Path answers are normalised to DOS form, and a path
 * outside every drive becomes a cancel followed by an error message. The process-wide service
 * lives in one static slot, built lazily as scripted dialogs unless a program installs its own. A
 * single table maps buttons to names in both directions.
 */
#include "Dialogs.h"
#include "PlatformLogging.h"

#include "Drives.h"
#include "InterfaceThread.h"
#include "PlatformEnvironment.h"
#include "ScriptedDialogs.h"
#include "Transcript.h"

#include <memory>

namespace ksv {

namespace {

struct ButtonNameEntry
{
    Button button;
    const char* name;
};

// Every button except None has an entry, so buttonName gives "None" for None or any unlisted
// value, and buttonFromName never returns None.
constexpr ButtonNameEntry kButtonNames[] = {
    {Button::Ok, "OK"},       {Button::Cancel, "Cancel"}, {Button::Abort, "Abort"},
    {Button::Retry, "Retry"}, {Button::Ignore, "Ignore"}, {Button::Yes, "Yes"},
    {Button::No, "No"},
};

// A function-local static, so the slot is built on first use and shared by every caller in the
// process.
std::unique_ptr<Dialogs>& installedService()
{
    static std::unique_ptr<Dialogs> service;
    return service;
}

const Buttons& okCancel()
{
    static const Buttons buttons{Button::Ok, Button::Cancel};
    return buttons;
}

QString textAnswer(const std::optional<QString>& value, bool masked)
{
    // A cancelled text question is written "cancel". An answer is written as "text:" plus the
    // text, or one star per character when masked: "abc" becomes "text:***".
    if (!value)
        return QStringLiteral("cancel");
    return QStringLiteral("text:") + (masked ? QString(value->size(), QLatin1Char('*')) : *value);
}

} // namespace

QString buttonName(Button b)
{
    for (const auto& entry : kButtonNames) {
        if (entry.button == b)
            return QLatin1String(entry.name);
    }
    return QStringLiteral("None");
}

std::optional<Button> buttonFromName(const QString& name)
{
    const QString trimmed = name.trimmed();
    for (const auto& entry : kButtonNames) {
        if (trimmed.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0)
            return entry.button;
    }
    return std::nullopt;
}

QString messageKindName(MessageKind k)
{
    switch (k) {
    case MessageKind::Information:
        return QStringLiteral("information");
    case MessageKind::Warning:
        return QStringLiteral("warning");
    case MessageKind::Error:
        return QStringLiteral("error");
    case MessageKind::Confirmation:
        return QStringLiteral("confirmation");
    case MessageKind::Plain:
        return QStringLiteral("plain");
    }
    // Reached only for a value that matches none of the listed kinds.
    return QStringLiteral("plain");
}

Dialogs::~Dialogs() = default;

Button Dialogs::safeAnswer(const Buttons& buttons)
{
    if (buttons.isEmpty())
        return Button::Ok;
    // Yes+No+Cancel gives Cancel, Yes+No gives No, and Abort+Retry+Ignore has none of the three,
    // so it gives Abort.
    for (const Button preferred : {Button::Cancel, Button::No, Button::Ok}) {
        if (buttons.contains(preferred))
            return preferred;
    }
    return buttons.first();
}

QString Dialogs::buttonsText(const Buttons& buttons)
{
    QStringList names;
    for (const Button b : buttons)
        names << buttonName(b);
    return names.join(QLatin1Char('+'));
}

Button Dialogs::message(MessageKind kind, const QString& text, const Buttons& buttons, const QString& caption)
{
    if (!InterfaceThread::isCurrent()) {
        qCDebug(lcDialogs) << "question from a worker, carried to the interface thread";
        // The worker waits for the answer, so the references captured by the lambda stay valid. On
        // the interface thread the re-entered call passes the check and asks normally.
        return InterfaceThread::call([&] { return message(kind, text, buttons, caption); });
    }
    // An empty list is asked as OK alone, so every implementation gets at least one button, and
    // safeAnswer always has one to fall back on.
    const Buttons offered = buttons.isEmpty() ? Buttons{Button::Ok} : buttons;
    Button answer = askMessage(kind, text, offered, caption);
    // An implementation may only answer with an offered button (a closed window, for one,
    // is the safe answer).
    if (!offered.contains(answer))
        answer = safeAnswer(offered);
    Transcript::recordQuestion(messageKindName(kind), buttonsText(offered), text, buttonName(answer));
    qCDebug(lcDialogs) << messageKindName(kind) << buttonsText(offered) << text << "->" << buttonName(answer);
    return answer;
}

std::optional<QString> Dialogs::input(const QString& caption, const QString& prompt, const QString& initial)
{
    if (!InterfaceThread::isCurrent())
        return InterfaceThread::call([&] { return input(caption, prompt, initial); });
    const auto answer = askText(TextKind::Input, caption, prompt, initial);
    Transcript::recordQuestion(QStringLiteral("input"), buttonsText(okCancel()), prompt,
                               textAnswer(answer, false));
    return answer;
}

std::optional<QString> Dialogs::password(const QString& caption, const QString& prompt)
{
    if (!InterfaceThread::isCurrent())
        return InterfaceThread::call([&] { return password(caption, prompt); });
    const auto answer = askText(TextKind::Password, caption, prompt, {});
    // The transcript never holds a typed password; its length is enough to check a run.
    Transcript::recordQuestion(QStringLiteral("password"), buttonsText(okCancel()), prompt,
                               textAnswer(answer, true));
    return answer;
}

std::optional<QString> Dialogs::openFile(const QString& caption, const QString& folder, const QString& filter)
{
    return askAndRecordPath(PathKind::OpenFile, caption, folder, filter);
}

std::optional<QString> Dialogs::saveFile(const QString& caption, const QString& folder, const QString& filter)
{
    return askAndRecordPath(PathKind::SaveFile, caption, folder, filter);
}

std::optional<QString> Dialogs::chooseFolder(const QString& caption, const QString& folder)
{
    return askAndRecordPath(PathKind::Folder, caption, folder, {});
}

std::optional<QString> Dialogs::askAndRecordPath(PathKind kind, const QString& caption, const QString& folder,
                                                 const QString& filter)
{
    if (!InterfaceThread::isCurrent())
        return InterfaceThread::call([&] { return askAndRecordPath(kind, caption, folder, filter); });
    // The starting folder is turned into DOS form. A native folder outside every drive starts the
    // dialog with no folder at all.
    const QString startFolder = DosPath::normalise(folder).value_or(QString());
    std::optional<QString> answer = askPath(kind, caption, startFolder, filter);
    QString refusal;
    if (answer) {
        // A drive-letter answer is only given upper case and backslashes. A native answer is
        // mapped through the drive table, and fails when no drive contains it.
        if (auto dos = DosPath::normalise(*answer)) {
            answer = *dos;
        } else {
            refusal = DosPath::outsideDrivesMessage(*answer);
            answer.reset();
        }
    }
    const QString kindName = kind == PathKind::OpenFile   ? QStringLiteral("open")
                             : kind == PathKind::SaveFile ? QStringLiteral("save")
                                                          : QStringLiteral("folder");
    Transcript::recordQuestion(kindName, buttonsText(okCancel()), caption,
                               answer ? QStringLiteral("path:") + *answer : QStringLiteral("cancel"));
    qCDebug(lcDialogs) << kindName << caption << "from" << startFolder << "->"
                       << (answer ? *answer : QStringLiteral("cancel"));
    // The error is asked after the path question is recorded, so the transcript lists the path
    // question first and the refusal second.
    if (!refusal.isEmpty())
        message(MessageKind::Error, refusal);
    return answer;
}

Dialogs& dialogs()
{
    auto& service = installedService();
    // Until installDialogs runs, the first call builds scripted dialogs. A later install deletes
    // the service that earlier references point to.
    if (!service)
        service = std::make_unique<ScriptedDialogs>();
    return *service;
}

void installDialogs(Dialogs* service)
{
    // Passing nullptr empties the slot, so the next dialogs() call builds scripted dialogs again.
    installedService().reset(service);
}

bool dialogsAreScripted()
{
    const auto& env = PlatformEnvironment::current();
    return env.unattended || !env.scriptFile.isEmpty();
}

} // namespace ksv
