// The file selection's lists without the dialog: duplicates, pairs that stay together through
// sorting, removing and loading, the flag change and the flags an entry shows.
#include "FileSelection.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace ksv;

using Pairs = QList<SelectionPair>;
using Flags = std::optional<std::pair<bool, bool>>;
// Registers the optional pair of flags with the meta-type system so it can be a QTest data column,
// be fetched with QFETCH and be compared against what FileSelection::flagsOf returns.
Q_DECLARE_METATYPE(Flags)

class TestFileSelection : public QObject
{
    Q_OBJECT

private slots:
    void duplicatesIgnoreCase();
    void singleFileBesideItsFolder();
    void sortingKeepsPairsTogether();
    void removing();
    void flagChange_data();
    void flagChange();
    void flagsOfAStoredEntry_data();
    void flagsOfAStoredEntry();
    void hints();
};

// The add and exclude calls return the row the new entry takes, or -1 when an entry with the same
// folder and filter is already there; the comparison ignores letter case.
void TestFileSelection::duplicatesIgnoreCase()
{
    FileSelection s;
    QCOMPARE(s.addFolder(u"C:\\Data\\"_s, u"*.*"_s, true, true), 0);
    // Same folder and filter with other flags still counts as a duplicate: the call returns -1,
    // and the first entry keeps its "<>11".
    QCOMPARE(s.addFolder(u"C:\\Data\\"_s, u"*.*"_s, false, false), -1);
    QCOMPARE(s.addFolder(u"c:\\DATA\\"_s, u"*.*"_s, true, true), -1);
    QCOMPARE(s.addFolder(u"C:\\Data\\"_s, u"*.doc"_s, true, false), 1); // another filter: a second entry
    // Each pair holds the shown text and the stored text. A folder entry's stored text adds "<>"
    // and one digit per flag, path first, then sub-folders, so true,false gives "<>10".
    QCOMPARE(s.saveList(), (Pairs{{u"C:\\Data\\*.*"_s, u"C:\\Data\\*.*<>11"_s},
                                  {u"C:\\Data\\*.doc"_s, u"C:\\Data\\*.doc<>10"_s}}));
    QCOMPARE(s.exclude(u"C:\\Data\\*.tmp"_s), 0);
    // Exclusions are compared as whole entries, case ignored, so "c:\data\*.TMP" matches the entry
    // added one line above.
    QCOMPARE(s.exclude(u"c:\\data\\*.TMP"_s), -1);
    QCOMPARE(s.excludeList(), QStringList{u"C:\\Data\\*.tmp"_s});
}

void TestFileSelection::singleFileBesideItsFolder()
{
    FileSelection s;
    s.addFolder(u"C:\\Data\\"_s, u"*.*"_s, true, true);
    // A single file in a folder that already has a "*.*" entry is not a duplicate of that entry;
    // it gets a row of its own, row 1.
    QCOMPARE(s.addFile(u"C:\\Data\\"_s, u"a.txt"_s), 1);
    QCOMPARE(s.addFile(u"C:\\data\\"_s, u"A.TXT"_s), -1);
    // A single file added through addFile is stored without a "<>" suffix, so its shown and stored
    // texts are the same.
    QCOMPARE(s.saveList().at(1), (SelectionPair{u"C:\\Data\\a.txt"_s, u"C:\\Data\\a.txt"_s}));
}

