/*
 * Checks the fixed-column text form of a Schedule and the helpers around it with data-driven Qt
 * Test slots. encodeSchedule and decodeSchedule are tested in both directions, and a round trip is
 * required wherever both a day mode and a time mode are set. The tests pin how decodeSchedule
 * handles short, non-numeric and out-of-range input. dayOfMonthTexts, describeSchedule and
 * updateSchedulerList are checked against exact strings. Each *_data slot builds rows that QTest
 * feeds one at a time to the slot of the same name without the suffix.
 */
#include "ScheduleText.h"

#include <QTest>

using namespace ksv;

// Registers Schedule with Qt's meta-type system, which QTest::addColumn and QFETCH need in order
// to carry it through data rows.
Q_DECLARE_METATYPE(ksv::Schedule)

namespace {

// Builds a default schedule that differs only in its query file, so each row states just the
// fields it changes.
Schedule forFile(const QString& file)
{
    Schedule s;
    s.queryFile = file;
    return s;
}

// Pads the thirteen columns that hold the window end and interval; a once-at encoding leaves them
// blank so the flag letters stay at the same columns as in an each encoding.
QString blanks(int n)
{
    return QString(n, QLatin1Char(' '));
}

} // namespace

class TestScheduleText : public QObject
{
    Q_OBJECT

private slots:
    void encode_data();
    void encode();
    void columnsOfEachWindow();
    void roundTripsOverEveryDayOfMonth();
    void decode_data();
    void decode();
    void dayOfMonthTexts();
    void inWords_data();
    void inWords();
    void schedulerList_data();
    void schedulerList();
};

void TestScheduleText::encode_data()
{
    QTest::addColumn<Schedule>("schedule");
    QTest::addColumn<QString>("text");

    const QString file = QStringLiteral("C:\\Q\\a.ksv");
    // Layout by 1-based column: 1 is the active letter, 3 the day mode, 5-6 'J=', 8-14 the weekday
    // letters, 16 the time mode and 18-22 the time, followed by 13 blanks, the two flag letters at
    // 36-37 and a space. The query file starts at 0-based index 38, since 22 + 13 + 3 = 38.
    QTest::newRow("defaults") << forFile(file)
                              << QStringLiteral("A T J= LMMJVSD P 00:00") + blanks(13) +
                                     QStringLiteral("NN C:\\Q\\a.ksv");

    Schedule monSun = forFile(file);
    monSun.days = ScheduleDays::Weekdays;
    // weekdays[0] maps to column 8 and weekdays[6] to column 14, and a false day leaves its column
    // blank, which gives 'L     D'.
    monSun.weekdays = {true, false, false, false, false, false, true};
    QTest::newRow("Monday and Sunday")
        << monSun
        << QStringLiteral("A S J= L     D P 00:00") + blanks(13) + QStringLiteral("NN C:\\Q\\a.ksv");

    Schedule lastDay = forFile(file);
    lastDay.days = ScheduleDays::DayOfMonth;
    // The last-day choice is written as day number 30, which matches index 29 of dayOfMonthTexts.
    // Clearing active blanks column 1, and setting both background and waitEnd turns 'NN' into
    // 'RW'.
    lastDay.dayOfMonth = DayOfMonth::LastDay;
    lastDay.active = false;
    lastDay.background = true;
    lastDay.waitEnd = true;
    QTest::newRow("last day, inactive, background, wait")
        << lastDay
        << QStringLiteral("  M J= 30 mois P 00:00") + blanks(13) + QStringLiteral("RW C:\\Q\\a.ksv");

    Schedule each = forFile(file);
    each.times = ScheduleTimes::Each;
    each.windowStart = {8, 0};
    each.windowEnd = {18, 30};
    each.interval = {1, 15};
    QTest::newRow("each") << each << QStringLiteral("A T J= LMMJVSD R 08:00 18:30 01:15 NN C:\\Q\\a.ksv");

    Schedule once = forFile(file);
    // The once time is written as given, without bringing minute 60 into range, and the round trip
    // in encode expects decoding to keep it as well.
    once.onceAt = {23, 60};
    QTest::newRow("once at minute 60")
        << once << QStringLiteral("A T J= LMMJVSD P 23:60") + blanks(13) + QStringLiteral("NN C:\\Q\\a.ksv");

    Schedule noParts = forFile(file);
    noParts.days = ScheduleDays::None;
    noParts.times = ScheduleTimes::None;
    // With neither mode, the day and time columns are left out altogether, so the flags follow the
    // active letter directly and the query file does not start at index 38.
    QTest::newRow("no day mode, no time mode") << noParts << QStringLiteral("A NN C:\\Q\\a.ksv");
}

