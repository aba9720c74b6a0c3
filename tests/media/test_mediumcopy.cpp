// Tests of the medium check and the copy to the destination (MediumCopy) on the simulated
// drives: the disk prompt and its answers, the weekday disk set, the write test, the label
// history written back to the drive file, the four ways out when the archive does not fit, and
// the texts of the copy's results. Answers come from a script file; questions are read back
// from the transcript.
#include "MediumCopy.h"

#include "MediaTestSupport.h"
#include "Transcript.h"

#include <QTest>

using namespace ksv;
using namespace ksv::test;

namespace {

// Builds the disk prompt's text: the medium description and the drive letter go between fixed
// sentences. The result holds raw \r characters, so noMedium passes it through Transcript::escape
// before comparing it with a line read back from the transcript.
QString diskPrompt(const QString& what, const QString& letter = QStringLiteral("A"))
{
    return QStringLiteral("Put ") + what + QStringLiteral(" in the unit : ") + letter +
           QStringLiteral(":\\\r\rCheck for a not read only Floppy disk.\r\r"
                          "If you cancel (ESC Key),your archive will be copied on hard disk C:\\.");
}

// The single log line the medium check writes when it gives up on the removable drive and moves
// the run to C:\, whether by Cancel, by an unanswered script or by the prompt bound.
const QString NoInsertion = QStringLiteral("NO floppy disk insertion. Backup copy on C:\\");
// The error line the copy reports when the four-options dialog ends without a copy, either by
// Abort or by reaching MediumCopy::MaxFourOptionRounds.
const QString Rejection = QStringLiteral("Split rejection or cancel by user.");

} // namespace

// Drives MediumCopy directly, not through the executable, so each test can inspect what the
// RecordingHost collected and change the simulated drives from inside a dialog hook.
class TestMediumCopy : public QObject
{
    Q_OBJECT

private:
    // Rebuilt for every test by init and destroyed by cleanup. The fixture's destructor puts plain
    // scripted dialogs back and clears the script and transcript variables, so hooks, drive keys
    // and answers never carry over to the next test.
    std::unique_ptr<MediaFixture> m_fx;

    // Every MediumCopy reports to the fixture's one RecordingHost, so the log, errors and captions
    // fields gather lines from every medium built in the same test.
    MediumCopy medium(bool rotating = false)
    {
        MediumCopy m(m_fx->host);
        m.rotatingSet = rotating;
        return m;
    }

private slots:
    void init() { m_fx = std::make_unique<MediaFixture>(); }
    void cleanup() { m_fx.reset(); }

