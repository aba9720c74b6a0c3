// The one gate for names that come from an archive or a container: what may be written below a
// destination folder, and what may be written where a stored full DOS path names.

#include "EntryPath.h"

#include <QTest>

using namespace ksv;
using namespace Qt::StringLiterals;

using Refusal = EntryPath::Refusal;
using Kind = EntryPath::Kind;

Q_DECLARE_METATYPE(EntryPath::Refusal)
Q_DECLARE_METATYPE(EntryPath::Kind)

class TestEntryPath : public QObject
{
    Q_OBJECT

private slots:
    // The last column is what relative() makes of an accepted name: forward slashes only, with no
    // "." or empty components.
    void relative_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<Refusal>("refusal");
        QTest::addColumn<QString>("below"); // the relative path of an accepted name

        QTest::newRow("plain file") << u"a.txt"_s << Kind::File << Refusal::None << u"a.txt"_s;
        QTest::newRow("nested, both separators")
            << u"data\\sub/a.txt"_s << Kind::File << Refusal::None << u"data/sub/a.txt"_s;
        // "." components and empty components from doubled separators are dropped, not refused.
        QTest::newRow("dot components dropped")
            << u"./data//./a.txt"_s << Kind::File << Refusal::None << u"data/a.txt"_s;
        // Only components that are exactly "." or ".." are special; dots inside a longer name are
        // ordinary characters.
        QTest::newRow("dots inside names are names")
            << u"..data/a..b/...txt"_s << Kind::File << Refusal::None << u"..data/a..b/...txt"_s;
        // A colon is refused only as a drive at the very start; after the first separator it is
        // part of a name.
        QTest::newRow("colon after the start")
            << u"data/a:b.txt"_s << Kind::File << Refusal::None << u"data/a:b.txt"_s;
        // For a folder a final separator is allowed, and relative() drops it.
        QTest::newRow("folder with its slash")
            << u"data/sub/"_s << Kind::Folder << Refusal::None << u"data/sub"_s;

        QTest::newRow("empty") << QString() << Kind::File << Refusal::Empty << QString();
        // The NUL is found before the ".." components, so its refusal takes precedence over
        // ParentFolder.
        QTest::newRow("NUL inside") << u"a\u0000/../../x"_s << Kind::File << Refusal::NulCharacter
                                    << QString();
        QTest::newRow("absolute slash") << u"/etc/passwd"_s << Kind::File << Refusal::Absolute << QString();
        QTest::newRow("absolute backslash")
            << u"\\Windows\\x.dll"_s << Kind::File << Refusal::Absolute << QString();
        QTest::newRow("absolute folder") << u"/tmp/"_s << Kind::Folder << Refusal::Absolute << QString();
        QTest::newRow("drive with separator") << u"c:\\x.txt"_s << Kind::File << Refusal::Drive << QString();
        // A drive letter is refused even without a separator, since "c:x.txt" is relative to that
        // drive's current folder.
        QTest::newRow("drive without separator") << u"c:x.txt"_s << Kind::File << Refusal::Drive << QString();
        QTest::newRow("parent at the start") << u"../x"_s << Kind::File << Refusal::ParentFolder << QString();
        QTest::newRow("parent inside, backslash")
            << u"a\\..\\..\\x"_s << Kind::File << Refusal::ParentFolder << QString();
        QTest::newRow("parent at the end of a folder")
            << u"a/.."_s << Kind::Folder << Refusal::ParentFolder << QString();
        // Blanks around a component are ignored, so " .. " still counts as the parent folder.
        QTest::newRow("parent with blanks")
            << u"a/ .. /x"_s << Kind::File << Refusal::ParentFolder << QString();
        // A file name must end in a real component; a final separator, a final "." or a lone "."
        // leaves no file name.
        QTest::newRow("file ending in a separator")
            << u"data/"_s << Kind::File << Refusal::NoFileName << QString();
        QTest::newRow("file ending in a dot component")
            << u"data/."_s << Kind::File << Refusal::NoFileName << QString();
        QTest::newRow("file named dot") << u"."_s << Kind::File << Refusal::NoFileName << QString();
    }

    void relative()
    {
        QFETCH(QString, name);
        QFETCH(Kind, kind);
        QFETCH(Refusal, refusal);
        QFETCH(QString, below);
        // checkRelative and isSafeRelative must agree on every row.
        QCOMPARE(EntryPath::checkRelative(name, kind), refusal);
        QCOMPARE(EntryPath::isSafeRelative(name, kind), refusal == Refusal::None);
        if (refusal == Refusal::None)
            QCOMPARE(EntryPath::relative(name), below);
        else
            QVERIFY(!EntryPath::reason(refusal).isEmpty());
    }

    // checkDosAbsolute accepts only a letter, a colon, a separator and then a relative file path;
    // the rest of the path is held to the same refusals as above.
    void dosAbsolute_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Refusal>("refusal");
        QTest::newRow("complete path") << u"c:\\data\\a.txt"_s << Refusal::None;
        QTest::newRow("forward slashes") << u"D:/data/a.txt"_s << Refusal::None;
        QTest::newRow("relative") << u"data\\a.txt"_s << Refusal::NotDosAbsolute;
        // A drive without a separator names a folder relative to the drive's current one, so it is
        // not absolute.
        QTest::newRow("drive-relative") << u"c:data\\a.txt"_s << Refusal::NotDosAbsolute;
        // A native absolute path has no drive letter and is refused with NotDosAbsolute, not with
        // Absolute.
        QTest::newRow("native absolute") << u"/etc/passwd"_s << Refusal::NotDosAbsolute;
        QTest::newRow("not a letter") << u"1:\\a.txt"_s << Refusal::NotDosAbsolute;
        QTest::newRow("parent inside") << u"c:\\data\\..\\..\\x"_s << Refusal::ParentFolder;
        // Nothing follows the root, so the refusal is Empty.
        QTest::newRow("root only") << u"c:\\"_s << Refusal::Empty;
        // A doubled separator after the drive makes the rest look absolute again, which gives
        // Absolute.
        QTest::newRow("second root") << u"c:\\\\x"_s << Refusal::Absolute;
        // A final separator leaves no file name, the same rule as for relative names.
        QTest::newRow("folder, not a file") << u"c:\\data\\"_s << Refusal::NoFileName;
        QTest::newRow("NUL") << u"c:\\a\u0000b"_s << Refusal::NulCharacter;
    }

    void dosAbsolute()
    {
        QFETCH(QString, name);
        QFETCH(Refusal, refusal);
        QCOMPARE(EntryPath::checkDosAbsolute(name), refusal);
    }
};

QTEST_GUILESS_MAIN(TestEntryPath)
#include "test_entrypath.moc"