void TestScheduleText::encode()
{
    QFETCH(Schedule, schedule);
    QFETCH(QString, text);
    QCOMPARE(encodeSchedule(schedule), text);
    // The index check and the round trip hold only for the fixed 38-column prefix, which the
    // no-mode row does not have.
    if (schedule.days != ScheduleDays::None && schedule.times != ScheduleTimes::None) {
        QCOMPARE(text.indexOf(schedule.queryFile), 38);
        const ScheduleDecoding back = decodeSchedule(text);
        QVERIFY2(back.ok(), qPrintable(back.error));
        QCOMPARE(back.schedule, schedule);
    }
}

void TestScheduleText::columnsOfEachWindow()
{
    Schedule s = forFile(QStringLiteral("D:\\x.ksv"));
    s.times = ScheduleTimes::Each;
    s.windowStart = {8, 0};
    s.windowEnd = {18, 30};
    s.interval = {1, 15};
    const QString text = encodeSchedule(s);
    // Takes a 1-based column, as the layout is described, and returns the two characters starting
    // there.
    const auto at = [&](int column) { return text.mid(column - 1, 2); };
    QCOMPARE(at(18), QStringLiteral("08"));
    QCOMPARE(at(21), QStringLiteral("00"));
    QCOMPARE(at(24), QStringLiteral("18"));
    QCOMPARE(at(27), QStringLiteral("30"));
    QCOMPARE(at(30), QStringLiteral("01"));
    QCOMPARE(at(33), QStringLiteral("15"));
    // 0-based index 35 is column 36, so the flags follow the interval directly, without the
    // 13-blank padding used in once mode.
    QCOMPARE(text.mid(35, 2), QStringLiteral("NN"));
}

void TestScheduleText::roundTripsOverEveryDayOfMonth()
{
    // Every day number from 1 to DayOfMonth::Count is tried under both time modes, and each must
    // encode at the same width and decode to the same schedule.
    for (int day = 1; day <= DayOfMonth::Count; ++day) {
        for (const bool each : {false, true}) {
            Schedule s = forFile(QStringLiteral("E:\\Jobs\\w.ksv"));
            s.days = ScheduleDays::DayOfMonth;
            s.dayOfMonth = day;
            if (each) {
                s.times = ScheduleTimes::Each;
                // The interval minutes change with the day but stay below 60, so decoding has
                // nothing to clamp; for example, day 44 gives 00:44.
                s.interval = {0, day % 60};
            }
            const QString text = encodeSchedule(s);
            QCOMPARE(text.size(), 38 + s.queryFile.size());
            // The day number sits as two digits at 0-based index 7, which is column 8, where the
            // weekday letters go in weekday mode.
            QCOMPARE(text.mid(7, 2).toInt(), day);
            const ScheduleDecoding back = decodeSchedule(text);
            QVERIFY2(back.ok(), qPrintable(back.error));
            QCOMPARE(back.schedule, s);
            // Re-encoding the decoded schedule must give back the same text, so the round trip
            // holds in both directions.
            QCOMPARE(encodeSchedule(back.schedule), text);
        }
    }
}

