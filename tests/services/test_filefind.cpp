/*
 * Tests the folder search against a fake drive C. A temporary folder is registered through a drive
 * table file named in KESTRAVE_DRIVES and filled with files. Each search's callbacks are then
 * recorded as strings so their order can be compared. initTestCase has to run before the other
 * slots, because every search spec names C: or a drive that is missing from that table. Matches
 * reach FilesFound in these tests only when an OnFileFind handler is set, and run() sets one.
 */
#include "FileFind.h"

#include "PlatformEnvironment.h"
#include "support/DriveTable.h"
#include "support/Files.h"
#include "support/Programs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace ksv;
using namespace Qt::StringLiterals;

class TestFileFind : public QObject
{
    Q_OBJECT

private:
    // Lives for the whole test case; drive C maps to its subfolder "c", and drives.ini sits beside
    // that subfolder.
    QTemporaryDir m_root;

    // Writes a one-byte file under the drive's folder, so "Apps/Tool/EDITOR.EXE" is seen by the
    // search as C:\Apps\Tool\EDITOR.EXE.
    void touch(const QString& relative)
    {
        test::writeFile(m_root.filePath(QStringLiteral("c/") + relative), "x");
    }

    // Events of one search, in order: "dir:<folder>", "file:<folder>|<name>", "finish".
    QStringList run(TFileSearch& search)
    {
        // The handlers capture this list by reference and fill it while Execute runs; by the time
        // Execute returns the list holds the whole search.
        QStringList events;
        search.OnChangeFolder = [&](const QString& path, const TSearchRec&) {
            events << QStringLiteral("dir:") + path;
        };
        search.OnFileFind = [&](const QString& path, const TSearchRec& rec) {
            // The "|" separates the folder from the name, so a test can tell which folder a match
            // came from.
            events << QStringLiteral("file:") + path + QLatin1Char('|') + rec.Name;
        };
        search.OnFinish = [&](TFileSearch*) { events << QStringLiteral("finish"); };
        search.Execute();
        return events;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        // Maps letter C to the temporary "c" folder and exports the table before any search, so
        // every spec starting with C: resolves into this tree.
        QVERIFY(test::DriveTable()
                    .fixed(u'C', m_root.filePath(QStringLiteral("c")))
                    .write(m_root.filePath(QStringLiteral("drives.ini"))));
        test::setEnv("KESTRAVE_DRIVES", m_root.filePath(QStringLiteral("drives.ini")));
        // Three files named editor.exe in different letter case, one per folder, plus a folder
        // editor.exe.d that matches "editor.exe*" but not "editor.exe".
        touch(QStringLiteral("Apps/Tool/EDITOR.EXE"));
        touch(QStringLiteral("Apps/Tool/readme.txt"));
        touch(QStringLiteral("Apps/Other/editor.exe"));
        touch(QStringLiteral("Apps/Other/Deep/EDITOR.EXE"));
        touch(QStringLiteral("Apps/notes.txt"));
        QDir().mkpath(m_root.filePath(QStringLiteral("c/Apps/editor.exe.d")));
    }

    void depthFirstOrderAndMatchesBeforeSubFolders()
    {
        TFileSearch search;
        // Default settings recurse into sub-folders; the spec has no wildcard, and the expected
        // results show that names equal to editor.exe match in any letter case.
        search.setSearchFile(QStringLiteral("C:\\editor.exe"));
        const QStringList events = run(search);
        // Every folder is announced before its matches; a folder's matches come before its sub-folders.
        QCOMPARE(events.first(), QStringLiteral("dir:C:\\"));
        QCOMPARE(events.last(), QStringLiteral("finish"));
        const qsizetype other = events.indexOf(QStringLiteral("dir:C:\\Apps\\Other\\"));
        const qsizetype otherMatch = events.indexOf(QStringLiteral("file:C:\\Apps\\Other\\|editor.exe"));
        const qsizetype deep = events.indexOf(QStringLiteral("dir:C:\\Apps\\Other\\Deep\\"));
        const qsizetype deepMatch = events.indexOf(QStringLiteral("file:C:\\Apps\\Other\\Deep\\|EDITOR.EXE"));
        QVERIFY(other >= 0 && otherMatch > other && deep > otherMatch && deepMatch > deep);
        QVERIFY(events.contains(QStringLiteral("file:C:\\Apps\\Tool\\|EDITOR.EXE")));
        // Three matches are expected: Tool, Other and Deep. The folder editor.exe.d does not match
        // the exact name, and FilesFound holds full paths rather than bare names.
        QCOMPARE(search.FilesFound().size(), 3);
        QVERIFY(search.FilesFound().contains(QStringLiteral("C:\\Apps\\Tool\\EDITOR.EXE")));
        QVERIFY(!search.busy());
    }

