// The desktop's default applications read from and written to the freedesktop association files.
#include "MimeDefaults.h"
#include "SystemActions.h"

#include "support/Files.h"
#include "support/Programs.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace ksv;
using namespace ksv::test;

// Tests MimeDefaults against freedesktop association files in a fresh temporary tree for each test
// function. init points every XDG variable into that tree and installs three desktop entries. The
// data rows write mimeapps.list or mimeinfo.cache files, and the answers are read back through
// MimeDefaults and systemActions().
class TestMimeDefaults : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void defaultFromFiles_data();
    void defaultFromFiles();
    void setDefaultKeepsOtherLines_data();
    void setDefaultKeepsOtherLines();
    void applicationName();

private:
    // Resolves a path inside the current test function's folder; valid only between init and
    // cleanup.
    QString path(const QString& relative) const { return m_dir->filePath(relative); }
    // Writes a minimal entry whose Name is what applicationName is expected to return for it.
    void desktopEntry(const QString& relative, const QString& name)
    {
        QVERIFY(writeText(path(relative),
                          u"[Desktop Entry]\nType=Application\nName="_s + name + u"\nExec=x\n"_s));
    }

    // Held by pointer so that each init starts with a new empty folder and cleanup deletes it;
    // files from one row never leak into the next.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestMimeDefaults::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Nothing of the machine's own desktop may answer.
    setEnv("XDG_CONFIG_HOME", path(u"config"_s));
    setEnv("XDG_CONFIG_DIRS", path(u"etc-xdg"_s));
    setEnv("XDG_DATA_HOME", path(u"data"_s));
    setEnv("XDG_DATA_DIRS", path(u"share"_s));
    // XFCE makes config/xfce-mimeapps.list the desktop-specific list that the "desktop's own list"
    // row relies on.
    setEnv("XDG_CURRENT_DESKTOP", u"XFCE"_s);
    desktopEntry(u"share/applications/roller.desktop"_s, u"Archive Manager"_s);
    // In a subfolder, so its id is kde-ark.desktop under the freedesktop rule that turns folder
    // separators into '-'; applicationName checks that id.
    desktopEntry(u"share/applications/kde/ark.desktop"_s, u"Ark"_s);
    desktopEntry(u"data/applications/mine.desktop"_s, u"Mine"_s);
}

void TestMimeDefaults::cleanup()
{
    m_dir.reset();
}

void TestMimeDefaults::defaultFromFiles_data()
{
    QTest::addColumn<QStringList>("files"); // "relative path|content", each
    QTest::addColumn<QString>("expected");
    QTest::newRow("nothing declared") << QStringList() << QString();
    // gone.desktop has no entry, so the cache falls through to roller.desktop.
    QTest::newRow("only the application cache")
        << QStringList{u"share/applications/mimeinfo.cache|[MIME Cache]\napplication/zip=gone.desktop;roller.desktop;\n"_s}
        << u"roller.desktop"_s;
    // The user's config folder outranks the system list in etc-xdg.
    QTest::newRow("the user's choice first")
        << QStringList{u"config/mimeapps.list|[Default Applications]\napplication/zip=mine.desktop;\n"_s,
                       u"etc-xdg/mimeapps.list|[Default Applications]\napplication/zip=roller.desktop\n"_s}
        << u"mine.desktop"_s;
    // In the same folder, the desktop-specific list outranks the common mimeapps.list.
    QTest::newRow("the desktop's own list before the common one")
        << QStringList{u"config/mimeapps.list|[Default Applications]\napplication/zip=mine.desktop;\n"_s,
                       u"config/xfce-mimeapps.list|[Default Applications]\napplication/zip=kde-ark.desktop;\n"_s}
        << u"kde-ark.desktop"_s;
    // The key is written Application/ZIP and still answers for application/zip, so the lookup
    // ignores the case of the MIME type.
    QTest::newRow("an application that is not installed is passed over")
        << QStringList{u"config/mimeapps.list|[Default Applications]\nApplication/ZIP=gone.desktop;roller.desktop;\n"_s}
        << u"roller.desktop"_s;
    // Added Associations are not defaults, and application/x-zip is a different type, so nothing
    // is found.
    QTest::newRow("other sections and types do not count")
        << QStringList{u"config/mimeapps.list|[Added Associations]\napplication/zip=mine.desktop;\n"
                       u"[Default Applications]\napplication/x-zip=mine.desktop;\n"_s}
        << QString();
}