void TestScheduleText::decode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Schedule>("expected");
    QTest::addColumn<bool>("ok");

    const Schedule defaults;
    // Text that ends before the day-mode column still decodes successfully, and every field keeps
    // its default.
    QTest::newRow("too short: nothing changes") << QStringLiteral("A ") << defaults << true;

    // Columns past the end of the text read as blanks, so both flags come out false and the query
    // file empty, while the once time 07:30 is still taken.
    QTest::newRow("short hand-made text: missing columns are blanks")
        << QStringLiteral("A T J= LMMJVSD P 07:30") <<
        [] {
            Schedule s;
            s.onceAt = {7, 30};
            return s;
        }()
        << true;

    QTest::newRow("letters in the hour")
        << QStringLiteral("A T J= LMMJVSD P ab:30") + blanks(13) + QStringLiteral("RW C:\\q.ksv") <<
        [] {
            // Stops at the hour: the time keeps its default, the later columns are not read.
            Schedule s;
            // The query file is taken even though the 'RW' flags after the hour are not, so the
            // file is read apart from where decoding stops.
            s.queryFile = QStringLiteral("C:\\q.ksv");
            return s;
        }()
        << false;

    QTest::newRow("letters in the day of month")
        << QStringLiteral("A M J= x1 mois P 07:30") + blanks(13) + QStringLiteral("NN C:\\q.ksv") <<
        [] {
            Schedule s;
            // The day-mode letter before the failing day number is applied, while the once time
            // after it keeps its default.
            s.days = ScheduleDays::DayOfMonth;
            s.queryFile = QStringLiteral("C:\\q.ksv");
            return s;
        }()
        << false;

    QTest::newRow("unknown day and time letters")
        << QStringLiteral("  X J= LMMJVSD Q 07:30") + blanks(13) + QStringLiteral("NN C:\\q.ksv") <<
        [] {
            Schedule s;
            // A blank column 1 makes the schedule inactive, and unknown mode letters give None.
            // After that, neither the weekday columns nor the time 07:30 are used, and no error is
            // reported.
            s.active = false;
            s.days = ScheduleDays::None;
            s.times = ScheduleTimes::None;
            s.queryFile = QStringLiteral("C:\\q.ksv");
            return s;
        }()
        << true;

    QTest::newRow("numbers brought into range")
        << QStringLiteral("A M J= 99 mois R 30:70 24:00 00:99 NN C:\\q.ksv") <<
        [] {
            Schedule s;
            s.days = ScheduleDays::DayOfMonth;
            // Out-of-range numbers are clamped instead of rejected. Day 99 becomes 44, and the
            // window start 30:70 becomes 23:59. The window end 24:00 becomes 23:00, and interval
            // minutes 99 become 59.
            s.dayOfMonth = 44;
            s.times = ScheduleTimes::Each;
            s.windowStart = {23, 59};
            s.windowEnd = {23, 0};
            s.interval = {0, 59};
            s.queryFile = QStringLiteral("C:\\q.ksv");
            return s;
        }()
        << true;

    QTest::newRow("weekday letters in the wrong place are not read")
        << QStringLiteral("A S J= MLMJVSD P 00:00") + blanks(13) + QStringLiteral("NN C:\\q.ksv") <<
        [] {
            Schedule s;
            s.days = ScheduleDays::Weekdays;
            // Each weekday column is compared with its own letter. 'M' in column 8 and 'L' in
            // column 9 match neither the first nor the second day's letter, so those two days are
            // off and the other five are on.
            s.weekdays = {false, false, true, true, true, true, true};
            s.queryFile = QStringLiteral("C:\\q.ksv");
            return s;
        }()
        << true;
}

void TestScheduleText::decode()
{
    QFETCH(QString, text);
    QFETCH(Schedule, expected);
    QFETCH(bool, ok);
    const ScheduleDecoding d = decodeSchedule(text);
    QCOMPARE(d.ok(), ok);
    // A failed decode still returns what it read before the bad number, which the comparison below
    // checks.
    if (!ok)
        QVERIFY(d.error.contains(QStringLiteral("not a valid integer")));
    QCOMPARE(d.schedule, expected);
}

void TestScheduleText::dayOfMonthTexts()
{
    const QStringList& t = ksv::dayOfMonthTexts();
    // There are 44 labels: days 1 to 28, the day before last and the last day, then a first and a
    // last occurrence of each of the seven weekdays (28 + 2 + 7 + 7).
    QCOMPARE(t.size(), 44);
    QCOMPARE(t[0], QStringLiteral("First of the month"));
    QCOMPARE(t[1], QStringLiteral("2 of the month"));
    QCOMPARE(t[27], QStringLiteral("28 of the month"));
    QCOMPARE(t[28], QStringLiteral("Before last day of the month"));
    QCOMPARE(t[29], QStringLiteral("Last day of the month"));
    QCOMPARE(t[30], QStringLiteral("First Monday of the month"));
    QCOMPARE(t[33], QStringLiteral("First Thursday of the month"));
    QCOMPARE(t[36], QStringLiteral("First Sunday  of the month"));
    QCOMPARE(t[37], QStringLiteral("Last Monday of the month"));
    QCOMPARE(t[43], QStringLiteral("Last Sunday of the month"));
}

