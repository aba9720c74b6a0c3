// The command table of ksvtool: the exit codes of the dispatch and what reaches a sub-command
// (the texts of each command are tested end to end with the real tool).

#include "CommandLine.h"

#include <QTest>

using namespace ksv::tool;
using namespace Qt::StringLiterals;

// Test slots for the command table; QTest runs dispatches once per row of dispatches_data, then
// runs dispatchesFamilies.
class TestKsvtoolCommandLine : public QObject
{
    Q_OBJECT

private slots:
    // The dispatch of a family: exit codes, and what reaches the sub-command.
    void dispatches_data()
    {
        // args are the words after the family name, exitCode is what both run and runTool must
        // return, and received is the positional operands the handler saw, which stays empty
        // whenever the handler is not reached.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("received");
        // The handler returns int(Failed) and this row expects 1, so the row passes only if run
        // hands the handler's own result back as the exit code.
        QTest::newRow("runs with its operands")
            << QStringList{u"copy"_s, u"a"_s, u"b"_s} << 1 << QStringList{u"a"_s, u"b"_s};
        // The command takes exactly two operands, so one or three operands are a usage error (2)
        // and the handler never runs.
        QTest::newRow("too few operands") << QStringList{u"copy"_s, u"a"_s} << 2 << QStringList{};
        QTest::newRow("too many operands")
            << QStringList{u"copy"_s, u"a"_s, u"b"_s, u"c"_s} << 2 << QStringList{};
        QTest::newRow("bad option") << QStringList{u"copy"_s, u"--x"_s, u"a"_s, u"b"_s} << 2 << QStringList{};
        // Help, for a sub-command or for the whole family, ends with 0 without calling the
        // handler.
        QTest::newRow("help of a sub-command") << QStringList{u"copy"_s, u"--help"_s} << 0 << QStringList{};
        QTest::newRow("help of the family") << QStringList{u"-h"_s} << 0 << QStringList{};
        // With no sub-command, or an unknown one, the family gives 2.
        QTest::newRow("missing sub-command") << QStringList{} << 2 << QStringList{};
        QTest::newRow("unknown sub-command") << QStringList{u"move"_s} << 2 << QStringList{};
    }

    void dispatches()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QStringList, received);
        QStringList got;
        // One command "copy" whose two 2s bound its operand count (the rows with one and three
        // operands show this), followed by its error text, its help text and a handler that
        // records its operands.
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
        // With a single command, the family's help is exactly that command's help text.
        QCOMPARE(family.help(), u"ksvtool demo copy A B\n"_s);

        // The same words with the family name in front must give the same exit code through
        // runTool as through run.
        const CommandFamily* families[] = {&family};
        QCOMPARE(runTool({families[0]}, QStringList{u"demo"_s} + args), exitCode);
    }

    void dispatchesFamilies()
    {
        // A family with no commands: no arguments or an unknown family name give 2, while --help
        // gives 0.
        const CommandFamily family(u"demo"_s, {});
        QCOMPARE(runTool({&family}, {}), 2);
        QCOMPARE(runTool({&family}, {u"--help"_s}), 0);
        QCOMPARE(runTool({&family}, {u"other"_s}), 2);
    }
};

QTEST_GUILESS_MAIN(TestKsvtoolCommandLine)
#include "test_ksvtool_commandline.moc"