void TestMimeDefaults::defaultFromFiles()
{
    QFETCH(QStringList, files);
    QFETCH(QString, expected);
    for (const QString& file : files)
        QVERIFY(writeText(path(file.section(u'|', 0, 0)), file.section(u'|', 1)));
    QCOMPARE(MimeDefaults::fromFiles(u"application/zip"_s), expected);
    // The simulated platform answers from the same files.
    QCOMPARE(systemActions().defaultApplication(u"application/zip"_s), expected);
}

void TestMimeDefaults::setDefaultKeepsOtherLines_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("no file") << QString() << u"[Default Applications]\napplication/zip=mine.desktop;\n"_s;
    // The value is replaced on its own line; the comment, the other section, the blank line and
    // the line order stay as they were.
    QTest::newRow("replaced in place") << u"# mine\n[Added Associations]\ntext/plain=a.desktop;\n\n[Default "
                                          u"Applications]\napplication/zip=roller.desktop;\n"
                                          u"image/png=b.desktop;\n"_s
                                       << u"# mine\n[Added Associations]\ntext/plain=a.desktop;\n\n[Default "
                                          u"Applications]\napplication/zip=mine.desktop;\n"
                                          u"image/png=b.desktop;\n"_s;
    // The new key goes after the last line of its section, before the blank line and the next
    // section.
    QTest::newRow("added to the section")
        << u"[Default Applications]\nimage/png=b.desktop;\n\n[Removed Associations]\nx/y=c.desktop;\n"_s
        << u"[Default Applications]\nimage/png=b.desktop;\napplication/zip=mine.desktop;\n\n[Removed Associations]\nx/y=c.desktop;\n"_s;
    // The input ends without a newline; a newline and a blank line are added before the new
    // section.
    QTest::newRow("section added")
        << u"[Added Associations]\ntext/plain=a.desktop;"_s
        << u"[Added Associations]\ntext/plain=a.desktop;\n\n[Default Applications]\napplication/zip=mine.desktop;\n"_s;
}

void TestMimeDefaults::setDefaultKeepsOtherLines()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    const QString list = path(u"config/mimeapps.list"_s);
    // A null string means no file is written at all, unlike an empty file.
    if (!before.isNull())
        QVERIFY(writeText(list, before));
    QVERIFY(MimeDefaults::setDefault(u"application/zip"_s, u"mine.desktop"_s));
    QCOMPARE(readText(list), after);
    QCOMPARE(MimeDefaults::fromFiles(u"application/zip"_s), u"mine.desktop"_s);
    // Again: nothing changes.
    QVERIFY(MimeDefaults::setDefault(u"application/zip"_s, u"mine.desktop"_s));
    QCOMPARE(readText(list), after);
}

void TestMimeDefaults::applicationName()
{
    QCOMPARE(MimeDefaults::applicationName(u"roller.desktop"_s), u"Archive Manager"_s);
    QCOMPARE(MimeDefaults::applicationName(u"kde-ark.desktop"_s), u"Ark"_s);
    // With no desktop file to read, the name falls back to the id without ".desktop".
    QCOMPARE(MimeDefaults::applicationName(u"gone.desktop"_s), u"gone"_s);
    QCOMPARE(MimeDefaults::desktopFile(u"kde-ark.desktop"_s), path(u"share/applications/kde/ark.desktop"_s));
}

QTEST_GUILESS_MAIN(TestMimeDefaults)
#include "tst_mimedefaults.moc"
