// What each start of ksv_expl does, by its first argument.
#include "ExplStart.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace ksv;

// Each row pairs the argument list given to explStartFor with the start it must choose, and
// dispatch checks that one row at a time.
class TestExplStart : public QObject
{
    Q_OBJECT

private slots:
    void dispatch_data();
    void dispatch();
};

void TestExplStart::dispatch_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("start");
    // The starts go into the table as int so that they match the int column that QFETCH reads back
    // in dispatch.
    const int reg = int(ExplStart::RegisterVerbs);
    const int del = int(ExplStart::RemoveAssociations);
    const int manager = int(ExplStart::ArchiveManager);
    const int quick = int(ExplStart::QuickBackup);
    QTest::newRow("no argument") << QStringList() << reg;
    QTest::newRow("removal") << QStringList{u"#DEL#!"_s} << del;
    // The removal marker counts in any letter case and anywhere inside the first argument, even
    // with text around it.
    QTest::newRow("removal in lower case, inside a text") << QStringList{u"x#del#!y"_s} << del;
    // When an argument holds both the removal marker and an archive name, removal still wins.
    QTest::newRow("removal wins over an archive name") << QStringList{u"-&C:\\a.zip #Del#!"_s} << del;
    QTest::newRow("zip to exe") << QStringList{u"-&C:\\Backups\\a.zip"_s} << manager;
    QTest::newRow("exe to zip") << QStringList{u"-&C:\\Backups\\Setup.Exe"_s} << manager;
    QTest::newRow("zip to files") << QStringList{u"-!/home/ann/A.ZIP"_s} << manager;
    // A ".Zip" inside a folder part of the path is enough for the archive manager, while "Zip"
    // without its dot, a few rows below, is not.
    QTest::newRow("a folder named like an archive") << QStringList{u"-#C:\\Old.Zip\\Docs"_s} << manager;
    QTest::newRow("a folder") << QStringList{u"-#C:\\Data"_s} << quick;
    QTest::newRow("only the first argument counts") << QStringList{u"-#C:\\Data"_s, u"a.zip"_s} << quick;
    // An empty first argument is not the same as no argument: it leads to the quick backup rather
    // than to registration.
    QTest::newRow("an empty argument") << QStringList{QString()} << quick;
    QTest::newRow("zip without its dot") << QStringList{u"-#C:\\Zip"_s} << quick;
}

void TestExplStart::dispatch()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, start);
    QCOMPARE(int(explStartFor(arguments)), start);
}

QTEST_GUILESS_MAIN(TestExplStart)
#include "test_expl_start.moc"