void TestScheduleText::inWords_data()
{
    QTest::addColumn<Schedule>("schedule");
    QTest::addColumn<QString>("words");
    QTest::newRow("defaults") << Schedule{} << QStringLiteral("active, every day, once at 00:00");
    Schedule weekdays;
    weekdays.days = ScheduleDays::Weekdays;
    weekdays.weekdays = {true, false, true, false, true, false, false};
    weekdays.active = false;
    weekdays.waitEnd = true;
    QTest::newRow("weekdays") << weekdays
                              << QStringLiteral("inactive, on Monday, Wednesday and Friday, once at 00:00, "
                                                "waiting for the end");
    Schedule month;
    month.days = ScheduleDays::DayOfMonth;
    // Day 37 is described with the first-Sunday label, which dayOfMonthTexts holds at index 36.
    month.dayOfMonth = 37;
    month.times = ScheduleTimes::Each;
    month.windowStart = {8, 0};
    month.windowEnd = {18, 30};
    month.interval = {1, 15};
    month.background = true;
    QTest::newRow("day of month, each")
        << month
        << QStringLiteral("active, on the First Sunday of the month, every 01:15 from 08:00 to 18:30, in the "
                          "background");
    Schedule none;
    none.days = ScheduleDays::None;
    none.times = ScheduleTimes::None;
    // The None modes are described as no day and no time rather than being left out of the
    // sentence.
    QTest::newRow("unknown letters") << none << QStringLiteral("active, on no day, at no time");
}

void TestScheduleText::inWords()
{
    QFETCH(Schedule, schedule);
    QFETCH(QString, words);
    QCOMPARE(describeSchedule(schedule), words);
}

void TestScheduleText::schedulerList_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QString>("queryFile");
    QTest::addColumn<bool>("scheduled");
    QTest::addColumn<QStringList>("expected");

    // Encodes a default schedule for a file; any letter but 'A' yields the inactive form, so two
    // entries for one file can differ.
    const auto text = [](const QString& file, QChar active = QLatin1Char('A')) {
        Schedule s = forFile(file);
        s.active = active == QLatin1Char('A');
        return encodeSchedule(s);
    };
    const QString a = QStringLiteral("C:\\Q\\a.ksv");
    const QString b = QStringLiteral("C:\\Q\\b.ksv");
    const QString c = QStringLiteral("C:\\Q\\c.ksv");

    QTest::newRow("first entry") << QStringList{} << a << true << QStringList{text(a)};
    QTest::newRow("unscheduled into an empty list") << QStringList{} << a << false << QStringList{};
    QTest::newRow("second file appended")
        << QStringList{text(a)} << b << true << QStringList{text(a), text(b)};
    QTest::newRow("first of two cleared")
        << QStringList{text(a), text(b)} << a << false << QStringList{text(b)};
    // The inactive entry for b is replaced by the active one at the same position instead of being
    // moved to the end.
    QTest::newRow("replaced in place") << QStringList{text(a), text(b, QLatin1Char(' ')), text(c)} << b
                                       << true << QStringList{text(a), text(b), text(c)};
    // Matching ignores the drive letter and the letter case of the stored file, so 'D:\q\B.KSV' is
    // taken for b.
    QTest::newRow("moved to another drive and other case")
        << QStringList{text(a), text(QStringLiteral("D:\\q\\B.KSV"))} << b << true
        << QStringList{text(a), text(b)};
    // Clearing removes only the first entry for the file, and a later duplicate stays.
    QTest::newRow("only the first match goes")
        << QStringList{text(b), text(b)} << b << false << QStringList{text(b)};
    // An entry without a drive is kept, and the new entry is appended after it.
    QTest::newRow("an entry without a drive never matches")
        << QStringList{QStringLiteral("junk")} << a << true << QStringList{QStringLiteral("junk"), text(a)};
}

void TestScheduleText::schedulerList()
{
    QFETCH(QStringList, list);
    QFETCH(QString, queryFile);
    QFETCH(bool, scheduled);
    QFETCH(QStringList, expected);
    Schedule s = forFile(queryFile);
    // The encoded text is passed ready-made, and the expected lists are built with the same
    // encoder, so only placement and removal are under test.
    QCOMPARE(updateSchedulerList(list, encodeSchedule(s), queryFile, scheduled), expected);
}

QTEST_GUILESS_MAIN(TestScheduleText)
#include "test_schedule_text.moc"
