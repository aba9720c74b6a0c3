// The quick backup window offscreen: its controls, keys, menu, Esc during a run, the browse and
// history commands, auto close with the eject, the settings written only by Quit.
#include "DiskEject.h"
#include "ExplPaths.h"
#include "HemisphereButton.h"
#include "IniFile.h"
#include "PathLabel.h"
#include "QuickBackupTexts.h"
#include "Settings.h"
#include "TSaveForm1.h"
#include "UpDownField.h"

#include "support/DriveTable.h"
#include "support/Files.h"
#include "support/Keyboard.h"
#include "support/Programs.h"
#include "support/RecordingDialogs.h"
#include "support/Sandbox.h"
#include "support/TextsShownWhole.h"
#include "support/TranscriptLines.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace ksv;
using namespace ksv::test;
namespace T = ksv::QuickBackupTexts;

// Each private slot runs as one QTest case, with init before it and cleanup after it, so every
// case gets a fresh sandbox, drive table and dialog recorder.
class TestSaveForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void controlsAtStart();
    void refusedFolderShowsNoWindow();
    // The _data slots feed their twin one row at a time; the twin reads the columns with QFETCH
    // under the same names.
    void escDuringRun_data();
    void escDuringRun();
    void keysAndFilters();
    void dateMenu();
    void browseAndHistories();
    void autoCloseAndEject_data();
    void autoCloseAndEject();
    void ejectFailureStillSaves();
    void settingsOnlyAtQuit();
    void textsShownWhole();

private:
    // Maps a sandbox-relative path to the real one; because init maps drive C to "c", the form's
    // C:\Data is native("c/Data") on disk.
    QString native(const QString& relative) const { return m_box->path(relative); }
    // Writes the settings file under KESTRAVE_HOME, which init sets to c/Kestrave, before the form
    // is built. A failed QVERIFY here returns only from this helper, and the calling test goes on.
    void writeSettings(const QString& text)
    {
        QVERIFY(writeText(native(u"c/Kestrave/KSV_EXPL.INI"_s), text));
    }

    std::unique_ptr<Sandbox> m_box;
    // Receives the answers and folder picks queued by a test; texts() and asked record what the
    // form showed and which buttons it offered.
    RecordingDialogs* m_dialogs = nullptr;
};

void TestSaveForm::init()
{
    m_box = std::make_unique<Sandbox>();
    QVERIFY(m_box->isValid());
    // C and E are fixed and A is removable with 10 MiB (10 * 1024 * 1024 bytes), so each test has
    // a non-removable target and an ejectable one.
    QVERIFY(DriveTable()
                .fixed(u'C', native(u"c"_s))
                .fixed(u'E', native(u"e"_s))
                .removable(u'A', native(u"a"_s), 10 * 1024 * 1024)
                .install(m_box->drivesFile()));
    // Drives A and E get no file written to them, so their folders are made here to exist at all.
    QDir().mkpath(native(u"a"_s));
    QDir().mkpath(native(u"e"_s));
    setEnv("KESTRAVE_HOME", native(u"c/Kestrave"_s));
    // Fixes the clock so the date prefix is known: day 05 and month 03 give "0503" in day-month
    // order and "0305" in month-day order.
    setEnv("KESTRAVE_NOW", u"2026-03-05T10:00:00"_s);
    m_box->useTranscript();
    // Two files, one in a subfolder, give the run something to archive; autoCloseAndEject later
    // locks a.txt.
    QVERIFY(writeText(native(u"c/Data/a.txt"_s), u"alpha alpha alpha"_s));
    QVERIFY(writeText(native(u"c/Data/sub/b.txt"_s), u"beta"_s));
    // Every answer and text a test checks passes through this recorder, not through real dialogs.
    m_dialogs = new RecordingDialogs;
    installDialogs(m_dialogs);
}

void TestSaveForm::cleanup()
{
    // Detaches the recorder before the sandbox goes, so nothing is left pointing at this test's
    // objects.
    installDialogs(nullptr);
    // Moves the working folder out of the sandbox in case a run left it there, since reset removes
    // the sandbox folders.
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    m_box.reset();
}

