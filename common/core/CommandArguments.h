#pragma once

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The one parser of command-line options of the suite's programs: ksvtool, the self-extractor
// and the restore program read their arguments through it.
namespace ksv {

// One option of a command: "--name" alone (a flag), or "--name VALUE" / "--name=VALUE".
struct CommandOption
{
    QString name; // without the leading "--"
    bool takesValue = false;

    static CommandOption flag(const char* name) { return {QString::fromLatin1(name), false}; }
    static CommandOption valued(const char* name) { return {QString::fromLatin1(name), true}; }
};

// What the parser made of a command's arguments.
class CommandArguments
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

// Parses a command's arguments: "--" ends the options, "--help" and "-h" ask for help, any
// other argument is an operand. An unknown option, a flag given a value and a value option
// without one are refused with *error set.
std::optional<CommandArguments> parseCommandArguments(const QStringList& args,
                                                      const QList<CommandOption>& options, QString* error);

} // namespace ksv
