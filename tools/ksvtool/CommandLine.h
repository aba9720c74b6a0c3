#pragma once

#include "CommandArguments.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QTextStream;

// The command table of ksvtool over the suite's option parser (CommandArguments). Every command
// family ("zip", "container", ...) is a table of sub-commands, each with its options, the number
// of operands it takes and its paragraph of help; main() holds the table of families. Adding a
// command is one entry in a family's table, adding a family one line in main().
namespace ksv::tool {

// Process exit codes of every command.
enum ExitCode : int
{
    Success = 0,
    Failed = 1,
    BadUsage = 2
};

using Option = CommandOption;
using Arguments = CommandArguments;

class CommandFamily;

struct SubCommand
{
    QString name;
    QList<Option> options;
    int minOperands = 0;
    int maxOperands = -1;  // -1: no upper bound
    QString operandsError; // the usage error when the count of operands is wrong
    QString help;          // its paragraph in the family's help, ending with a new line
    std::function<int(const Arguments&, const CommandFamily&)> run;
};

class CommandFamily
{
public:
    CommandFamily(QString name, QList<SubCommand> subCommands);

    const QString& name() const { return m_name; }
    // The paragraphs of the sub-commands, in table order.
    QString help() const;
    // "ksvtool NAME: why" and the family's help on standard error; returns BadUsage.
    int usageError(const QString& why) const;
    // "ksvtool NAME: why" on standard error; returns Failed.
    int failure(const QString& why) const;
    // Runs "ksvtool NAME args...": the sub-command named by the first argument.
    int run(const QStringList& args) const;

private:
    QString m_name;
    QList<SubCommand> m_subCommands;
};

// The whole tool: the family named by the first argument, or the usage.
int runTool(const QList<const CommandFamily*>& families, const QStringList& args);

// The streams every command writes to.
QTextStream& standardOutput();
QTextStream& standardError();

} // namespace ksv::tool
