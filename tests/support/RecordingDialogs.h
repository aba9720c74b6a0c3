#pragma once

// A dialogs service for tests that answers from queues and records every question.

#include "Dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace ksv::test {

class RecordingDialogs : public Dialogs
{
public:
    struct Question
    {
        MessageKind kind;
        QString text;
        Buttons buttons;
        QString caption;
    };
    QList<Question> asked;
    QList<Button> answers;               // message boxes, in order; then the safe answer
    QList<std::optional<QString>> paths; // file dialogs, in order; then cancelled
    QStringList pathFolders;             // the folder each file dialog started in
    QStringList pathFilters;
    // Runs before a message box is answered (a test swaps the disk there, or clicks Cancel).
    std::function<void(const Question&)> beforeAnswer;

    // The texts of the message boxes asked so far.
    QStringList texts() const;

protected:
    Button askMessage(MessageKind kind, const QString& text, const Buttons& buttons,
                      const QString& caption) override;
    std::optional<QString> askText(TextKind kind, const QString& caption, const QString& prompt,
                                   const QString& initial) override;
    std::optional<QString> askPath(PathKind kind, const QString& caption, const QString& folder,
                                   const QString& filter) override;
};

} // namespace ksv::test