void TestSaveForm::controlsAtStart()
{
    // Level 4, self-extracting and update are on, and the folder history remembers E:\Out as the
    // last target.
    writeSettings(u"[explo]\nlevel=4\nsfx=1\nupdate=1\n[HistoryShelDir]\nn0=E:\\Out\nlast=E:\\Out\n"_s);
    // The "-#" prefix hands the form a folder to back up, the same prefix the shell's folder verb
    // passes.
    TSaveForm1 form(u"-#C:\\Data"_s);
    QVERIFY(form.start());
    QVERIFY(form.isVisible());
    QCOMPARE(form.windowTitle(), T::caption());
    QCOMPARE(form.LbFileNbProcess->text(), T::processedFiles());
    QCOMPARE(form.BttnDelComboPath->toolTip(), T::delHistoryHint());
    QCOMPARE(form.BttnBrowse->toolTip(), T::browseHint());
    QCOMPARE(form.ZipBut->size(), QSize(90, 90));
    QVERIFY(form.ZipBut->font().bold());
    // The remembered options and the names they make.
    QCOMPARE(form.UpTxComp->value(), 4);
    QVERIFY(form.CBExe->isChecked() && form.CbUpdateZip->isChecked() && form.CbSubDir->isChecked());
    QCOMPARE(form.EdArchiveName->text(), u"Data"_s);
    QCOMPARE(form.LbDateZip->text(), u"0503"_s);
    QCOMPARE(form.LbZipExt->text(), u".Exe"_s);
    QCOMPARE(form.LbFileRep2Sav->text(), u"C:\\Data\\*.*"_s);
    QCOMPARE(form.LbFileDest->text(), u"E:\\Out\\0503Data.Exe"_s);
    QVERIFY(!form.isWide());
    QVERIFY(form.width() >= TSaveForm1::NarrowWidth);
    // "Self-extractive" off: the extension follows at once.
    form.CBExe->click();
    QCOMPARE(form.LbZipExt->text(), u".Zip"_s);
    QCOMPARE(form.LbFileDest->text(), u"E:\\Out\\0503Data.Zip"_s);
    form.close();
}

void TestSaveForm::refusedFolderShowsNoWindow()
{
    // The root of a drive is refused: start() shows one message and returns false before any
    // window appears.
    TSaveForm1 form(u"-#C:\\"_s);
    QVERIFY(!form.start());
    QVERIFY(!form.isVisible());
    QCOMPARE(m_dialogs->texts(), QStringList{T::rootRefusal()});
}

void TestSaveForm::escDuringRun_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("archived");
    // The answer is given to the cancel question raised by Esc, and "archived" says whether the
    // ZIP must exist afterwards.
    QTest::newRow("No: the run goes on") << int(Button::No) << true;
    QTest::newRow("Yes: the run stops") << int(Button::Yes) << false;
}

