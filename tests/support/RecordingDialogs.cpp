/*
 * Records every message box question and answers from queued replies; text prompts always get no
 * answer.
 */
#include "support/RecordingDialogs.h"

namespace ksv::test {

QStringList RecordingDialogs::texts() const
{
    QStringList t;
    for (const Question& q : asked)
        t << q.text;
    return t;
}

Button RecordingDialogs::askMessage(MessageKind kind, const QString& text, const Buttons& buttons,
                                    const QString& caption)
{
    // The question is recorded before beforeAnswer runs, so the callback sees it as asked.last().
    asked.append({kind, text, buttons, caption});
    if (beforeAnswer)
        beforeAnswer(asked.last());
    // Answers are used first in, first out; once the queue is empty, safeAnswer chooses from the
    // buttons.
    return answers.isEmpty() ? safeAnswer(buttons) : answers.takeFirst();
}

std::optional<QString> RecordingDialogs::askText(TextKind, const QString&, const QString&, const QString&)
{
    return {};
}

std::optional<QString> RecordingDialogs::askPath(PathKind, const QString&, const QString& folder,
                                                 const QString& filter)
{
    // Folder and filter are recorded even when the dialog is cancelled.
    pathFolders << folder;
    pathFilters << filter;
    return paths.isEmpty() ? std::nullopt : paths.takeFirst();
}

} // namespace ksv::test
