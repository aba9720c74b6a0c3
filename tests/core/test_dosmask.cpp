// The one DOS mask matcher: the rules every user of a mask (ZIP engine, split container, file
// search, package routines, runner) relies on.

#include "DosMask.h"

#include <QTest>

using namespace ksv;
using namespace Qt::StringLiterals;

class TestDosMask : public QObject
{
    Q_OBJECT

private slots:
    // Each row is a mask, a name and whether they match; the name is only a file name, never a
    // path.
    void matches_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("match");

        // Every name.
        QTest::newRow("*.* with extension") << u"*.*"_s << u"report.doc"_s << true;
        QTest::newRow("*.* without dot") << u"*.*"_s << u"readme"_s << true;
        QTest::newRow("*.* hidden name") << u"*.*"_s << u".profile"_s << true;
        QTest::newRow("* any name") << u"*"_s << u"a.b.c"_s << true;
        // Case.
        QTest::newRow("case ignored") << u"EDITOR.EXE"_s << u"editor.exe"_s << true;
        // Case is folded for letters outside ASCII too, not only A to Z.
        QTest::newRow("case ignored beyond ASCII") << u"ÉTÉ.TXT"_s << u"été.txt"_s << true;
        // "?" is one character, never none.
        QTest::newRow("? one character") << u"ed?tor.exe"_s << u"EDITOR.EXE"_s << true;
        QTest::newRow("? is not zero characters") << u"file?.txt"_s << u"file.txt"_s << false;
        // "?" is not stopped by a dot, unlike masks that treat the extension apart.
        QTest::newRow("? matches a dot") << u"a?b"_s << u"a.b"_s << true;
        // "*" is any run, dots included.
        QTest::newRow("* inside") << u"a*z.doc"_s << u"abcz.doc"_s << true;
        QTest::newRow("* inside, no match") << u"a*z.doc"_s << u"abc.doc"_s << false;
        QTest::newRow("* across dots") << u"*.txt"_s << u"notes.old.txt"_s << true;
        // "*" may take dots, but the mask must still reach the end of the name, so a name with
        // ".bak" after ".txt" fails.
        QTest::newRow("extension is the end") << u"*.txt"_s << u"notes.txt.bak"_s << false;
        // This needs backtracking: the first "b" after "a" is not the one that leads to the final
        // "c"; with the last star taking "xbx", the mask reaches the "c" at the end.
        QTest::newRow("several stars backtrack") << u"*a*b*c"_s << u"xaxbxbxc"_s << true;
        // The name ends in "b", so the last literal "c" of the mask can never be matched.
        QTest::newRow("several stars, no match") << u"*a*b*c"_s << u"xaxcxb"_s << false;
        QTest::newRow("star matches none") << u"log*.txt"_s << u"log.txt"_s << true;
        // A mask ending in ".*" also takes the name without extension.
        QTest::newRow("name.* takes name") << u"readme.*"_s << u"README"_s << true;
        // "ZipTmp2" has no dot at all, but the ".*" ending lets the name without an extension
        // match.
        QTest::newRow("ZipTmp*.* takes ZipTmp2") << u"ZipTmp*.*"_s << u"ZipTmp2"_s << true;
        QTest::newRow("ZipTmp*.* takes ZipTmp1.zip") << u"ZipTmp*.*"_s << u"ZipTmp1.zip"_s << true;
        // The ".*" rule only drops the extension; the name part must still match in full.
        QTest::newRow("name.* not another name") << u"readme.*"_s << u"readme2"_s << false;
        // A mask ending in "." takes names without a dot only.
        QTest::newRow("name. takes name") << u"readme."_s << u"readme"_s << true;
        QTest::newRow("*. takes names without extension") << u"*."_s << u"Makefile"_s << true;
        QTest::newRow("*. refuses names with extension") << u"*."_s << u"a.txt"_s << false;
        // Other characters stand for themselves.
        QTest::newRow("brackets are literal") << u"[ab].txt"_s << u"a.txt"_s << false;
        QTest::newRow("brackets match themselves") << u"[ab].txt"_s << u"[AB].TXT"_s << true;
        QTest::newRow("backslash is literal") << u"a\\b"_s << u"a\\b"_s << true;
        QTest::newRow("plain name") << u"budget-2026.csv"_s << u"budget-2026.csv"_s << true;
        QTest::newRow("plain name, other name") << u"budget-2026.csv"_s << u"budget-2025.csv"_s << false;
        // Edges.
        QTest::newRow("empty mask matches nothing") << QString() << u"a"_s << false;
        QTest::newRow("mask longer than name") << u"abc?"_s << u"abc"_s << false;
    }

    void matches()
    {
        QFETCH(QString, mask);
        QFETCH(QString, name);
        QFETCH(bool, match);
        // The object form and the static form must give the same answer for every row.
        QCOMPARE(DosMask(mask).matches(name), match);
        QCOMPARE(DosMask::matches(mask, name), match);
    }

    void wildcards()
    {
        // hasWildcards looks at the whole string, folders included, and only "*" and "?" count as
        // wildcards.
        QVERIFY(DosMask::hasWildcards(u"C:\\Data\\*.doc"));
        QVERIFY(DosMask::hasWildcards(u"a?.txt"));
        QVERIFY(!DosMask::hasWildcards(u"C:\\Data\\a.txt"));
    }
};

QTEST_GUILESS_MAIN(TestDosMask)
#include "test_dosmask.moc"