void TestFileSelection::sortingKeepsPairsTogether()
{
    FileSelection s;
    s.addFolder(u"C:\\zeta\\"_s, u"*.*"_s, true, false);
    s.addFile(u"C:\\Beta\\"_s, u"b.txt"_s);
    s.addFolder(u"C:\\alpha\\"_s, u"*.doc"_s, false, true);
    // Sorting compares shown texts without regard to case (alpha, Beta, zeta), and each stored
    // text moves with its own shown text.
    s.sort();
    QVERIFY(s.isSorted());
    QCOMPARE(s.saveList(), (Pairs{{u"C:\\alpha\\*.doc"_s, u"C:\\alpha\\*.doc<>01"_s},
                                  {u"C:\\Beta\\b.txt"_s, u"C:\\Beta\\b.txt"_s},
                                  {u"C:\\zeta\\*.*"_s, u"C:\\zeta\\*.*<>10"_s}}));

    // Removing takes its own stored entry; a new entry lands in its sorted place with its own.
    s.removeSaved({1});
    // After row 1 (Beta) is removed, C:\Mid sorts between alpha and zeta, so addFolder returns 1,
    // its sorted row, and not the end of the list.
    QCOMPARE(s.addFolder(u"C:\\Mid\\"_s, u"*.*"_s, true, true), 1);
    QCOMPARE(s.saveList(), (Pairs{{u"C:\\alpha\\*.doc"_s, u"C:\\alpha\\*.doc<>01"_s},
                                  {u"C:\\Mid\\*.*"_s, u"C:\\Mid\\*.*<>11"_s},
                                  {u"C:\\zeta\\*.*"_s, u"C:\\zeta\\*.*<>10"_s}}));

    // A query loaded while sorting is chosen is shown sorted, its pairs whole.
    s.load({{u"D:\\b\\*.*"_s, u"D:\\b\\*.*<>00"_s}, {u"D:\\a.txt"_s, u"D:\\a.txt<>11"_s}}, {u"D:\\x"_s});
    // The two loaded pairs come back in sorted order, "D:\a.txt" before "D:\b\*.*". The loaded
    // file entry keeps its "<>11" suffix as given.
    QCOMPARE(s.saveList(),
             (Pairs{{u"D:\\a.txt"_s, u"D:\\a.txt<>11"_s}, {u"D:\\b\\*.*"_s, u"D:\\b\\*.*<>00"_s}}));
    QCOMPARE(s.excludeList(), QStringList{u"D:\\x"_s});
    s.clear();
    // clear empties both lists, and sorting is still reported on afterwards.
    QVERIFY(s.saveList().isEmpty() && s.excludeList().isEmpty() && s.isSorted());
}

void TestFileSelection::removing()
{
    FileSelection s;
    for (const char* folder : {"C:\\a\\", "C:\\b\\", "C:\\c\\", "C:\\d\\"})
        s.addFolder(QString::fromLatin1(folder), u"*.*"_s, true, true);
    for (const char* entry : {"C:\\x", "C:\\y", "C:\\z"})
        s.exclude(QString::fromLatin1(entry));
    const Pairs before = s.saveList();
    // Empty row lists remove nothing from either list.
    s.removeSaved({});
    s.removeExcluded({});
    QCOMPARE(s.saveList(), before);
    QCOMPARE(s.excludeList().size(), 3);

    // Rows in any order, repeated or out of range: each listed row goes once.
    s.removeSaved({3, 0, 3, 9, -1});
    // Rows 3 and 0 are removed once each, while the repeated 3, the 9 and the -1 are ignored,
    // which leaves the original rows 1 and 2.
    QCOMPARE(s.saveList(), (Pairs{before[1], before[2]}));
    // Removing excluded rows 2 and 0 takes out C:\z and C:\x and leaves only C:\y.
    s.removeExcluded({2, 0});
    QCOMPARE(s.excludeList(), QStringList{u"C:\\y"_s});
}

