/*
 * Dispatches the ksvtool command line in two levels: runTool matches the first argument to a
 * family by name, and CommandFamily::run matches the next one to a sub-command, parses its
 * options, checks the number of operands and calls its run function. --help or -h at either level
 * prints usage to standard output and returns Success; every usage error goes to standard error
 * with help text and returns BadUsage. All output goes through two function-local static streams
 * shared by every command, which are flushed after each sub-command.
 */
#include "CommandLine.h"

#include <QTextStream>

#include <cstdio>

namespace ksv::tool {

namespace {

QString toolUsage(const QList<const CommandFamily*>& families)
{
    // Printed to standard output for --help or -h, and to standard error when no command or an
    // unknown one is given.
    QString text = QStringLiteral(
        "Usage: ksvtool COMMAND ...\n"
        "Command-line front end to Kestrave's engines. Paths may be given in DOS form (C:\\Data\\*.*)\n"
        "or as native paths (converted through the drive table).\n"
        "Exit code: 0 success, 1 the operation failed, 2 bad usage.\n");
    for (const CommandFamily* family : families)
        text += QLatin1Char('\n') + family->help();
    return text;
}

// "a, b or c"
QString listed(const QStringList& names)
{
    if (names.size() <= 1)
        return names.value(0);
    // E.g. {a, b, c} gives "a, b or c"; one name gives that name, and an empty list gives an empty
    // string through value(0).
    return names.mid(0, names.size() - 1).join(QLatin1String(", ")) + QLatin1String(" or ") + names.last();
}

bool isHelp(const QString& argument)
{
    return argument == QLatin1String("--help") || argument == QLatin1String("-h");
}

} // namespace

QTextStream& standardOutput()
{
    // Created on first use and shared by every command, so all output passes through this one
    // buffered stream.
    static QTextStream stream(stdout);
    return stream;
}

QTextStream& standardError()
{
    static QTextStream stream(stderr);
    return stream;
}

CommandFamily::CommandFamily(QString name, QList<SubCommand> subCommands)
    : m_name(std::move(name)), m_subCommands(std::move(subCommands))
{
}

QString CommandFamily::help() const
{
    QString text;
    for (const SubCommand& command : m_subCommands)
        text += command.help;
    return text;
}

int CommandFamily::usageError(const QString& why) const
{
    standardError() << "ksvtool " << m_name << ": " << why << '\n' << help() << Qt::flush;
    return BadUsage;
}

int CommandFamily::failure(const QString& why) const
{
    standardError() << "ksvtool " << m_name << ": " << why << '\n' << Qt::flush;
    return Failed;
}

int CommandFamily::run(const QStringList& args) const
{
    QStringList names;
    for (const SubCommand& command : m_subCommands)
        names.append(command.name);
    if (args.isEmpty())
        return usageError(QStringLiteral("missing sub-command (") + listed(names) + QLatin1Char(')'));
    if (isHelp(args.first())) {
        standardOutput() << help() << Qt::flush;
        return Success;
    }
    for (const SubCommand& command : m_subCommands) {
        if (command.name != args.first())
            continue;
        QString error;
        const std::optional<Arguments> parsed = parseCommandArguments(args.mid(1), command.options, &error);
        if (!parsed)
            return usageError(error);
        // Help asked inside a sub-command's options prints the paragraphs of the whole family.
        if (parsed->helpAsked) {
            standardOutput() << help() << Qt::flush;
            return Success;
        }
        const qsizetype operands = parsed->positional.size();
        // E.g. with minOperands 1 and maxOperands 2, three operands give the command's
        // operandsError; a maxOperands of -1 skips the upper check.
        if (operands < command.minOperands || (command.maxOperands >= 0 && operands > command.maxOperands))
            return usageError(command.operandsError);
        // The family is passed so that the sub-command can report through usageError() or
        // failure().
        const int code = command.run(*parsed, *this);
        // Both streams are flushed so that buffered output is written before the exit code is
        // returned.
        standardOutput().flush();
        standardError().flush();
        return code;
    }
    return usageError(QStringLiteral("unknown sub-command '") + args.first() + QLatin1Char('\''));
}

int runTool(const QList<const CommandFamily*>& families, const QStringList& args)
{
    if (args.isEmpty()) {
        standardError() << toolUsage(families) << Qt::flush;
        return BadUsage;
    }
    if (isHelp(args.first())) {
        standardOutput() << toolUsage(families) << Qt::flush;
        return Success;
    }
    for (const CommandFamily* family : families) {
        if (family->name() == args.first())
            return family->run(args.mid(1));
    }
    standardError() << "ksvtool: unknown command '" << args.first() << "'\n"
                    << toolUsage(families) << Qt::flush;
    return BadUsage;
}

} // namespace ksv::tool