void TestSaveForm::escDuringRun()
{
    QFETCH(int, answer);
    QFETCH(bool, archived);
    // Forty files of 256 KiB make 10 MiB of data, enough for the run to stay busy while the 1 ms
    // poll below catches it at work.
    for (int i = 0; i < 40; ++i)
        QVERIFY(writeFile(native(u"c/Data/many/f%1.bin"_s.arg(i)), randomBytes(256 * 1024, quint32(i))));
    // No sfx key here, so the archive is a .Zip in E:\Out, as checked at the end.
    writeSettings(u"[HistoryShelDir]\nn0=E:\\Out\nlast=E:\\Out\n"_s);
    TSaveForm1 form(u"-#C:\\Data"_s);
    QVERIFY(form.start());
    // Gives the name field focus as a click would, so a focused widget exists to receive the Esc.
    QWidget* keys = focusAsByClick(form, form.EdArchiveName);
    QVERIFY(keys);
    // The single queued answer is used by the cancel question that the Esc raises.
    m_dialogs->answers = {Button(answer)};
    // Esc as soon as the engine is at work.
    bool pressed = false;
    bool namesLocked = false;
    QTimer poll;
    // The poll only fires if ZipButGo spins the event loop while it works; QVERIFY(pressed)
    // afterwards checks that it did. The pressed flag makes the first busy tick the only one that
    // acts.
    connect(&poll, &QTimer::timeout, &form, [&] {
        if (!pressed && form.backup().busy()) {
            pressed = true;
            // The names and the target stay as announced while the run uses them.
            namesLocked = !form.EdArchiveName->isEnabled() && !form.ComboPath->isEnabled() &&
                          !form.CBExe->isEnabled() && !form.ZipBut->isEnabled();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        }
    });
    poll.start(1);
    // Returns only when the run has ended, whether finished or stopped, so everything below sees
    // the final state.
    form.ZipButGo();
    poll.stop();
    QVERIFY(pressed);
    QVERIFY(namesLocked);
    // Once the run is over, the controls that were locked during it are enabled again.
    QVERIFY(form.EdArchiveName->isEnabled() && form.ComboPath->isEnabled() && form.ZipBut->isEnabled());
    QCOMPARE(m_dialogs->texts(), QStringList{T::cancelCompression()});
    QCOMPARE(m_dialogs->asked.first().buttons, (Buttons{Button::Yes, Button::No}));
    // The window stays whatever the answer.
    QVERIFY(form.isVisible());
    QVERIFY(!form.quitDone());
    // Answering No lets the run finish and write the archive; Yes stops it and leaves no archive.
    QCOMPARE(QFileInfo::exists(native(u"e/Out/0503Data.Zip"_s)), archived);
    if (!archived)
        QCOMPARE(form.Lb3dFinalInfos->text(), T::prematureCancel());
    form.close();
}

void TestSaveForm::keysAndFilters()
{
    TSaveForm1 form(u"-#C:\\Data"_s);
    QVERIFY(form.start());
    QWidget* combo = focusAsByClick(form, form.ComboWildCar);
    QVERIFY(combo);
    // Clearing first makes the typed text the whole filter, so the expected value is exactly what
    // survives the key filter.
    form.ComboWildCar->clearEditText();
    // A star, a dot and letters can be typed; a question mark cannot.
    typeText(combo, u"*.t?xt"_s);
    QCOMPARE(form.ComboWildCar->currentText(), u"*.txt"_s);
    QCOMPARE(form.LbFileRep2Sav->text(), u"C:\\Data\\*.txt"_s);
    // Enter keeps it in the history.
    QTest::keyClick(combo, Qt::Key_Return);
    QCOMPARE(form.ComboWildCar->itemText(0), u"*.txt"_s);

    form.ComboPath->setEditText(u"E:\\Out"_s);
    QWidget* name = focusAsByClick(form, form.EdArchiveName);
    form.EdArchiveName->clear();
    // Slash and pipe are dropped as they are typed, so "My/Save|2" becomes "MySave2".
    typeText(name, u"My/Save|2"_s);
    QCOMPARE(form.EdArchiveName->text(), u"MySave2"_s);
    QVERIFY(form.LbFileDest->text().endsWith(u"\\0503MySave2.Zip"_s));

    // F5 switches between the narrow and the wide form, Details too.
    const int narrow = form.width();
    QTest::keyClick(name, Qt::Key_F5);
    QVERIFY(form.isWide());
    QVERIFY(form.width() > narrow);
    QVERIFY(form.ListBox3->isVisible());
    form.BtDetails->click();
    QVERIFY(!form.isWide());
    // Details toggles back to exactly the width the narrow form had before F5.
    QCOMPARE(form.width(), narrow);

    // F9 hands the work folder to the program launcher.
    QTest::keyClick(name, Qt::Key_F9);
    // The launcher action is recorded in the transcript with the Sas_Zip folder under
    // KESTRAVE_HOME, which drive C shows as C:\Kestrave.
    QVERIFY(m_box->transcript().contains(u"act|explore|C:\\Kestrave\\Sas_Zip\\"_s));
    form.close();
}