    // Today is the fixture's Tuesday. With a valid mark, writeCount is the stored count and
    // nextLabel is that count plus one with the stored weekday. With no valid mark, writeCount is
    // 1 and nextLabel is KSV-1 with today's weekday.
    void readVolLabel_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("rotating");
        QTest::addColumn<int>("writeCount");
        QTest::addColumn<int>("weekday");
        QTest::addColumn<QString>("nextLabel");
        // Today is a Tuesday: weekday 3.
        QTest::newRow("fresh medium") << "" << false << 1 << 3 << "KSV-1-3";
        // With the set on, a label that is not a KSV mark is treated like an empty one, giving
        // count 1 and today's weekday.
        QTest::newRow("foreign label") << "BACKUPS" << true << 1 << 3 << "KSV-1-3";
        // With the set on, weekday 2 is reported as it stands. The next label raises the count
        // from 4 to 5 and keeps the 2.
        QTest::newRow("Monday disk, set on") << "KSV-4-2" << true << 4 << 2 << "KSV-5-2";
        // With the set off, only the reported weekday changes to today's 3. The next label still
        // keeps the stored weekday, KSV-5-2.
        QTest::newRow("Monday disk, set off: passes as today's") << "KSV-4-2" << false << 4 << 3 << "KSV-5-2";
        // The mark is matched without regard to case, but the next label is always written in
        // upper case.
        QTest::newRow("lower case mark") << "ksv-12-6" << true << 12 << 6 << "KSV-13-6";
        // Weekday 0 is reported as today, yet the next label carries the 0 forward unchanged.
        QTest::newRow("weekday 0 counts as today") << "KSV-2-0" << true << 2 << 3 << "KSV-3-0";
        // From this row down, each malformed mark falls back to the fresh-medium values: count 1,
        // weekday 3 and KSV-1-3. This covers a non-digit count, an empty or missing weekday, a
        // sign, a weekday above 7 and a count that overflows int.
        QTest::newRow("count not a number") << "KSV-x-2" << true << 1 << 3 << "KSV-1-3";
        QTest::newRow("weekday not a number") << "KSV-4-" << true << 1 << 3 << "KSV-1-3";
        QTest::newRow("one field only") << "KSV-4" << true << 1 << 3 << "KSV-1-3";
        QTest::newRow("signed count") << "KSV-+4-2" << true << 1 << 3 << "KSV-1-3";
        QTest::newRow("weekday beyond Saturday") << "KSV-4-9" << true << 1 << 3 << "KSV-1-3";
        QTest::newRow("count beyond int") << "KSV-99999999999-2" << true << 1 << 3 << "KSV-1-3";
    }
    // The drive file's label key is the only input. The label comes back as stored, even when it
    // is rejected as a mark.
    void readVolLabel()
    {
        QFETCH(QString, label);
        QFETCH(bool, rotating);
        m_fx->setDrive(QStringLiteral("A"), QStringLiteral("label"), label);
        // A trailing backslash on the root path is accepted here.
        const MediumCopy::VolumeLabelInfo info = medium(rotating).ReadVolLabel(QStringLiteral("A:\\"));
        QCOMPARE(info.label, label);
        QTEST(info.writeCount, "writeCount");
        QTEST(info.weekday, "weekday");
        QTEST(info.nextLabel, "nextLabel");
    }

    // Weekdays count from Sunday as 1 through Saturday as 7. This is why the other tests call a
    // Tuesday weekday 3.
    void todayWeekdayCountsFromSunday_data()
    {
        QTest::addColumn<QByteArray>("now");
        QTest::addColumn<int>("weekday");
        QTest::newRow("Sunday") << QByteArray("2026-12-06T09:00:00") << 1;
        QTest::newRow("Monday") << QByteArray("2026-12-07T09:00:00") << 2;
        QTest::newRow("Thursday") << QByteArray("2026-12-10T09:00:00") << 5;
        QTest::newRow("Saturday") << QByteArray("2026-12-12T09:00:00") << 7;
    }
    void todayWeekdayCountsFromSunday()
    {
        QFETCH(QByteArray, now);
        // Overrides the fixture's Tuesday for this test only. The destructor does not reset
        // KESTRAVE_NOW, but the next fixture's constructor sets it again.
        MediaFixture::setNow(now.constData());
        QTEST(MediumCopy::todayWeekday(), "weekday");
    }

    // The fresh medium, the Monday disk with the set on and off, and the Monday disk used on a
    // Monday: which prompt is shown and which label the copy leaves on the medium.
    void weekdaySetAndLabels_data()
    {
        QTest::addColumn<QByteArray>("now");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("rotating");
        // An empty string in this column stands for "no prompt at all".
        QTest::addColumn<QString>("prompt"); // the expected prompt text, empty: no prompt
        QTest::addColumn<QString>("finalLabel");
        QTest::addColumn<QString>("hint");
        // The same Tuesday the fixture sets, repeated so that each row states its own clock.
        const QByteArray tuesday("2026-12-08T10:00:00");
        QTest::newRow("fresh medium, set off") << tuesday << "" << false << ""
                                               << "KSV-1-3"
                                               << "1 writing on this unit.";
        // With the set on, an unlabelled disk counts as today's disk, so no prompt is shown.
        QTest::newRow("fresh medium, set on") << tuesday << "" << true << ""
                                              << "KSV-1-3"
                                              << "1 writing on this unit.";
        // With the set off, the weekday is never compared. The disk passes, its count goes from 4
        // to 5 and weekday 2 stays.
        QTest::newRow("Monday disk on a Tuesday, set off") << tuesday << "KSV-4-2" << false << ""
                                                           << "KSV-5-2"
                                                           << "5 writing on this unit.";
        // The prompt asks for Tuesday's disk; a fresh disk is put in and accepted.
        QTest::newRow("Monday disk on a Tuesday, set on")
            << tuesday << "KSV-4-2" << true << diskPrompt(QStringLiteral("disk of Tuesday or a new medium"))
            << "KSV-1-3"
            << "1 writing on this unit.";
        // On a Monday the stored weekday 2 matches today's, so the Monday disk passes even with
        // the set on.
        QTest::newRow("Monday disk on a Monday, set on")
            << QByteArray("2026-12-07T10:00:00") << "KSV-4-2" << true << ""
            << "KSV-5-2"
            << "5 writing on this unit.";
        // Thursday is weekday 5, so the fresh disk accepted after the prompt is labelled KSV-1-5.
        // The weekday name in this row's prompt is copied exactly as the check spells it.
        QTest::newRow("Monday disk on a Thursday, set on")
            << QByteArray("2026-12-10T10:00:00") << "KSV-4-2" << true
            << diskPrompt(QStringLiteral("disk of Thuesday or a new medium")) << "KSV-1-5"
            << "1 writing on this unit.";
    }
    // The hook only clears the label when a prompt is actually answered. Rows without a prompt
    // therefore keep their original label through the copy.
    void weekdaySetAndLabels()
    {
        QFETCH(QByteArray, now);
        QFETCH(QString, label);
        QFETCH(bool, rotating);
        QFETCH(QString, prompt);
        MediaFixture::setNow(now.constData());
        m_fx->setDrive(QStringLiteral("A"), QStringLiteral("label"), label);
        // One OK is scripted even for rows that expect no prompt. An unused answer has no effect.
        m_fx->script({QStringLiteral("OK")});
        // The user takes the wrong disk out and puts a fresh one in before answering OK.
        m_fx->dialogs->beforeAnswer = [this](const QString&) {
            m_fx->setDrive(QStringLiteral("A"), QStringLiteral("label"), QString());
        };
        // The copy needs a real archive at the work path. The engine's copy refuses anything else,
        // as engineRefusesABrokenArchive shows.
        QVERIFY(MediaFixture::makeArchive(m_fx->workNative(), 20000));

        MediumCopy m = medium(rotating);
        QString destination = QStringLiteral("A:\\");
        // The check returns the destination to use from then on. The removable drive's root here
        // means the check passed, with or without a prompt.
        destination = m.VerifPresenceDskSinonDD(destination);
        QCOMPARE(destination, QStringLiteral("A:\\"));
        if (prompt.isEmpty()) {
            QCOMPARE(m_fx->questions(), QStringList());
        } else {
            QCOMPARE(m_fx->questions(),
                     QStringList{askLine(QStringLiteral("information"), QStringLiteral("OK+Cancel"), prompt,
                                         QStringLiteral("OK"))});
        }
        // A passing check writes nothing to the log. The label and the log lines appear only with
        // the copy.
        QVERIFY(m_fx->log.isEmpty());

        QString target = QStringLiteral("A:\\0812data.zip");
        // The target path keeps its own file name, which is where the file lands on the medium:
        // a/0812data.zip.
        QCOMPARE(MediaFixture::copy(m, m_fx->workDos(), destination, target), 0);
        // The copy writes the next label computed from whatever label the medium had when the copy
        // ran.
        QTEST(m_fx->driveKey(QStringLiteral("A"), QStringLiteral("label")), "finalLabel");
        QFETCH(QString, finalLabel);
        QCOMPARE(m_fx->actions(QStringLiteral("label")),
                 QStringList{QStringLiteral("act|label|A: ") + finalLabel});
        // The hint repeats the count of the label just written. For example, KSV-5-2 gives "5
        // writing on this unit.".
        QTEST(m_fx->exploHint, "hint");
        QCOMPARE(readFileOrMissing(m_fx->path(QStringLiteral("a/0812data.zip"))),
                 readFileOrMissing(m_fx->workNative()));
    }

    // A successful copy to a removable medium: every line and label the main window gets.
    void copyToRemovableReportsEveryStep()
    {
        // The payload is stored noise, so the archive's size is about 30000 plus the zip headers.
        // The size is read back rather than computed.
        QVERIFY(MediaFixture::makeArchive(m_fx->workNative(), 30000));
        const qint64 size = QFileInfo(m_fx->workNative()).size();
        MediumCopy m = medium();
        QString destination = QStringLiteral("A:\\");
        QString target = QStringLiteral("A:\\0812data.zip");
        QCOMPARE(MediaFixture::copy(m, m_fx->workDos(), destination, target), 0);
        // The log has three lines in order: the destination, the medium's free space taken from
        // the simulated drive, and the creation line with the archive's size in brackets.
        QCOMPARE(m_fx->log,
                 (QStringList{QStringLiteral("-End copy on medium : A:\\"),
                              QStringLiteral("   Free space on disk : 1457664"),
                              QStringLiteral("   Creation of : 0812data.zip [%1]  ---> OK ").arg(size)}));
        // The caption list gains one entry when the copy starts and one when it ends. copyResults
        // checks that the second one is missing after a failure.
        QCOMPARE(m_fx->captions, (QStringList{QStringLiteral("- Copy on medium...Wait "),
                                              QStringLiteral("- End of copy process.")}));
        QCOMPARE(m_fx->process, QStringList{QStringLiteral("Copying on medium ")});
        QCOMPARE(m_fx->info, QStringLiteral("Copying on medium...Wait"));
        QCOMPARE(m_fx->finalInfos, QStringLiteral("- End of process.    You may quit."));
        QVERIFY(m_fx->errors.isEmpty());
        // A copy that fits leaves the destination and the target as they were passed in.
        QCOMPARE(destination, QStringLiteral("A:\\"));
        QCOMPARE(target, QStringLiteral("A:\\0812data.zip"));
    }

    // No medium, then the prompt: Cancel moves the run to C:\, OK after the medium is put in
    // checks again and passes. Nobody there (script exhausted) gives the safe answer Cancel.
    void noMedium_data()
    {
        // Each row gives the scripted answers, whether the hook marks the medium present before
        // the first answer, the expected destination and the number of prompts.
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<bool>("insertOnPrompt");
        QTest::addColumn<QString>("destination");
        QTest::addColumn<int>("prompts");
        QTest::newRow("Cancel") << QStringList{QStringLiteral("Cancel")} << false << "C:\\" << 1;
        // An empty script leaves the scripted service without answers, which it treats as Cancel.
        QTest::newRow("nobody there") << QStringList{} << false << "C:\\" << 1;
        QTest::newRow("OK after inserting")
            << QStringList{QStringLiteral("OK")} << true << "A:\\BACKUP\\" << 1;
        // OK with the drive still empty asks again. The third answer, Cancel, ends the loop after
        // three prompts.
        QTest::newRow("OK without inserting, then Cancel")
            << QStringList{QStringLiteral("OK"), QStringLiteral("OK"), QStringLiteral("Cancel")} << false
            << "C:\\" << 3;
    }
    void noMedium()
    {
        QFETCH(QStringList, answers);
        QFETCH(bool, insertOnPrompt);
        QFETCH(int, prompts);
        // Marks drive A as having no medium, so the check has to prompt.
        m_fx->setDrive(QStringLiteral("A"), QStringLiteral("present"), QStringLiteral("0"));
        m_fx->script(answers);
        if (insertOnPrompt)
            m_fx->dialogs->beforeAnswer = [this](const QString&) {
                m_fx->setDrive(QStringLiteral("A"), QStringLiteral("present"), QStringLiteral("1"));
            };
        MediumCopy m = medium();
        QString destination = QStringLiteral("A:\\BACKUP\\");
        // The check keeps the full folder path when it passes. When it gives up, the path is
        // replaced by the bare C:\.
        destination = m.VerifPresenceDskSinonDD(destination);
        QTEST(destination, "destination");
        const QStringList asked = m_fx->questions();
        QCOMPARE(asked.size(), prompts);
        // Only the first prompt's text is checked: the " a medium " wording is used when the drive
        // is empty. The repeated prompts are only counted.
        QVERIFY2(asked.first().startsWith(QStringLiteral("ask|information|OK+Cancel|") +
                                          Transcript::escape(diskPrompt(QStringLiteral(" a medium "))) +
                                          QLatin1Char('|')),
                 qPrintable(asked.first()));
        if (destination == QLatin1String("C:\\")) {
            QCOMPARE(m_fx->log, QStringList{NoInsertion});
            QCOMPARE(m_fx->destinations, QStringList{QStringLiteral("C:\\")});
        } else {
            QVERIFY(m_fx->log.isEmpty());
            QVERIFY(m_fx->destinations.isEmpty());
        }
        // The label is only written by the copy.
        QVERIFY(m_fx->actions(QStringLiteral("label")).isEmpty());
    }

    // A medium that refuses writes is asked for again; a writable one put in passes. The write
    // test leaves nothing behind on the medium.
    void readOnlyMedium()
    {
        // The write test has to fail first, so the medium is marked write-protected before any
        // check runs.
        m_fx->setDrive(QStringLiteral("A"), QStringLiteral("readonly"), QStringLiteral("1"));
        m_fx->script({QStringLiteral("OK")});
        // The user swaps the medium for a writable one before answering OK.
        m_fx->dialogs->beforeAnswer = [this](const QString&) {
            m_fx->setDrive(QStringLiteral("A"), QStringLiteral("readonly"), QStringLiteral("0"));
        };
        MediumCopy m = medium();
        QString destination = QStringLiteral("A:\\");
        destination = m.VerifPresenceDskSinonDD(destination);
        QCOMPARE(destination, QStringLiteral("A:\\"));
        QCOMPARE(m_fx->questions().size(), 1);
        // The write test's probe file must not remain after it succeeds.
        QCOMPARE(QDir(m_fx->path(QStringLiteral("a"))).entryList(QDir::Files), QStringList());
    }

    // A drive with no medium counts as read-only, just like a write-protected one.
    void isDiskReadOnly_data()
    {
        QTest::addColumn<QString>("present");
        QTest::addColumn<QString>("readonly");
        QTest::addColumn<bool>("expected");
        QTest::newRow("writable") << "1"
                                  << "0" << false;
        QTest::newRow("write-protected") << "1"
                                         << "1" << true;
        QTest::newRow("no medium") << "0"
                                   << "0" << true;
    }
    void isDiskReadOnly()
    {
        QFETCH(QString, present);
        QFETCH(QString, readonly);
        m_fx->setDrive(QStringLiteral("A"), QStringLiteral("present"), present);
        m_fx->setDrive(QStringLiteral("A"), QStringLiteral("readonly"), readonly);
        // A file of the user's that bears the test file's name is left exactly as it was.
        QVERIFY(writeFile(m_fx->path(QStringLiteral("a/A.DAT")), "mine"));
        // A lower-case letter is accepted. The pre-existing A.DAT must keep its bytes whatever the
        // outcome.
        QTEST(MediumCopy::IsDiskReadOnly(QLatin1Char('a')), "expected");
        QCOMPARE(QDir(m_fx->path(QStringLiteral("a"))).entryList(QDir::Files),
                 QStringList{QStringLiteral("A.DAT")});
        QCOMPARE(readFileOrMissing(m_fx->path(QStringLiteral("a/A.DAT"))), QByteArray("mine"));
        // A letter missing from the drive table is also reported as read-only.
        QVERIFY(MediumCopy::IsDiskReadOnly(QLatin1Char('Q'))); // no such drive
    }

    // The prompt repeats while the answer is OK and nothing changes; the bound ends it as a
    // Cancel would.
    void endlessOkIsBounded()
    {
        // With no medium and the hook never set, every OK finds the same state.
        m_fx->setDrive(QStringLiteral("A"), QStringLiteral("present"), QStringLiteral("0"));
        QStringList oks;
        // Five more OKs than the bound allows. The unanswered surplus shows that the check stopped
        // by itself.
        for (int i = 0; i < MediumCopy::MaxDiskPrompts + 5; ++i)
            oks << QStringLiteral("OK");
        m_fx->script(oks);
        MediumCopy m = medium();
        QString destination = QStringLiteral("A:\\");
        destination = m.VerifPresenceDskSinonDD(destination);
        // Reaching MediumCopy::MaxDiskPrompts ends the check with the same destination, C:\, and
        // the same single log line as a Cancel.
        QCOMPARE(destination, QStringLiteral("C:\\"));
        QCOMPARE(m_fx->questions().size(), MediumCopy::MaxDiskPrompts);
        QCOMPARE(m_fx->log, QStringList{NoInsertion});
    }

    // A fixed disk: no check, no prompt, no label, only the free-space comparison and the copy.
    void fixedDestination()
    {
        // A KSV mark on the fixed drive, with the rotating set on, would trigger a weekday prompt
        // on a removable drive. Here it must be ignored and left untouched.
        m_fx->setDrive(QStringLiteral("C"), QStringLiteral("label"), QStringLiteral("KSV-3-2"));
        m_fx->setDrive(QStringLiteral("C"), QStringLiteral("readonly"), QStringLiteral("0"));
        QVERIFY(MediaFixture::makeArchive(m_fx->workNative(), 10000));
        MediumCopy m = medium(true);
        QString destination = QStringLiteral("C:\\Backup\\");
        destination = m.VerifPresenceDskSinonDD(destination);
        QCOMPARE(destination, QStringLiteral("C:\\Backup\\"));
        QString target = QStringLiteral("C:\\Backup\\0812data.zip");
        QCOMPARE(MediaFixture::copy(m, m_fx->workDos(), destination, target), 0);
        QVERIFY(m_fx->questions().isEmpty());
        QVERIFY(m_fx->actions(QStringLiteral("label")).isEmpty());
        QCOMPARE(m_fx->driveKey(QStringLiteral("C"), QStringLiteral("label")), QStringLiteral("KSV-3-2"));
        // A fixed destination gets no writes hint, so exploHint stays empty.
        QCOMPARE(m_fx->exploHint, QString());
        QCOMPARE(readFileOrMissing(m_fx->path(QStringLiteral("c/Backup/0812data.zip"))),
                 readFileOrMissing(m_fx->workNative()));
    }

    // VolumeWritesHint accepts only an upper-case mark on a removable drive. A lower-case mark, no
    // label or a fixed drive each give an empty hint, although ReadVolLabel does accept the
    // lower-case form.
    void volumeWritesHint_data()
    {
        QTest::addColumn<QString>("drive");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("hint");
        QTest::newRow("removable, history") << "A"
                                            << "KSV-12-3"
                                            << "12 writing on this unit.";
        QTest::newRow("removable, lower-case mark") << "A"
                                                    << "ksv-12-3"
                                                    << "";
        QTest::newRow("removable, no label") << "A"
                                             << ""
                                             << "";
        QTest::newRow("fixed disk") << "C"
                                    << "KSV-12-3"
                                    << "";
    }
    void volumeWritesHint()
    {
        QFETCH(QString, drive);
        QFETCH(QString, label);
        m_fx->setDrive(drive, QStringLiteral("label"), label);
        QTEST(MediumCopy::VolumeWritesHint(drive + QStringLiteral(":\\")), "hint");
    }

    // The archive does not fit: the four-options dialog and each of its answers.
    void fourOptionsYesCutsTheArchive()
    {
        // An archive of about 60000 bytes on a medium of capacity 40000 cannot fit, so the copy
        // goes straight to the four-options dialog.
        QVERIFY(MediaFixture::makeArchive(m_fx->workNative(), 60000));
        m_fx->setDrive(QStringLiteral("E"), QStringLiteral("capacity"), QStringLiteral("40000"));
        m_fx->script({QStringLiteral("Yes")});
        QStringList calls;
        QByteArray handedOver;
        m_fx->host.spanFileHook = [&](const QString& source, const QString& dest) {
            calls << source << dest;
            handedOver = readFileOrMissing(m_fx->path(QStringLiteral("c/0812data.zip")));
            return QStringLiteral("C:\\pieces\\");
        };
        MediumCopy m = medium();
        QString destination = QStringLiteral("E:\\BACKUP\\");
        QString target = QStringLiteral("E:\\BACKUP\\0812data.zip");
        // Cutting returns 1 instead of 0, because the archive has not been copied whole to the
        // destination.
        QCOMPARE(MediaFixture::copy(m, m_fx->workDos(), destination, target), 1);

        // The size text in the dialog comes from sTailleFichier, so the test builds the expected
        // text with the same function.
        const QString sizeText = sTailleFichier(m_fx->workDos());
        QCOMPARE(m_fx->questions(),
                 QStringList{askLine(
                     QStringLiteral("warning"), QStringLiteral("Yes+Cancel+Abort+Retry"),
                     QStringLiteral("The size of your file [ ") + sizeText +
                         QStringLiteral(
                             " ] exceed freespace of your floppy disk.\r\n\rYOU HAVE FOUR OPTIONS : \r\n"
                             "- Run split file process                 --> [ Yes ]\r\n"
                             "- Backup copy on hard disk C:\\           --> [ Cancel ]\r\n"
                             "- Abandon data saving process....        --> [ Abandon ]\r\n"
                             "- Put an other disk in drive unit        --> [ Retry ]"),
                     QStringLiteral("Yes"))});
        QCOMPARE(calls, (QStringList{QStringLiteral("C:\\0812data.zip"), QStringLiteral("E:\\BACKUP\\")}));
        QCOMPARE(handedOver, readFileOrMissing(m_fx->workNative()));
        QVERIFY(!QFileInfo::exists(m_fx->path(QStringLiteral("c/0812data.zip")))); // the copy is gone
        QCOMPARE(destination, QStringLiteral("C:\\pieces\\"));
        QCOMPARE(target, QStringLiteral("C:\\pieces\\0812data.zip"));
        QCOMPARE(m_fx->destinations, QStringList{QStringLiteral("C:\\pieces\\")});
        // The first attempt logs the destination and the insufficient space, then stops. The cut
        // adds no log lines of its own.
        QCOMPARE(m_fx->log, (QStringList{QStringLiteral("-End copy on medium : E:\\BACKUP\\"),
                                         QStringLiteral("   Free space on disk :  --> insufficient.")}));
        QVERIFY(m_fx->errors.isEmpty());
        QVERIFY(m_fx->actions(QStringLiteral("label")).isEmpty());
    }

    void fourOptionsCancelCopiesToDriveC()
    {
        QVERIFY(MediaFixture::makeArchive(m_fx->workNative(), 60000));
        m_fx->setDrive(QStringLiteral("E"), QStringLiteral("capacity"), QStringLiteral("40000"));
        m_fx->script({QStringLiteral("Cancel")});
        MediumCopy m = medium();
        QString destination = QStringLiteral("E:\\BACKUP\\");
        QString target = QStringLiteral("E:\\BACKUP\\0812data.zip");
        QCOMPARE(MediaFixture::copy(m, m_fx->workDos(), destination, target), 0);
        QCOMPARE(destination, QStringLiteral("C:\\"));
        QCOMPARE(target, QStringLiteral("C:\\BACKUP\\0812data.zip"));
        QCOMPARE(m_fx->questions().size(), 1);
        // C:\BACKUP did not exist: the copy makes it.
        QCOMPARE(readFileOrMissing(m_fx->path(QStringLiteral("c/BACKUP/0812data.zip"))),
                 readFileOrMissing(m_fx->workNative()));
        // Nothing is written to the removable drive that was too small.
        QVERIFY(QDir(m_fx->path(QStringLiteral("e"))).entryList(QDir::Files).isEmpty());
        QVERIFY(m_fx->actions(QStringLiteral("label")).isEmpty());
        QCOMPARE(m_fx->log.at(2), QStringLiteral("-End copy on medium : C:\\"));
        QVERIFY(m_fx->log.last().endsWith(QStringLiteral(" ---> OK ")));
    }

    // Abort gives up without copying anywhere. The destination stays the removable root and the
    // result is 1.
    void fourOptionsAbortGivesUp()
    {
        QVERIFY(MediaFixture::makeArchive(m_fx->workNative(), 60000));
        m_fx->setDrive(QStringLiteral("A"), QStringLiteral("capacity"), QStringLiteral("40000"));
        m_fx->script({QStringLiteral("Abort")});
        MediumCopy m = medium();
        QString destination = QStringLiteral("A:\\");
        QString target = QStringLiteral("A:\\0812data.zip");
        QCOMPARE(MediaFixture::copy(m, m_fx->workDos(), destination, target), 1);
        QCOMPARE(m_fx->errors, QStringList{Rejection});
        QCOMPARE(m_fx->log.last(), QStringLiteral(" Cancel : no medium insertion"));
        QCOMPARE(destination, QStringLiteral("A:\\"));
        QVERIFY(QDir(m_fx->path(QStringLiteral("a"))).entryList(QDir::Files).isEmpty());
        QVERIFY(m_fx->actions(QStringLiteral("label")).isEmpty());
    }

    // Retry after a larger medium is put in: the copy is done once, to that medium, and the
    // label written is the new medium's, not the one checked before the archive was built.
    void fourOptionsRetryWithLargerMedium()
    {
        // Capacity 40000 against an archive of about 60000 forces the four-options dialog on the
        // first attempt.
        QVERIFY(MediaFixture::makeArchive(m_fx->workNative(), 60000));
        m_fx->setDrive(QStringLiteral("A"), QStringLiteral("capacity"), QStringLiteral("40000"));
        m_fx->setDrive(QStringLiteral("A"), QStringLiteral("label"), QStringLiteral("KSV-7-3"));
        m_fx->script({QStringLiteral("Retry")});
        MediumCopy m = medium();
        QString destination = QStringLiteral("A:\\");
        // The check runs before the hook is installed and records KSV-7-3's next label, KSV-8-3.
        // The copy must not reuse that stale value.
        destination = m.VerifPresenceDskSinonDD(destination);
        QCOMPARE(m.lastLabel().nextLabel, QStringLiteral("KSV-8-3"));
        // The hook runs just before Retry is answered, which models the user putting in a larger
        // disk labelled KSV-2-3.
        m_fx->dialogs->beforeAnswer = [this](const QString&) {
            m_fx->setDrive(QStringLiteral("A"), QStringLiteral("capacity"), QStringLiteral("500000"));
            m_fx->setDrive(QStringLiteral("A"), QStringLiteral("label"), QStringLiteral("KSV-2-3"));
        };
        QString target = QStringLiteral("A:\\0812data.zip");
        QCOMPARE(MediaFixture::copy(m, m_fx->workDos(), destination, target), 0);
        QCOMPARE(m_fx->questions().size(), 1);
        // Each attempt logs its own destination line, but only the second attempt, the one that
        // fits, creates the file.
        QCOMPARE(m_fx->log.filter(QStringLiteral("-End copy on medium")).size(), 2);
        QCOMPARE(m_fx->log.filter(QStringLiteral("Creation of")).size(), 1);
        // The label is read again after the retry: KSV-2-3 becomes KSV-3-3, not the KSV-8-3
        // recorded at the check.
        QCOMPARE(m_fx->actions(QStringLiteral("label")), QStringList{QStringLiteral("act|label|A: KSV-3-3")});
        QCOMPARE(readFileOrMissing(m_fx->path(QStringLiteral("a/0812data.zip"))),
                 readFileOrMissing(m_fx->workNative()));
        QCOMPARE(m_fx->exploHint, QStringLiteral("3 writing on this unit."));
    }

    // Nobody there and even drive C too small: the safe answer Cancel cannot help, the bound
    // ends the loop as Abort would.
    void fourOptionsUnansweredIsBounded()
    {
        // The archive does not fit on A:, and C: is given a capacity the test treats as too small
        // for a fallback copy.
        QVERIFY(MediaFixture::makeArchive(m_fx->workNative(), 60000));
        m_fx->setDrive(QStringLiteral("C"), QStringLiteral("capacity"), QStringLiteral("70000"));
        m_fx->setDrive(QStringLiteral("A"), QStringLiteral("capacity"), QStringLiteral("40000"));
        MediumCopy m = medium();
        QString destination = QStringLiteral("A:\\");
        QString target = QStringLiteral("A:\\0812data.zip");
        // Without a script, each round is answered Cancel, and each Cancel fails on C:.
        // MediumCopy::MaxFourOptionRounds ends the loop with result 1 and the rejection error.
        QCOMPARE(MediaFixture::copy(m, m_fx->workDos(), destination, target), 1);
        QCOMPARE(m_fx->questions().size(), MediumCopy::MaxFourOptionRounds);
        QCOMPARE(m_fx->errors, QStringList{Rejection});
        QCOMPARE(destination, QStringLiteral("C:\\"));
    }

    // A person at the window may retry as often as they like: the bound is for runs nobody
    // answers. Thirteen Retries, then the person's Abort.
    void fourOptionsRetryUnboundedForAPerson()
    {
        // An unscripted Dialogs implementation. It answers Retry to the first thirteen message
        // boxes and Abort to every later one, and it declines any text or path question.
        struct PersonAtTheWindow : Dialogs
        {
            int asked = 0;
            Button askMessage(MessageKind, const QString&, const Buttons&, const QString&) override
            {
                return ++asked <= 13 ? Button::Retry : Button::Abort;
            }
            std::optional<QString> askText(TextKind, const QString&, const QString&, const QString&) override
            {
                return std::nullopt;
            }
            std::optional<QString> askPath(PathKind, const QString&, const QString&, const QString&) override
            {
                return std::nullopt;
            }
        };
        QVERIFY(MediaFixture::makeArchive(m_fx->workNative(), 60000));
        m_fx->setDrive(QStringLiteral("A"), QStringLiteral("capacity"), QStringLiteral("40000"));
        // The script variable is saved and cleared, and the environment reloaded, so that
        // dialogsAreScripted() is false. MaxFourOptionRounds only bounds scripted runs.
        const QByteArray script = qgetenv("KESTRAVE_SCRIPT");
        qunsetenv("KESTRAVE_SCRIPT");
        PlatformEnvironment::reload();
        QVERIFY(!dialogsAreScripted());
        auto* person = new PersonAtTheWindow;
        installDialogs(person);

        MediumCopy m = medium();
        QString destination = QStringLiteral("A:\\");
        QString target = QStringLiteral("A:\\0812data.zip");
        // Drive A never grows, so each Retry fails again. The loop ends only on the fourteenth
        // answer, Abort.
        const int result = MediaFixture::copy(m, m_fx->workDos(), destination, target);
        const int asked = person->asked;
        // The script variable is restored before any comparison. A failing QCOMPARE returns early,
        // and the environment must be back first.
        qputenv("KESTRAVE_SCRIPT", script);
        PlatformEnvironment::reload();

        QCOMPARE(result, 1);
        QCOMPARE(asked, 14);
        QCOMPARE(m_fx->errors, QStringList{Rejection});
        QCOMPARE(destination, QStringLiteral("A:\\"));
        QVERIFY(!QFileInfo::exists(m_fx->path(QStringLiteral("a/0812data.zip"))));
    }

    // The copy operation's results and what each one shows.
    void copyResults_data()
    {
        // The result column is the copy code the hook returns. The text column is the line each
        // code produces in errors, the process list and the log.
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("text");
        QTest::newRow("-1") << -1 << "File creation error0812data.zip";
        QTest::newRow("-2") << -2 << "Read/Write disk error.";
        QTest::newRow("-3") << -3 << "Invalid or noexistent Archivework.zip  ---> ERRORS !";
        QTest::newRow("-9") << -9 << "General Error !!";
        // A code the copy does not know still adds a line, but an empty one.
        QTest::newRow("unknown") << 5 << "";
    }
    void copyResults()
    {
        QFETCH(int, result);
        QFETCH(QString, text);
        // Two bytes are enough because the hook replaces the engine's copy, which would otherwise
        // refuse this file.
        QVERIFY(writeFile(m_fx->workNative(), "PK"));
        m_fx->host.copyFileHook = [result](const QString&, const QString&) { return result; };
        MediumCopy m = medium();
        QString destination = QStringLiteral("A:\\");
        QString target = QStringLiteral("A:\\0812data.zip");
        QCOMPARE(MediaFixture::copy(m, m_fx->workDos(), destination, target), result);
        QCOMPARE(m_fx->errors, QStringList{text});
        QCOMPARE(m_fx->process, (QStringList{QStringLiteral("Copying on medium "), text}));
        // The first two log lines are the destination and the free space. The error text follows,
        // then a creation line marked ERRORS with 0 in brackets, whereas a successful copy shows
        // the archive's size there.
        QCOMPARE(m_fx->log.mid(2),
                 (QStringList{text, QStringLiteral("   Creation of : 0812data.zip [0]  ---> ERRORS !")}));
        QCOMPARE(m_fx->finalInfos,
                 QStringLiteral("WARNING... Error on storage unit. Make a new data saving !"));
        // After a failed copy, the closing caption never appears.
        QVERIFY(!m_fx->captions.contains(QStringLiteral("- End of copy process.")));
    }

    // The zip engine's own copy refuses a work archive that is not an archive.
    void engineRefusesABrokenArchive()
    {
        // No hook is installed, so MediumCopyHost::copyFile runs the zip engine and refuses the
        // file with -3.
        QVERIFY(writeFile(m_fx->workNative(), "not an archive"));
        MediumCopy m = medium();
        QString destination = QStringLiteral("A:\\");
        QString target = QStringLiteral("A:\\0812data.zip");
        QCOMPARE(MediaFixture::copy(m, m_fx->workDos(), destination, target), -3);
        QCOMPARE(m_fx->errors,
                 QStringList{QStringLiteral("Invalid or noexistent Archivework.zip  ---> ERRORS !")});
        // A refused copy leaves no partial file on the medium.
        QVERIFY(!QFileInfo::exists(m_fx->path(QStringLiteral("a/0812data.zip"))));
    }

    // A failed copy for the cut is reported; a file of the user's on C:\ with the target's
    // name is neither replaced nor deleted; the window still opens with the copy it got.
    void spanFileCopies()
    {
        // The user's file at C:\0812data.zip is where a Yes in the four-options dialog would put
        // its copy. SpanFile must use another place.
        QVERIFY(MediaFixture::makeArchive(m_fx->workNative(), 5000));
        QVERIFY(writeFile(m_fx->path(QStringLiteral("c/0812data.zip")), "the user's own file"));
        QString handed;
        QByteArray handedBytes;
        // SpanFile stages the archive in a Span folder beside the work archive, named after the
        // target's file. The hook reads it there before it is removed.
        m_fx->host.spanFileHook = [&](const QString& source, const QString&) {
            handed = source;
            handedBytes = readFileOrMissing(m_fx->path(QStringLiteral("c/prog/Sas_Zip/Span/0812data.zip")));
            // An empty return keeps the run's own destination and target, as the asserts below
            // check.
            return QString(); // the window kept no destination: the run keeps its own
        };
        MediumCopy m = medium();
        QString destination = QStringLiteral("A:\\");
        QString target = QStringLiteral("A:\\0812data.zip");
        MediaFixture::span(m, m_fx->workDos(), destination, target);
        QCOMPARE(handed, QStringLiteral("C:\\prog\\Sas_Zip\\Span\\0812data.zip"));
        QCOMPARE(handedBytes, readFileOrMissing(m_fx->workNative()));
        QCOMPARE(readFileOrMissing(m_fx->path(QStringLiteral("c/0812data.zip"))),
                 QByteArray("the user's own file"));
        // The staging folder is removed after the window returns.
        QVERIFY(!QFileInfo::exists(m_fx->path(QStringLiteral("c/prog/Sas_Zip/Span"))));
        QCOMPARE(destination, QStringLiteral("A:\\"));
        QCOMPARE(target, QStringLiteral("A:\\0812data.zip"));
        QVERIFY(m_fx->errors.isEmpty());

        // The copy fails (the engine's -1): the error line, and the window opens all the same.
        m_fx->host.copyFileHook = [](const QString&, const QString&) { return -1; };
        // A new medium uses the same host, so it inherits the failing copy hook. The spanFileHook
        // is still set as well.
        MediumCopy failing(m_fx->host);
        handed.clear();
        MediaFixture::span(failing, m_fx->workDos(), destination, target);
        // The error line is the fixed prefix followed by the copy's code. Here -1 gives "Erreur
        // Span File-1".
        QCOMPARE(m_fx->errors, QStringList{QStringLiteral("Erreur Span File-1")});
        QVERIFY(!handed.isEmpty());

        // F7 before any run: no work archive, no copy, the window opens empty.
        handed = QStringLiteral("<not called>");
        QString noTarget;
        // With an empty work path, no copy is attempted. The window is called with an empty
        // source, the target stays empty and no new error is added.
        MediaFixture::span(failing, QString(), destination, noTarget);
        QCOMPARE(handed, QString());
        QCOMPARE(noTarget, QString());
        QCOMPARE(m_fx->errors.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestMediumCopy)
#include "test_mediumcopy.moc"
