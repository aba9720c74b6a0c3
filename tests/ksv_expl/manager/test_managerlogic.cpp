// Pieces of the archive manager without a window: the command-line argument forms, the
// self-extractor settings the pages give, the icons of icon files, programs and pictures, and
// the folder combos' keys.

#include "ArchiveArgument.h"
#include "IconFixtures.h"
#include "IconResources.h"
#include "ManagerPaths.h"
#include "ManagerTestSupport.h"
#include "SelfExtractorChoices.h"

#include <QTest>
#include <QtEndian>

using namespace ksv;
using namespace ksv::test;
using namespace Qt::StringLiterals;

// Registers SelfExtractorChoices with Qt's meta-type system, which QTest::addColumn and QFETCH
// need in order to store it in a data row and read it back.
Q_DECLARE_METATYPE(ksv::SelfExtractorChoices)

class TestManagerLogic : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives one command-line argument, the files to create first, and the page, path and
    // picture that resolve must return. In these rows "-!" gives the Extract page with
    // Zip2Files.gif, "-&" gives the Convert page with Zip2Exe.gif, and no prefix gives the None
    // page with an empty picture.
    void argumentForms_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QStringList>("existing"); // files made on C: first
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("picture");
        // The pages go into an int column, so the enum values are cast here and the result's page
        // is cast the same way before it is compared.
        const int none = int(ArchiveArgument::Page::None), extract = int(ArchiveArgument::Page::Extract),
                  convert = int(ArchiveArgument::Page::Convert);
        QTest::newRow("-! extract") << u"-!C:\\a.zip"_s << QStringList{u"a.zip"_s} << extract
                                    << u"C:\\a.zip"_s << u"Zip2Files.gif"_s;
        QTest::newRow("-& convert") << u"-&C:\\a.zip"_s << QStringList{u"a.zip"_s} << convert
                                    << u"C:\\a.zip"_s << u"Zip2Exe.gif"_s;
        // Both the drive letter and the folder are typed in lower case. The expected path takes
        // the case of what exists on disk: "C:" and "Data", as made by the fixture.
        QTest::newRow("long form, case of the disk")
            << u"-!c:\\data\\my archive.zip"_s << QStringList{u"Data/my archive.zip"_s} << extract
            << u"C:\\Data\\my archive.zip"_s << u"Zip2Files.gif"_s;
        // The test turns %C into the fixture's C: root, so the argument holds a native path with
        // forward slashes. The result is still expected in backslash form.
        QTest::newRow("native path") << u"-&%C/Data/b.exe"_s << QStringList{u"Data/b.exe"_s} << convert
                                     << u"C:\\Data\\b.exe"_s << u"Zip2Exe.gif"_s;
        // With bare.zip present, the name is expected to get an upper-case ".ZIP", even though the
        // file on disk has a lower-case extension.
        QTest::newRow("no dot: the ZIP when there")
            << u"-!C:\\Data\\bare"_s << QStringList{u"Data/bare.zip"_s} << extract << u"C:\\Data\\bare.ZIP"_s
            << u"Zip2Files.gif"_s;
        // Nothing exists here, and the name is expected to get ".EXE".
        QTest::newRow("no dot: else the program") << u"-&C:\\Data\\bare"_s << QStringList{} << convert
                                                  << u"C:\\Data\\bare.EXE"_s << u"Zip2Exe.gif"_s;
        // The only dot is in the folder "v1.2". No extension is expected to be added, so a dot in
        // a folder name does not count as the file's extension.
        QTest::newRow("a dot in a folder only")
            << u"-!C:\\v1.2\\bare"_s << QStringList{} << extract << u"C:\\v1.2\\bare"_s << u"Zip2Files.gif"_s;
        // Without a prefix, the existing extension ".exe" is expected to be replaced by ".ZIP".
        QTest::newRow("no prefix: extension made .ZIP")
            << u"C:\\Data\\x.exe"_s << QStringList{} << none << u"C:\\Data\\x.ZIP"_s << QString();
        // A relative name resolves against the current folder, which argumentForms sets to C:\Data
        // for the call.
        QTest::newRow("relative to the current folder")
            << u"-!rel.zip"_s << QStringList{u"Data/rel.zip"_s} << extract << u"C:\\Data\\rel.zip"_s
            << u"Zip2Files.gif"_s;
    }

    // Creates the Data folder and the row's files under the fixture's C: root, then resolves the
    // argument with Data as the current folder. The current folder is put back before any
    // QCOMPARE, because a failing QCOMPARE returns at once and would otherwise leave the process
    // inside the fixture folder.
    void argumentForms()
    {
        QFETCH(QString, argument);
        QFETCH(QStringList, existing);
        QFETCH(int, page);
        QFETCH(QString, path);
        QFETCH(QString, picture);
        ManagerFixture fx;
        QDir(fx.c(u"Data"_s)).mkpath(u"."_s);
        for (const QString& file : existing)
            writeFile(fx.c(file), "x");
        // Drops the last character of fx.c() before it stands in for %C in front of "/Data/b.exe".
        argument.replace(u"%C"_s, fx.c().chopped(1));
        const QString current = QDir::currentPath();
        QDir::setCurrent(fx.c(u"Data"_s));
        const ArchiveArgument resolved = ArchiveArgument::resolve(argument);
        QDir::setCurrent(current);
        QCOMPARE(int(resolved.page), page);
        QCOMPARE(resolved.path, path);
        QCOMPARE(resolved.picture, picture);
    }

    // Every row starts from base (title, default folder, message) and changes a few choices. It
    // then gives the expected option bits, message, default folder, command line and overwrite
    // mode that settings() must produce.
    void selfExtractorSettings_data()
    {
        using Buttons = SelfExtractorChoices::MessageButtons;
        QTest::addColumn<SelfExtractorChoices>("choices");
        QTest::addColumn<unsigned>("options");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("overwrite");

        SelfExtractorChoices base;
        base.title = u"Setup"_s;
        base.defaultFolder = u"C:\\Target\\"_s;
        base.message = u"Go"_s;
        // With the message box off, the message "Go" is expected to be left out entirely.
        // AllowChanges is the only option bit, and the overwrite mode is Confirm.
        QTest::newRow("design values") << base << SfxOption::AllowChanges << QString() << u"C:\\Target\\"_s
                                       << QString() << int(SfxOverwriteMode::Confirm);
        SelfExtractorChoices c = base;
        c.lockOptions = true;
        c.automaticExtraction = true;
        c.endMessage = false;
        // Locking the options removes AllowChanges. Automatic extraction adds AutoRunWithBang, and
        // turning the end message off adds NoSuccessMessage.
        QTest::newRow("locked, automatic, no end message")
            << c << (SfxOption::AutoRunWithBang | SfxOption::NoSuccessMessage) << QString()
            << u"C:\\Target\\"_s << QString() << int(SfxOverwriteMode::Confirm);
        c = base;
        c.messageBox = true;
        c.buttons = Buttons::YesNo;
        // With the message box on, Yes/No puts QChar(2) in front of the message and OK/Cancel puts
        // QChar(1). The Ok and None rows below expect the message without any prefix.
        QTest::newRow("Yes No") << c << SfxOption::AllowChanges << (QChar(2) + u"Go"_s) << u"C:\\Target\\"_s
                                << QString() << int(SfxOverwriteMode::Confirm);
        c.buttons = Buttons::OkCancel;
        QTest::newRow("Ok Cancel") << c << SfxOption::AllowChanges << (QChar(1) + u"Go"_s)
                                   << u"C:\\Target\\"_s << QString() << int(SfxOverwriteMode::Confirm);
        c.buttons = Buttons::Ok;
        QTest::newRow("Button Ok") << c << SfxOption::AllowChanges << u"Go"_s << u"C:\\Target\\"_s
                                   << QString() << int(SfxOverwriteMode::Confirm);
        c.buttons = Buttons::None;
        QTest::newRow("none ticked") << c << SfxOption::AllowChanges << u"Go"_s << u"C:\\Target\\"_s
                                     << QString() << int(SfxOverwriteMode::Confirm);
        c = base;
        c.defaultFolder = u"TEMP Dir user"_s;
        c.runFile = true;
        // The default folder "TEMP Dir user" is expected to become "><". Running a file adds
        // ConfirmCommandLine even while the command is still empty.
        QTest::newRow("temporary folder, run without a choice")
            << c << (SfxOption::AllowChanges | SfxOption::ConfirmCommandLine) << QString() << u"><"_s
            << QString() << int(SfxOverwriteMode::Confirm);
        // The chosen file is expected to reach the command line upper-cased and prefixed with
        // "><", as "><DATA\SUB\SETUP.SH". Overwrite adds NeverAskOverwrite and switches the mode
        // to Always.
        c.command = runAfterCommand(u"Data\\Sub\\"_s, u"Setup.sh"_s);
        c.overwrite = true;
        QTest::newRow("run the chosen file, overwrite")
            << c << (SfxOption::AllowChanges | SfxOption::ConfirmCommandLine | SfxOption::NeverAskOverwrite)
            << QString() << u"><"_s << u"><DATA\\SUB\\SETUP.SH"_s << int(SfxOverwriteMode::Always);
        c = base;
        c.command = u"><A.SH"_s; // chosen, but "Run a file after extraction" off
        // Because running is off, the chosen command is expected to be dropped, leaving an empty
        // command line.
        QTest::newRow("a choice without run")
            << c << SfxOption::AllowChanges << QString() << u"C:\\Target\\"_s << QString()
            << int(SfxOverwriteMode::Confirm);
    }

    // Sets icon bytes on every row, then checks that the caption always comes from the title, that
    // Unused4 is never set, and that the icon bytes pass through unchanged.
    void selfExtractorSettings()
    {
        QFETCH(SelfExtractorChoices, choices);
        QFETCH(unsigned, options);
        QFETCH(QString, message);
        QFETCH(QString, folder);
        QFETCH(QString, command);
        QFETCH(int, overwrite);
        choices.icon = "ICON";
        const SfxSettings s = choices.settings();
        QCOMPARE(s.caption, u"Setup"_s);
        QCOMPARE(s.options, options);
        QVERIFY(!s.has(SfxOption::Unused4));
        QCOMPARE(s.message, message);
        QCOMPARE(s.defaultFolder, folder);
        QCOMPARE(s.commandLine, command);
        QCOMPARE(int(s.overwriteMode), overwrite);
        QCOMPARE(s.icon, QByteArray("ICON"));
    }

    void iconFileImages()
    {
        const QList<Image> images{{16, "sixteen"}, {32, "thirty-two"}, {48, "forty-eight"}};
        // The ICO header's type field is 1 for icons and 2 for cursors, and both are read the same
        // way. Each of the three images comes out as a one-image icon file with the same width and
        // data. The check at offset 2 shows that the type field of the result is 1 even when the
        // source is a cursor.
        for (const quint16 type : {quint16(1), quint16(2)}) {
            const QByteArray file = iconFile(images, type);
            QCOMPARE(IconResources::count(file, u"x.ico"_s), 3);
            for (int i = 0; i < 3; ++i) {
                const auto icon = IconResources::extract(file, u"x.ico"_s, i);
                QVERIFY(icon);
                QCOMPARE(int(icon->format), int(IconResources::Format::Ico));
                const QList<Image> one = icoImages(icon->bytes);
                QCOMPARE(one.size(), 1);
                QCOMPARE(one[0].width, images[i].width);
                QCOMPARE(one[0].data, images[i].data);
                QCOMPARE(qFromLittleEndian<quint16>(icon->bytes.constData() + 2), quint16(1)); // an icon
            }
            // Indices past the last image, and negative indices, yield no icon.
            QVERIFY(!IconResources::extract(file, u"x.ico"_s, 3));
            QVERIFY(!IconResources::extract(file, u"x.ico"_s, -1));
        }
    }

    void programIconGroups_data()
    {
        QTest::addColumn<bool>("plus");
        QTest::newRow("PE32") << false;
        QTest::newRow("PE32+") << true;
    }

    // Run once as PE32 and once as PE32+, so both optional-header layouts reach the same resource
    // tree.
    void programIconGroups()
    {
        QFETCH(bool, plus);
        const QByteArray exe = program(twoGroups(), plus);
        // Groups in resource order: id 2 (two images), then id 5.
        QCOMPARE(IconResources::count(exe, u"lib.dll"_s), 2);
        const auto first = IconResources::extract(exe, u"lib.dll"_s, 0);
        QVERIFY(first);
        const QList<Image> images = icoImages(first->bytes);
        QCOMPARE(images.size(), 2);
        QCOMPARE(images[0].width, 16);
        QCOMPARE(images[0].data, QByteArray("image-one-16"));
        QCOMPARE(images[1].width, 48);
        QCOMPARE(images[1].data, QByteArray("image-seven-48"));
        const auto second = IconResources::extract(exe, u"lib.dll"_s, 1);
        QVERIFY(second);
        QCOMPARE(icoImages(second->bytes).size(), 1);
        QCOMPARE(icoImages(second->bytes)[0].data, QByteArray("image-two-32"));
        QVERIFY(!IconResources::extract(exe, u"lib.dll"_s, 2));
        // A program without icons holds none.
        const QByteArray plain = program({{24, 1, "manifest"}}, plus);
        QCOMPARE(IconResources::count(plain, u"a.exe"_s), 0);
        QVERIFY(!IconResources::extract(plain, u"a.exe"_s, 0));
    }

    // Checks only that damaged input neither crashes nor hangs, so most return values are ignored.
    // After a truncation, any icon that is still returned must not be empty.
    void damagedProgramsGiveNoIconAndNoCrash()
    {
        const QByteArray exe = program(twoGroups(), false);
        // Every truncation of the file.
        for (qsizetype length = 0; length < exe.size(); ++length) {
            const QByteArray cut = exe.left(length);
            IconResources::count(cut, u"a.exe"_s);
            for (int i = 0; i < 3; ++i) {
                if (const auto icon = IconResources::extract(cut, u"a.exe"_s, i))
                    QVERIFY(!icon->bytes.isEmpty());
            }
        }
        // Every byte of the headers and the resource tree set to 0xFF in turn.
        for (qsizetype at = 0; at < exe.size(); ++at) {
            QByteArray bad = exe;
            bad[at] = static_cast<char>(0xFF);
            IconResources::count(bad, u"a.exe"_s);
            IconResources::extract(bad, u"a.exe"_s, 0);
            IconResources::extract(bad, u"a.exe"_s, 1);
        }
        // A directory entry leading back to the root would loop for ever: the icon groups'
        // entry (the second) made one.
        QByteArray loop = exe;
        // In the file built by program(), the resource directory's root lies at file offset 0x200.
        const qint64 root = 0x200;
        // Skips the 16-byte directory header and the 8-byte first entry, then points the second
        // entry's offset field, +4, at 0 with the subdirectory bit set. That entry now leads back
        // to the root, and count must stop and return 0.
        put32(loop, root + 16 + 8 + 4, 0x80000000u);
        QCOMPARE(IconResources::count(loop, u"a.exe"_s), 0);
        // An icon file whose image lies beyond its end.
        QByteArray ico = iconFile({{32, "data"}});
        // Offset 6 is the first 16-byte directory entry after the ICO header. Its field at +12 is
        // the image offset, and 4000 lies past the end of the file.
        put32(ico, 6 + 12, 4000);
        QCOMPARE(IconResources::count(ico, u"a.ico"_s), 0);
    }

    // Pictures are recognised by their content: PNG bytes under a .bin name still count as a PNG.
    // The SVG row uses an upper-case extension. Plain text yields no icon.
    void pictures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("format"); // -1: no icon
        QTest::newRow("png") << u"a.png"_s << QByteArray("\x89PNG\r\n\x1a\n....")
                             << int(IconResources::Format::Png);
        QTest::newRow("png named otherwise")
            << u"a.bin"_s << QByteArray("\x89PNG\r\n\x1a\n....") << int(IconResources::Format::Png);
        QTest::newRow("svg") << u"logo.SVG"_s << QByteArray("<svg xmlns='http://www.w3.org/2000/svg'/>")
                             << int(IconResources::Format::Svg);
        QTest::newRow("xpm") << u"a.xpm"_s << QByteArray("/* XPM */\nstatic char* a[] = {};")
                             << int(IconResources::Format::Xpm);
        QTest::newRow("text") << u"a.txt"_s << QByteArray("hello") << -1;
    }

    void pictures()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(int, format);
        // A picture counts as exactly one icon, comes back byte for byte, and index 1 never
        // exists.
        QCOMPARE(IconResources::count(bytes, name), format < 0 ? 0 : 1);
        const auto icon = IconResources::extract(bytes, name, 0);
        QCOMPARE(bool(icon), format >= 0);
        if (icon) {
            QCOMPARE(int(icon->format), format);
            QCOMPARE(icon->bytes, bytes);
        }
        QVERIFY(!IconResources::extract(bytes, name, 1));
    }

    void pathKeysAndExtensions()
    {
        // Accepted keys include letters, digits, a space, some punctuation, the backslash, and the
        // control characters \b and \r. The forward slash, %, é and the characters in the second
        // string are rejected.
        for (const QChar c : u"Aza09 @!#$&*-.:\\_~\b\r"_s)
            QVERIFY2(ManagerPaths::isPathKey(c), qPrintable(QString(c)));
        for (const QChar c : u"?/\"<>|%é+,;="_s)
            QVERIFY2(!ManagerPaths::isPathKey(c), qPrintable(QString(c)));
        // Only the text after the last dot of the file name is replaced. The dot in the folder
        // "a.b" is left alone, "name" without a dot gets the extension appended, and "y.tar.gz"
        // loses only ".gz".
        QCOMPARE(ManagerPaths::changeExtension(u"C:\\a.b\\name.zip"_s, u".EXE"_s), u"C:\\a.b\\name.EXE"_s);
        QCOMPARE(ManagerPaths::changeExtension(u"C:\\a.b\\name"_s, u".ZIP"_s), u"C:\\a.b\\name.ZIP"_s);
        QCOMPARE(ManagerPaths::changeExtension(u"/x/y.tar.gz"_s, u".zip"_s), u"/x/y.tar.zip"_s);
        QCOMPARE(ManagerPaths::fileNamePart(u"C:\\a.b\\name.zip"_s), u"name.zip"_s);
    }
};

// Runs the tests under a QCoreApplication, so no window system is needed.
QTEST_GUILESS_MAIN(TestManagerLogic)
#include "test_managerlogic.moc"