void TestSaveForm::dateMenu()
{
    TSaveForm1 form(u"-#C:\\Data"_s);
    QVERIFY(form.start());
    // Builds the menu texts from a sample name, one per order, with day-month checked by default.
    form.FormatDateClick();
    QCOMPARE(form.JJMM->text(), u"DayMonthArchive.zip -> 0503MyDatas.zip"_s);
    QCOMPARE(form.MMJJ->text(), u"MonthDayArchive.zip -> 0305MyDatas.zip"_s);
    QVERIFY(form.JJMM->isChecked() && !form.MMJJ->isChecked());
    // The two entries act as a pair: checking one unchecks the other.
    form.MMJJ->trigger();
    QVERIFY(!form.JJMM->isChecked() && form.MMJJ->isChecked());
    QCOMPARE(form.LbDateZip->text(), u"0305"_s);
    // Written at once, unlike the other options.
    const QString settings = ExplPaths::fromProgramFolder().settingsFile;
    // "dm" is 0 for month-day order and 1 for day-month order, written the moment an entry is
    // chosen.
    QCOMPARE(IniFile(settings).readString(u"general"_s, u"dm"_s), u"0"_s);
    form.JJMM->trigger();
    QCOMPARE(form.LbDateZip->text(), u"0503"_s);
    QCOMPARE(IniFile(settings).readString(u"general"_s, u"dm"_s), u"1"_s);
    // "Date Prefix" off: no prefix.
    form.CBDatePrefix->click();
    QCOMPARE(form.LbDateZip->text(), QString());
    form.close();
}

void TestSaveForm::browseAndHistories()
{
    TSaveForm1 form(u"-#C:\\Data"_s);
    QVERIFY(form.start());
    // A folder chosen becomes the target, with a trailing backslash; a cancelled dialog gives C:\.
    m_dialogs->paths = {u"E:\\Chosen"_s, std::nullopt};
    form.BrowseClick();
    QCOMPARE(form.ComboPath->currentText(), u"E:\\Chosen\\"_s);
    QCOMPARE(form.LbFileDest->text(), u"E:\\Chosen\\0503Data.Zip"_s);
    form.BrowseClick();
    QCOMPARE(form.ComboPath->currentText(), u"C:\\"_s);
    QCOMPARE(form.LbFileDest->text(), u"C:\\0503Data.Zip"_s);
    // Each target is put at the top of the history, so the latest, C:\, sits above E:\Chosen\.
    QCOMPARE(form.ComboPath->itemText(0), u"C:\\"_s);
    QCOMPARE(form.ComboPath->itemText(1), u"E:\\Chosen\\"_s);
    // "-" refills the combo with the drives.
    form.DelComboPathClick();
    QStringList items;
    for (int i = 0; i < form.ComboPath->count(); ++i)
        items << form.ComboPath->itemText(i);
    // The refill lists the drives of the table installed by init, in letter order, and drops the
    // typed history.
    QCOMPARE(items, (QStringList{u"A:\\"_s, u"C:\\"_s, u"E:\\"_s}));
    // A double click on "Filters :" clears the filter history.
    form.ComboWildCar->addItem(u"*.doc"_s);
    QTest::mouseDClick(form.LbFilters, Qt::LeftButton);
    QCOMPARE(form.ComboWildCar->count(), 0);
    // With the history empty, the filter falls back to *.*.
    QCOMPARE(form.ComboWildCar->currentText(), u"*.*"_s);
    // A click on the picture opens the target in the file manager.
    QTest::mouseClick(form.Image1, Qt::LeftButton);
    QCOMPARE(actionsIn(m_box->transcript(), u"explore"_s), QStringList{u"act|explore|C:\\"_s});
    QVERIFY(form.backup().log().lines().contains(u"-Open explorer : C:\\"_s));
    form.close();
}

