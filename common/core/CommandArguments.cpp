/*
 * Parses arguments left to right against a list of options looked up by exact name. Flags go into
 * a set. Each value is appended, so a repeated option keeps all of its values in order, and
 * value() returns the last one.
 */
#include "CommandArguments.h"

namespace ksv {

namespace {

bool isHelp(const QString& argument)
{
    return argument == QLatin1String("--help") || argument == QLatin1String("-h");
}

} // namespace

QString CommandArguments::value(const QString& name) const
{
    const QStringList given = m_values.value(name);
    return given.isEmpty() ? QString() : given.last();
}

std::optional<CommandArguments> parseCommandArguments(const QStringList& args,
                                                      const QList<CommandOption>& options, QString* error)
{
    const auto find = [&options](const QString& name) -> const CommandOption* {
        for (const CommandOption& option : options) {
            if (option.name == name)
                return &option;
        }
        return nullptr;
    };
    CommandArguments parsed;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& argument = args.at(i);
        // Everything after "--" is an operand, including "--help".
        if (argument == QLatin1String("--")) {
            parsed.positional += args.mid(i + 1);
            break;
        }
        // Help is checked first because "-h" does not start with "--" and would otherwise become
        // an operand.
        if (isHelp(argument)) {
            parsed.helpAsked = true;
            continue;
        }
        if (!argument.startsWith(QLatin1String("--"))) {
            parsed.positional.append(argument);
            continue;
        }
        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        // Example: for "--level=6", equals is 7, so mid(2, 5) gives "level".
        const QString name = argument.mid(2, equals < 0 ? -1 : equals - 2);
        const CommandOption* option = find(name);
        // A flag written with a value, such as "--verbose=1", is refused as unknown.
        if (!option || (!option->takesValue && equals >= 0)) {
            *error = QStringLiteral("unknown option ") + argument;
            return std::nullopt;
        }
        if (!option->takesValue) {
            parsed.setFlag(name);
            continue;
        }
        if (equals >= 0) {
            parsed.addValue(name, argument.mid(equals + 1));
        } else if (i + 1 < args.size()) {
            // The next argument is taken as the value even if it starts with "--".
            parsed.addValue(name, args.at(++i));
        } else {
            *error = QStringLiteral("option --") + name + QStringLiteral(" needs a value");
            return std::nullopt;
        }
    }
    return parsed;
}

} // namespace ksv