void TestFileSelection::flagChange_data()
{
    QTest::addColumn<bool>("storePath");
    QTest::addColumn<bool>("subDirs");
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QStringList>("stored");

    // Row 0 a folder with "<>11", row 1 a single file.
    QTest::newRow("sub-folders off on the folder")
        << true << false << QList<int>{0} << QStringList{u"C:\\D\\*.*<>10"_s, u"C:\\D\\f.txt"_s};
    QTest::newRow("the single file gains a suffix")
        << true << true << QList<int>{1} << QStringList{u"C:\\D\\*.*<>11"_s, u"C:\\D\\f.txt<>11"_s};
    // Both rows take the same flags, and the single file, which had no suffix, now gets "<>00".
    QTest::newRow("both selected") << false << false << QList<int>{0, 1}
                                   << QStringList{u"C:\\D\\*.*<>00"_s, u"C:\\D\\f.txt<>00"_s};
    // With no rows selected, setFlags changes nothing: the folder keeps "<>11" and the file stays
    // without a suffix.
    QTest::newRow("nothing selected")
        << false << false << QList<int>{} << QStringList{u"C:\\D\\*.*<>11"_s, u"C:\\D\\f.txt"_s};
}

void TestFileSelection::flagChange()
{
    QFETCH(bool, storePath);
    QFETCH(bool, subDirs);
    QFETCH(QList<int>, rows);
    QFETCH(QStringList, stored);
    FileSelection s;
    s.addFolder(u"C:\\D\\"_s, u"*.*"_s, true, true);
    s.addFile(u"C:\\D\\"_s, u"f.txt"_s);
    s.setFlags(rows, storePath, subDirs);
    QStringList actual;
    for (const SelectionPair& p : s.saveList())
        actual << p.stored;
    QCOMPARE(actual, stored);
    // Only the stored text takes the flags. The shown text of row 0 stays as it was in every data
    // row.
    QCOMPARE(s.saveList().at(0).shown, u"C:\\D\\*.*"_s);
}

void TestFileSelection::flagsOfAStoredEntry_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<Flags>("flags");
    QTest::newRow("11") << u"C:\\a\\*.*<>11"_s << Flags(std::pair{true, true});
    QTest::newRow("10") << u"C:\\a\\*.*<>10"_s << Flags(std::pair{true, false});
    QTest::newRow("00") << u"C:\\a\\*.*<>00"_s << Flags(std::pair{false, false});
    // flagsOf turns each character after "<>" into a flag, '1' on and anything else off. This row
    // shows that "01" still comes back with both flags on.
    QTest::newRow("01 ticks both") << u"C:\\a\\*.*<>01"_s << Flags(std::pair{true, true});
    QTest::newRow("other characters are off") << u"C:\\a\\*.*<>x"_s << Flags(std::pair{false, false});
    // Without a "<>" suffix there are no flags to read, so the result is an empty optional and not
    // a pair of false values.
    QTest::newRow("no suffix") << u"C:\\a\\f.txt"_s << Flags();
}

void TestFileSelection::flagsOfAStoredEntry()
{
    QFETCH(QString, stored);
    QFETCH(Flags, flags);
    QCOMPARE(FileSelection::flagsOf(stored), flags);
}

void TestFileSelection::hints()
{
    // Each flag that is on adds its own line to the hint, and the lines are separated by carriage
    // returns. With both flags off, the hint is the bare entry.
    QCOMPARE(FileSelection::savedEntryHint(u"C:\\a\\*.*"_s, true, true),
             u"C:\\a\\*.*\rWITH pathnames\rWITH subdirectories compression"_s);
    QCOMPARE(FileSelection::savedEntryHint(u"C:\\a\\f"_s, false, false), u"C:\\a\\f"_s);
    // The wildcard exclusion gets the note about sub-directories; the plain file name on the next
    // check does not.
    QCOMPARE(
        FileSelection::excludedEntryHint(u"C:\\a\\*.tmp"_s),
        u"C:\\a\\*.tmp\r( exclusion of the files include designed directory\rAND all subdirectories )"_s);
    QCOMPARE(FileSelection::excludedEntryHint(u"C:\\a\\big.bin"_s), u"C:\\a\\big.bin"_s);
    QCOMPARE(FileSelection::removeHint(u"C:\\a"_s), u"Remove from list = C:\\a"_s);
}

// These tests only use FileSelection's lists, so the test runs without a GUI application object.
QTEST_GUILESS_MAIN(TestFileSelection)
#include "test_file_selection.moc"
