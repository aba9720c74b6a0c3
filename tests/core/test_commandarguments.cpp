// The suite's option parser: what an argument list becomes, and what it refuses.

#include "CommandArguments.h"

#include <QTest>

using namespace ksv;
using namespace Qt::StringLiterals;

class TestCommandArguments : public QObject
{
    Q_OBJECT

private:
    // One flag and two valued options, shared by both test functions; "--help" and "-h" are not in
    // the list but are still recognised.
    static QList<CommandOption> options()
    {
        return {CommandOption::flag("recurse"), CommandOption::valued("level"),
                CommandOption::valued("exclude")};
    }

private slots:
    void parses_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("operands");
        QTest::addColumn<bool>("recurse");
        QTest::addColumn<QStringList>("excluded");
        QTest::addColumn<QString>("level");
        QTest::addColumn<bool>("help");

        QTest::newRow("operands around options")
            << QStringList{u"a.zip"_s, u"--recurse"_s, u"*.*"_s} << QStringList{u"a.zip"_s, u"*.*"_s} << true
            << QStringList{} << QString() << false;
        QTest::newRow("value after the option, and after '='")
            << QStringList{u"--level"_s, u"3"_s, u"--exclude=*.tmp"_s, u"x"_s} << QStringList{u"x"_s} << false
            << QStringList{u"*.tmp"_s} << u"3"_s << false;
        // "--exclude" takes the next argument as its value even when it looks like an option, and
        // "--level=" gives an empty value, which compares equal to the null QString.
        QTest::newRow("a value may start with dashes or be empty")
            << QStringList{u"--exclude"_s, u"--recurse"_s, u"--level="_s} << QStringList{} << false
            << QStringList{u"--recurse"_s} << QString() << false;
        // values() keeps every occurrence in order, while value() answers with the last one: "1"
        // is replaced by "9".
        QTest::newRow("repeated: every value kept, the last one counts")
            << QStringList{u"--exclude"_s, u"a"_s, u"--level=1"_s, u"--exclude=b"_s, u"--level"_s, u"9"_s}
            << QStringList{} << false << QStringList{u"a"_s, u"b"_s} << u"9"_s << false;
        // Everything after "--" is an operand, even "-h", so no help request is recorded.
        QTest::newRow("'--' ends the options")
            << QStringList{u"--recurse"_s, u"--"_s, u"--level"_s, u"-h"_s}
            << QStringList{u"--level"_s, u"-h"_s} << true << QStringList{} << QString() << false;
        // Only arguments that start with "--" are treated as options, plus the single "-h" seen
        // below.
        QTest::newRow("single dash arguments are operands")
            << QStringList{u"-"_s, u"-x"_s} << QStringList{u"-"_s, u"-x"_s} << false << QStringList{}
            << QString() << false;
        QTest::newRow("--help") << QStringList{u"x"_s, u"--help"_s} << QStringList{u"x"_s} << false
                                << QStringList{} << QString() << true;
        // "-h" alone sets helpAsked and leaves no operands.
        QTest::newRow("-h") << QStringList{u"-h"_s} << QStringList{} << false << QStringList{} << QString()
                            << true;
    }

    void parses()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, operands);
        QFETCH(bool, recurse);
        QFETCH(QStringList, excluded);
        QFETCH(QString, level);
        QFETCH(bool, help);
        QString error;
        const std::optional<CommandArguments> parsed = parseCommandArguments(args, options(), &error);
        // When parsing fails, the error text becomes the test's failure message.
        QVERIFY2(parsed, qPrintable(error));
        QCOMPARE(parsed->positional, operands);
        QCOMPARE(parsed->flag(u"recurse"_s), recurse);
        QCOMPARE(parsed->values(u"exclude"_s), excluded);
        QCOMPARE(parsed->value(u"level"_s), level);
        QCOMPARE(parsed->helpAsked, help);
    }

    void refuses_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("error");
        QTest::newRow("unknown option") << QStringList{u"--fast"_s, u"x"_s} << u"unknown option --fast"_s;
        QTest::newRow("unknown option with a value")
            << QStringList{u"--fast=1"_s} << u"unknown option --fast=1"_s;
        // A flag given a value is not a separate kind of error: the whole argument is reported as
        // an unknown option.
        QTest::newRow("a flag given a value")
            << QStringList{u"--recurse=yes"_s} << u"unknown option --recurse=yes"_s;
        QTest::newRow("value missing at the end")
            << QStringList{u"x"_s, u"--level"_s} << u"option --level needs a value"_s;
        // Parsing stops at the first error, so a later "--help" does not turn the refusal into a
        // help request.
        QTest::newRow("an error before a help request still counts")
            << QStringList{u"--fast"_s, u"--help"_s} << u"unknown option --fast"_s;
    }

    void refuses()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, error);
        QString why;
        // A refusal gives an empty optional, and the reason is written through the pointer.
        QVERIFY(!parseCommandArguments(args, options(), &why));
        QCOMPARE(why, error);
    }
};

QTEST_GUILESS_MAIN(TestCommandArguments)
#include "test_commandarguments.moc"