void TestSaveForm::autoCloseAndEject_data()
{
    QTest::addColumn<bool>("fileInUse");
    QTest::newRow("clean run: closes and ejects") << false;
    // The run is the same in both rows; only a lock on one source file sets the two apart.
    QTest::newRow("a file in use: stays, ejects nothing") << true;
}

void TestSaveForm::autoCloseAndEject()
{
    QFETCH(bool, fileInUse);
    // Eject and auto close are both on, with the removable drive A as the target.
    writeSettings(u"[explo]\neject=1\nclose=1\n[HistoryShelDir]\nn0=A:\\\nlast=A:\\\n"_s);
    int held = -1;
    if (fileInUse) {
        held = ::open(QFile::encodeName(native(u"c/Data/a.txt"_s)).constData(), O_RDONLY);
        QVERIFY(held >= 0);
        // An exclusive flock on a.txt makes that one file unreadable to the run while the others
        // are still archived.
        QCOMPARE(::flock(held, LOCK_EX), 0);
    }
    TSaveForm1 form(u"-#C:\\Data"_s);
    QVERIFY(form.start());
    form.ZipButGo();
    // The lock is held only for the length of the run and is released as soon as ZipButGo returns.
    if (held >= 0)
        ::close(held);
    // The archive exists in both rows: a file in use does not stop the other files from being
    // saved.
    QVERIFY(QFileInfo::exists(native(u"a/0503Data.Zip"_s)));
    const QStringList ejects = actionsIn(m_box->transcript(), u"eject"_s);
    if (fileInUse) {
        // Gives a queued close the chance to run, so "still visible" is not just a close that has
        // not happened yet.
        QTest::qWait(50);
        QVERIFY(form.isVisible());
        QCOMPARE(form.windowTitle(), T::failureCaption());
        QCOMPARE(ejects, QStringList());
        form.close();
    } else {
        // The auto close comes later through the event loop, so the check retries until quitDone()
        // turns true.
        QTRY_VERIFY(form.quitDone());
        QVERIFY(!form.isVisible());
        // The transcript is read again here because the eject is recorded only once the close has
        // run.
        QCOMPARE(actionsIn(m_box->transcript(), u"eject"_s), QStringList{u"act|eject|A:"_s});
    }
}

void TestSaveForm::ejectFailureStillSaves()
{
    // Eject is on but auto close is off, so the eject happens only when the user quits.
    writeSettings(u"[explo]\neject=1\n[HistoryShelDir]\nn0=A:\\\nlast=A:\\\n"_s);
    TSaveForm1 form(u"-#C:\\Data"_s);
    QVERIFY(form.start());
    form.ZipButGo();
    // The medium is gone by the time the user quits: the eject fails.
    QVERIFY(DriveTable()
                .fixed(u'C', native(u"c"_s))
                .removable(u'A', native(u"a"_s))
                .present(false)
                .install(m_box->drivesFile()));
    form.CkBtt3DQuitter();
    // The eject failure is the only message shown, and the quit still completes.
    QCOMPARE(m_dialogs->texts(), QStringList{QString::fromLatin1(TDiskEject::CouldNotEject)});
    QVERIFY(form.quitDone());
    const QString settings = ExplPaths::fromProgramFolder().settingsFile;
    // The level key proves that the settings were written even though the eject failed.
    QVERIFY(IniFile(settings).keyExists(u"explo"_s, u"level"_s));
    QVERIFY(readText(ExplPaths::fromProgramFolder().logFile).contains(u"Close KSV_EXPLO"_s));
}