    void foldersMatchingTheMaskAreReportedAndWalked()
    {
        TFileSearch search;
        search.setSearchFile(QStringLiteral("C:\\Apps\\editor.exe*"));
        const QStringList events = run(search);
        // The folder is reported through OnFileFind as if it were a file, and is still entered as
        // a sub-folder.
        QVERIFY(events.contains(QStringLiteral("file:C:\\Apps\\|editor.exe.d")));
        QVERIFY(events.contains(QStringLiteral("dir:C:\\Apps\\editor.exe.d\\")));
    }

    void withoutHandlerNothingIsCollected()
    {
        TFileSearch search;
        search.setSearchFile(QStringLiteral("C:\\*.txt"));
        // No handlers are set, so the matching .txt files (readme.txt, notes.txt) are not
        // collected.
        search.Execute();
        QVERIFY(search.FilesFound().isEmpty());
    }

    void noRecursionAndSeveralMasks()
    {
        TFileSearch search;
        search.RecurseSubFolders = false;
        search.setSearchFile(QStringLiteral("C:\\Apps\\Tool\\*.exe;*.txt"));
        const QStringList events = run(search);
        // With two masks the same folder is walked once per mask, and each walk announces the
        // folder again; finish fires only once at the end.
        QCOMPARE(events,
                 (QStringList{QStringLiteral("dir:C:\\Apps\\Tool\\"),
                              QStringLiteral("file:C:\\Apps\\Tool\\|EDITOR.EXE"),
                              QStringLiteral("dir:C:\\Apps\\Tool\\"),
                              QStringLiteral("file:C:\\Apps\\Tool\\|readme.txt"), QStringLiteral("finish")}));
        QCOMPARE(splitSearchSpecifications(QStringLiteral("C:\\A\\*.x;Sub\\*.y;*.z")),
                 (QStringList{QStringLiteral("C:\\A\\*.x"), QStringLiteral("C:\\A\\Sub\\*.y"),
                              QStringLiteral("C:\\A\\Sub\\*.z")}));
    }

    void stopFromAHandlerEndsTheWalkButFinishStillFires()
    {
        TFileSearch search;
        search.Stop = true; // cleared by Execute
        search.setSearchFile(QStringLiteral("C:\\*.*"));
        int found = 0;
        bool finished = false;
        search.OnFileFind = [&](const QString&, const TSearchRec&) {
            // Setting Stop on the second match ends the walk; that second match still counts in
            // FilesFound, and OnFinish still runs.
            if (++found == 2)
                search.Stop = true;
        };
        search.OnFinish = [&](TFileSearch*) { finished = true; };
        search.Execute();
        QCOMPARE(found, 2);
        QVERIFY(finished);
        QCOMPARE(search.FilesFound().size(), 2);
    }

    void missingFolderOrDriveYieldsNothing()
    {
        TFileSearch search;
        search.setSearchFile(QStringLiteral("C:\\NoSuchFolder\\*.*;Q:\\*.*"));
        const QStringList events = run(search);
        // A missing folder and a drive absent from the table each still get their folder event and
        // no matches; a single finish ends both.
        QCOMPARE(events, (QStringList{QStringLiteral("dir:C:\\NoSuchFolder\\"), QStringLiteral("dir:Q:\\"),
                                      QStringLiteral("finish")}));
        // A 300-character spec is cut down to 255 characters.
        search.setSearchFile(QString(300, QLatin1Char('a')));
        QCOMPARE(search.SearchFile().size(), 255);
    }
};

QTEST_GUILESS_MAIN(TestFileFind)
#include "test_filefind.moc"
