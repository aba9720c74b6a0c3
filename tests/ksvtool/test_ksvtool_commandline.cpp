// The option parser and the command table of ksvtool: what an argument list becomes, and the exit
// codes of the dispatch (the texts of each command are tested end to end with the real tool).

#include "CommandLine.h"

#include <QTest>

using namespace ksv::tool;
using namespace Qt::StringLiterals;

class TestKsvtoolCommandLine : public QObject
{
    Q_OBJECT

private:
    static QList<Option> options()
    {
        return {Option::flag("recurse"), Option::valued("level"), Option::valued("exclude")};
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
        QTest::newRow("a value may start with dashes or be empty")
            << QStringList{u"--exclude"_s, u"--recurse"_s, u"--level="_s} << QStringList{} << false
            << QStringList{u"--recurse"_s} << QString() << false;
        QTest::newRow("repeated: every value kept, the last one counts")
            << QStringList{u"--exclude"_s, u"a"_s, u"--level=1"_s, u"--exclude=b"_s, u"--level"_s, u"9"_s}
            << QStringList{} << false << QStringList{u"a"_s, u"b"_s} << u"9"_s << false;
        QTest::newRow("'--' ends the options")
            << QStringList{u"--recurse"_s, u"--"_s, u"--level"_s, u"-h"_s}
            << QStringList{u"--level"_s, u"-h"_s} << true << QStringList{} << QString() << false;
        QTest::newRow("single dash arguments are operands")
            << QStringList{u"-"_s, u"-x"_s} << QStringList{u"-"_s, u"-x"_s} << false << QStringList{}
            << QString() << false;
        QTest::newRow("--help") << QStringList{u"x"_s, u"--help"_s} << QStringList{u"x"_s} << false
                                << QStringList{} << QString() << true;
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
        const std::optional<Arguments> parsed = parseArguments(args, options(), &error);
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
        QTest::newRow("a flag given a value")
            << QStringList{u"--recurse=yes"_s} << u"unknown option --recurse=yes"_s;
        QTest::newRow("value missing at the end")
            << QStringList{u"x"_s, u"--level"_s} << u"option --level needs a value"_s;
        QTest::newRow("an error before a help request still counts")
            << QStringList{u"--fast"_s, u"--help"_s} << u"unknown option --fast"_s;
    }

    void refuses()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, error);
        QString why;
        QVERIFY(!parseArguments(args, options(), &why));
        QCOMPARE(why, error);
    }

    // The dispatch of a family: exit codes, and what reaches the sub-command.
    void dispatches_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("received");
        QTest::newRow("runs with its operands")
            << QStringList{u"copy"_s, u"a"_s, u"b"_s} << 1 << QStringList{u"a"_s, u"b"_s};
        QTest::newRow("too few operands") << QStringList{u"copy"_s, u"a"_s} << 2 << QStringList{};
        QTest::newRow("too many operands")
            << QStringList{u"copy"_s, u"a"_s, u"b"_s, u"c"_s} << 2 << QStringList{};
        QTest::newRow("bad option") << QStringList{u"copy"_s, u"--x"_s, u"a"_s, u"b"_s} << 2 << QStringList{};
        QTest::newRow("help of a sub-command") << QStringList{u"copy"_s, u"--help"_s} << 0 << QStringList{};
        QTest::newRow("help of the family") << QStringList{u"-h"_s} << 0 << QStringList{};
        QTest::newRow("missing sub-command") << QStringList{} << 2 << QStringList{};
        QTest::newRow("unknown sub-command") << QStringList{u"move"_s} << 2 << QStringList{};
    }

    void dispatches()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QStringList, received);
        QStringList got;
        const CommandFamily family(u"demo"_s, {{u"copy"_s,
                                                {},
                                                2,
                                                2,
                                                u"copy needs a source and a target"_s,
                                                u"ksvtool demo copy A B\n"_s,
                                                [&got](const Arguments& a, const CommandFamily&) {
                                                    got = a.positional;
                                                    return int(Failed);
                                                }}});
        QCOMPARE(family.run(args), exitCode);
        QCOMPARE(got, received);
        QCOMPARE(family.help(), u"ksvtool demo copy A B\n"_s);

        const CommandFamily* families[] = {&family};
        QCOMPARE(runTool({families[0]}, QStringList{u"demo"_s} + args), exitCode);
    }

    void dispatchesFamilies()
    {
        const CommandFamily family(u"demo"_s, {});
        QCOMPARE(runTool({&family}, {}), 2);
        QCOMPARE(runTool({&family}, {u"--help"_s}), 0);
        QCOMPARE(runTool({&family}, {u"other"_s}), 2);
    }
};

QTEST_GUILESS_MAIN(TestKsvtoolCommandLine)
#include "test_ksvtool_commandline.moc"