void TestSaveForm::settingsOnlyAtQuit()
{
    const QString settings = ExplPaths::fromProgramFolder().settingsFile;
    {
        TSaveForm1 form(u"-#C:\\Data"_s);
        QVERIFY(form.start());
        form.CbUpdateZip->click();
        form.ComboPath->setEditText(u"E:\\Out"_s);
        // The window's close button ends without writing anything.
        form.close();
        QVERIFY(!form.quitDone());
    }
    // Neither the option section nor the folder history exists after a close, even though both
    // were changed.
    QVERIFY(!IniFile(settings).sectionExists(u"explo"_s));
    QVERIFY(!IniFile(settings).sectionExists(u"HistoryShelDir"_s));
    {
        TSaveForm1 form(u"-#C:\\Data"_s);
        QVERIFY(form.start());
        form.CbUpdateZip->click();
        form.UpTxComp->setValue(8);
        form.ComboPath->setEditText(u"E:\\Out"_s);
        // Quit writes the options changed in this run, level 8 and update on, and the typed target
        // as the last folder.
        form.CkBtt3DQuitter();
        QVERIFY(form.quitDone());
    }
    const ExploSettings saved = ExploSettings::load(IniFile(settings));
    QVERIFY(saved.update);
    QCOMPARE(saved.level, 8);
    QCOMPARE(IniFile(settings).readString(u"HistoryShelDir"_s, u"last"_s), u"E:\\Out"_s);
    // The next start finds them.
    TSaveForm1 again(u"-#C:\\Data"_s);
    QVERIFY(again.start());
    QVERIFY(again.CbUpdateZip->isChecked());
    QCOMPARE(again.ComboPath->currentText(), u"E:\\Out"_s);
    again.close();
}

void TestSaveForm::textsShownWhole()
{
    // The path labels and the status bar cut long texts on purpose (their tooltips hold them).
    const QStringList cut{u"LbFileRep2Sav"_s, u"LbFileDest"_s, u"LbFileBgZipd"_s, u"StatusPanel"_s};
    // A removable target: the run ends with the longest of the final words.
    writeSettings(u"[HistoryShelDir]\nn0=A:\\\nlast=A:\\\n"_s);
    TSaveForm1 form(u"-#C:\\Data"_s);
    QVERIFY(form.start());
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // clippedTexts lists the widgets, the cut ones aside, whose text does not fit; an empty join
    // means none are clipped.
    QCOMPARE(clippedTexts(&form, cut).join(u"; "_s), QString());
    const QWidget* zip = form.ZipBut;
    // ZipBut's place before the run and the wide form, compared after both.
    const QPoint zipAt = zip->mapTo(&form, QPoint());
    form.ZipButGo();
    QCOMPARE(form.Lb3dFinalInfos->text(), T::removableWarning());
    QCOMPARE(clippedTexts(&form, cut).join(u"; "_s), QString());
    form.DetailsClick();
    QCOMPARE(clippedTexts(&form, cut).join(u"; "_s), QString());
    // The narrow form's controls stay where they were: the final word and the wide form do not
    // push them.
    QCOMPARE(zip->mapTo(&form, QPoint()), zipAt);
    // Every control lies whole inside the window, the run's panel below the buttons.
    for (const QString& line : layoutSnapshot(&form).mid(1)) {
        const QStringList parts = line.split(u' ');
        const QStringList at = parts.at(1).split(u',');
        const QStringList size = parts.at(2).split(u'x');
        const QRect r(at.at(0).toInt(), at.at(1).toInt(), size.at(0).toInt(), size.at(1).toInt());
        QVERIFY2(form.rect().contains(r), qPrintable(line + u" outside "_s + layoutSnapshot(&form).first()));
    }
    const QWidget* run = form.findChild<QWidget*>(u"PnRun"_s);
    QVERIFY(run->isVisible());
    // The run panel's top is at or below the bottom of the Details button.
    QVERIFY(run->mapTo(&form, QPoint()).y() >=
            form.BtDetails->mapTo(&form, QPoint()).y() + form.BtDetails->height());
    // The panel's bottom edge does not go below the top of the status bar.
    QVERIFY(run->mapTo(&form, QPoint(0, run->height())).y() <= form.statusBar()->mapTo(&form, QPoint()).y());
    form.close();
}

// QTEST_MAIN makes the QApplication that the widget tests need.
QTEST_MAIN(TestSaveForm)
#include "test_save_form.moc"
