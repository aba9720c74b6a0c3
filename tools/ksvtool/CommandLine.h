#pragma once

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QTextStream;

// The one option parser of ksvtool. Every command family ("zip", "container", ...) is a table of
// sub-commands, each with its options, the number of operands it takes and its paragraph of
// help; main() holds the table of families. Adding a command is one entry in a family's table,
// adding a family one line in main().
namespace ksv::tool {

// Process exit codes of every command.
enum ExitCode : int
{
    Success = 0,
    Failed = 1,
    BadUsage = 2
};

// One option of a sub-command: "--name" alone (a flag), or "--name VALUE" / "--name=VALUE".
struct Option
{
    QString name; // without the leading "--"
    bool takesValue = false;

    static Option flag(const char* name) { return {QString::fromLatin1(name), false}; }
    static Option valued(const char* name) { return {QString::fromLatin1(name), true}; }
};

// What the parser made of a sub-command's arguments.
class Arguments
{
public:
    QStringList positional;
    bool helpAsked = false;

    bool flag(const QString& name) const { return m_flags.contains(name); }
    // A value option given at least once.
    bool has(const QString& name) const { return m_values.contains(name); }
    // The last value given to an option ("" when it was not given).
    QString value(const QString& name) const;
    // Every value given to a repeatable option, in order.
    QStringList values(const QString& name) const { return m_values.value(name); }

    void setFlag(const QString& name) { m_flags.insert(name); }
    void addValue(const QString& name, const QString& value) { m_values[name].append(value); }

private:
    QSet<QString> m_flags;
    QMap<QString, QStringList> m_values;
};

// Parses a sub-command's arguments: "--" ends the options, "--help" and "-h" ask for help, any
// other argument is an operand. An unknown option, a flag given a value and a value option
// without one are refused with *error set.
std::optional<Arguments> parseArguments(const QStringList& args, const QList<Option>& options,
                                        QString* error);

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
