/*
 * Builds the schedule group box and maps its controls to and from a Schedule. Two exclusive button
 * groups hold the day mode (ids 1 to 3) and the time mode (ids 0 and 1). schedule() reads the
 * checked ids back, and applyDayMode and applyTimeMode set them, enabling only the controls of the
 * chosen mode. setSchedule writes every value first and the modes last. Reset passes it a default
 * Schedule that keeps the three option boxes as they are. relitcomClick encodes the controls into
 * the hidden Edit1, and ListBox1Click resets the controls and then decodes Edit1 into them.
 */
#include "ScheduleGroup.h"

#include "Hints.h"
#include "WidgetTexts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ksv {

namespace T = WidgetTexts;

namespace {

// Sets the object name and returns the same widget, so a widget can be created and named in one
// expression.
template <typename W> W* named(W* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Day-mode tags: 1 weekdays, 2 day of month, 3 every day. Time-mode tags: 0 once, 1 each.
int dayTag(ScheduleDays days)
{
    switch (days) {
    case ScheduleDays::Weekdays:
        return 1;
    case ScheduleDays::DayOfMonth:
        return 2;
    case ScheduleDays::EveryDay:
        return 3;
    case ScheduleDays::None:
        break;
    }
    // None, and any value the switch does not list, give -1. No button has that id, so checkOnly
    // then leaves the whole group unchecked.
    return -1;
}

ScheduleDays daysOfTag(int tag)
{
    switch (tag) {
    case 1:
        return ScheduleDays::Weekdays;
    case 2:
        return ScheduleDays::DayOfMonth;
    case 3:
        return ScheduleDays::EveryDay;
    default:
        // Any other tag, including the -1 that checkedId() gives when no button is checked, reads
        // as None.
        return ScheduleDays::None;
    }
}

void checkOnly(QButtonGroup* group, int tag)
{
    // An unknown letter in the text leaves no button of the group ticked.
    group->setExclusive(false);
    // Exclusivity is off during this loop because an exclusive group will not let its checked
    // button be unchecked.
    for (QAbstractButton* b : group->buttons())
        b->setChecked(group->id(b) == tag);
    // Exclusivity is turned back on only after the loop. With tag -1 no button stays checked until
    // the user clicks one.
    group->setExclusive(true);
}

} // namespace

ScheduleGroup::ScheduleGroup(QWidget* parent) : QGroupBox(T::scheduleCaption(), parent)
{
    setObjectName(QStringLiteral("GbSchedule"));
    setCheckable(true);
    // The caption box starts unchecked. Code changes it through setScheduled, and the user through
    // the clicked signal connected at the end.
    setChecked(false);

    RBttnAllDay = named(new QRadioButton(T::allDays(), this), "RBttnAllDay");
    RBttnAtDayWeek = named(new QRadioButton(T::weekdaysMode(), this), "RBttnAtDayWeek");
    RBttnAtPeriod = named(new QRadioButton(T::dayOfMonthMode(), this), "RBttnAtPeriod");
    // The ids given here are the tags that dayTag and daysOfTag use. They differ from the layout
    // order, where All Days comes first.
    m_dayModes = new QButtonGroup(this);
    m_dayModes->addButton(RBttnAtDayWeek, 1);
    m_dayModes->addButton(RBttnAtPeriod, 2);
    m_dayModes->addButton(RBttnAllDay, 3);
    const QStringList days = T::weekdayNames();
    // Index 0 is Monday and is named CheckBox1. The loop reads seven entries, so weekdayNames must
    // keep at least seven.
    for (int d = 0; d < 7; ++d) {
        weekdayBoxes[d] = new QCheckBox(days[d], this);
        weekdayBoxes[d]->setObjectName(QStringLiteral("CheckBox%1").arg(d + 1));
    }
    ComboBox1 = named(new QComboBox(this), "ComboBox1");
    // Item index i stands for day i + 1, the mapping that schedule() and setSchedule both use.
    ComboBox1->addItems(dayOfMonthTexts());
    ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToContents);

    GroupBox4 = named(new QGroupBox(T::timeCaption(), this), "GroupBox4");
    RbttnTimeOnceAt = named(new QRadioButton(T::onceAt(), GroupBox4), "RbttnTimeOnceAt");
    RBttnEachTime = named(new QRadioButton(T::each(), GroupBox4), "RBttnEachTime");
    m_timeModes = new QButtonGroup(this);
    m_timeModes->addButton(RbttnTimeOnceAt, 0);
    m_timeModes->addButton(RBttnEachTime, 1);
    // The arguments are the text field's name, the spin box's name, then the minimum and maximum.
    // Every hour field takes 0 to 23.
    CptHour1 = new UpDownField("EdHour1", "CptHour1", 0, 23, GroupBox4);
    CptMinu1 = new UpDownField("EdMinu1", "CptMinu1", 0, 60, GroupBox4);
    CptHour4 = new UpDownField("EdHour4", "CptHour4", 0, 23, GroupBox4);
    // The interval minutes start at a minimum of 1, to match the zero-hour rule below.
    CptMinu4 = new UpDownField("EdMinu4", "CptMinu4", 1, 59, GroupBox4);
    CptHour3 = new UpDownField("EdHour3", "CptHour3", 0, 23, GroupBox4);
    CptMinu3 = new UpDownField("EdMinu3", "CptMinu3", 0, 59, GroupBox4);
    CptHour2 = new UpDownField("EdHour2", "CptHour2", 0, 23, GroupBox4);
    CptMinu2 = new UpDownField("EdMinu2", "CptMinu2", 0, 59, GroupBox4);
    Hints::set(CptHour1, T::firstHourHint());
    for (UpDownField* f : {CptHour4, CptHour3, CptHour2})
        Hints::set(f, T::hourHint());
    for (UpDownField* f : {CptMinu1, CptMinu4, CptMinu3, CptMinu2})
        Hints::set(f, T::minuteHint());
    // An interval of no time at all would run the query without end: with no hours, at least one
    // minute; with hours, whole hours are allowed.
    connect(CptHour4, &QSpinBox::valueChanged, this,
            [this](int hours) { CptMinu4->setMinimum(hours == 0 ? 1 : 0); });
    // setValue(0) emits nothing when the hours are already 0, so the lambda may not run. The
    // minimum is therefore set by hand, to the 1 that the rule gives for zero hours.
    CptMinu4->setMinimum(0);
    CptHour4->setValue(0);
    CptMinu4->setMinimum(1);

    CheckBox8 = named(new QCheckBox(T::activated(), this), "CheckBox8");
    // This is the only default these three boxes get, because Reset keeps whatever they already
    // hold.
    CheckBox8->setChecked(true);
    CbMini = named(new QCheckBox(T::background(), this), "CbMini");
    Hints::set(CbMini, T::backgroundHint());
    CheckBox9 = named(new QCheckBox(T::waitEnd(), this), "CheckBox9");
    Edit1 = named(new QLineEdit(this), "Edit1");
    // Edit1 is never shown. It is the text that relitcomClick writes and ListBox1Click reads.
    Edit1->hide();

    // Layout
    const auto time = [this](UpDownField* hour, UpDownField* minute) {
        // Builds one row, "hour h minute mn". Its unit labels belong to GroupBox4 like the fields
        // do.
        auto* row = new QHBoxLayout;
        row->setSpacing(2);
        row->addWidget(hour);
        row->addWidget(new QLabel(T::hourUnit(), GroupBox4));
        row->addWidget(minute);
        row->addWidget(new QLabel(T::minuteUnit(), GroupBox4));
        return row;
    };
    // The rows are: Once at, then Each (the interval), then From and To (the window).
    auto* timeGrid = new QGridLayout(GroupBox4);
    timeGrid->setContentsMargins(6, 4, 6, 4);
    timeGrid->setVerticalSpacing(2);
    timeGrid->addWidget(RbttnTimeOnceAt, 0, 0);
    timeGrid->addLayout(time(CptHour1, CptMinu1), 0, 1);
    timeGrid->addWidget(RBttnEachTime, 1, 0);
    timeGrid->addLayout(time(CptHour4, CptMinu4), 1, 1);
    timeGrid->addWidget(new QLabel(T::from(), GroupBox4), 2, 0, Qt::AlignRight);
    timeGrid->addLayout(time(CptHour3, CptMinu3), 2, 1);
    timeGrid->addWidget(new QLabel(T::to(), GroupBox4), 3, 0, Qt::AlignRight);
    timeGrid->addLayout(time(CptHour2, CptMinu2), 3, 1);
    timeGrid->setColumnStretch(2, 1);

    auto* weekdays = new QGridLayout;
    weekdays->setContentsMargins(0, 0, 0, 0);
    weekdays->setVerticalSpacing(0);
    for (int d = 0; d < 7; ++d)
        weekdays->addWidget(weekdayBoxes[d], d / 2, d % 2);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(8, 4, 8, 6);
    layout->setVerticalSpacing(3);
    layout->addWidget(RBttnAllDay, 0, 0, 1, 2);
    layout->addWidget(RBttnAtDayWeek, 1, 0, Qt::AlignTop);
    layout->addLayout(weekdays, 1, 1);
    layout->addWidget(RBttnAtPeriod, 2, 0);
    layout->addWidget(ComboBox1, 2, 1);
    layout->addWidget(GroupBox4, 3, 0, 1, 2);
    auto* options = new QHBoxLayout;
    options->addWidget(CheckBox8);
    options->addWidget(CbMini);
    options->addWidget(CheckBox9);
    options->addStretch(1);
    layout->addLayout(options, 4, 0, 1, 2);
    layout->setColumnStretch(1, 1);

    // QGroupBox::clicked comes only from user clicks, so GbScheduleClickChecked reports user
    // toggles, while setScheduled stays silent.
    connect(this, &QGroupBox::clicked, this, &ScheduleGroup::GbScheduleClickChecked);
    // idClicked comes only from user clicks. The changes checkOnly makes from code do not reach
    // these handlers.
    connect(m_dayModes, &QButtonGroup::idClicked, this, &ScheduleGroup::RbttnOnceAtClick);
    connect(m_timeModes, &QButtonGroup::idClicked, this, &ScheduleGroup::RbttnTimeOnceAtClick);
    // Reset brings the modes, enabled states and values into the default state.
    Reset();
}

void ScheduleGroup::applyDayMode(ScheduleDays days, bool focus)
{
    const int tag = dayTag(days);
    checkOnly(m_dayModes, tag);
    for (QCheckBox* box : weekdayBoxes)
        box->setEnabled(tag == 1);
    ComboBox1->setEnabled(tag == 2);
    // The combo's base colour follows its enabled state, like the UpDownField text fields.
    UpDownField::colourField(ComboBox1, tag == 2);
    // Focus moves only on a user click; setSchedule passes false.
    if (tag == 2 && focus)
        ComboBox1->setFocus();
}

void ScheduleGroup::applyTimeMode(ScheduleTimes times)
{
    const int tag = times == ScheduleTimes::OnceAt ? 0 : times == ScheduleTimes::Each ? 1 : -1;
    checkOnly(m_timeModes, tag);
    for (UpDownField* f : {CptHour1, CptMinu1})
        f->setFieldEnabled(tag == 0);
    for (UpDownField* f : {CptHour3, CptMinu3, CptHour2, CptMinu2, CptHour4, CptMinu4})
        f->setFieldEnabled(tag == 1);
}

void ScheduleGroup::RbttnOnceAtClick(int tag)
{
    applyDayMode(daysOfTag(tag), true);
}

void ScheduleGroup::RbttnTimeOnceAtClick(int tag)
{
    // Any tag other than 0 counts as Each. The group only has ids 0 and 1.
    applyTimeMode(tag == 0 ? ScheduleTimes::OnceAt : ScheduleTimes::Each);
}

Schedule ScheduleGroup::schedule() const
{
    Schedule s;
    s.active = CheckBox8->isChecked();
    s.days = daysOfTag(m_dayModes->checkedId());
    for (int d = 0; d < 7; ++d)
        s.weekdays[d] = weekdayBoxes[d]->isChecked();
    // Combo index 0 is day 1. An empty combo (index -1) would give 0.
    s.dayOfMonth = ComboBox1->currentIndex() + 1;
    const int time = m_timeModes->checkedId();
    s.times = time == 0 ? ScheduleTimes::OnceAt : time == 1 ? ScheduleTimes::Each : ScheduleTimes::None;
    // All four time pairs are read whatever the mode, so values in disabled fields still go into
    // the text.
    s.onceAt = {CptHour1->value(), CptMinu1->value()};
    s.windowStart = {CptHour3->value(), CptMinu3->value()};
    s.windowEnd = {CptHour2->value(), CptMinu2->value()};
    s.interval = {CptHour4->value(), CptMinu4->value()};
    s.background = CbMini->isChecked();
    s.waitEnd = CheckBox9->isChecked();
    return s;
}

void ScheduleGroup::setSchedule(const Schedule& s)
{
    CheckBox8->setChecked(s.active);
    for (int d = 0; d < 7; ++d)
        weekdayBoxes[d]->setChecked(s.weekdays[d]);
    // The day is clamped to 1..DayOfMonth::Count before the -1. For example, 0 becomes index 0,
    // and a day above Count becomes the last item.
    ComboBox1->setCurrentIndex(qBound(1, s.dayOfMonth, DayOfMonth::Count) - 1);
    // setValue clamps to the field's range; for example, hour 25 becomes 23.
    CptHour1->setValue(s.onceAt.hour);
    CptMinu1->setValue(s.onceAt.minute);
    CptHour3->setValue(s.windowStart.hour);
    CptMinu3->setValue(s.windowStart.minute);
    CptHour2->setValue(s.windowEnd.hour);
    CptMinu2->setValue(s.windowEnd.minute);
    // Hours are set before minutes, so the lambda has already set the minute minimum. For 0 h 0
    // mn, the minimum becomes 1 and the minute is clamped to 1; for 2 h 0 mn it stays 0.
    CptHour4->setValue(s.interval.hour);
    CptMinu4->setValue(s.interval.minute);
    CbMini->setChecked(s.background);
    CheckBox9->setChecked(s.waitEnd);
    // The modes come last, after the values, and without moving the focus.
    applyDayMode(s.days, false);
    applyTimeMode(s.times);
}

QString ScheduleGroup::scheduleText() const
{
    return Edit1->text();
}

void ScheduleGroup::relitcomClick(const QString& queryFile)
{
    Schedule s = schedule();
    s.queryFile = queryFile;
    // The whole previous text in Edit1 is replaced.
    Edit1->setText(encodeSchedule(s));
}

QString ScheduleGroup::ListBox1Click()
{
    // Resetting first means any column the decoder does not reach keeps its default, and
    // schedule() hands those defaults to the decoder as its base.
    Reset();
    const ScheduleDecoding decoded = decodeSchedule(Edit1->text(), schedule());
    // A text under three characters leaves the controls reset, and only the decoder's error is
    // returned.
    if (Edit1->text().size() >= 3)
        setSchedule(decoded.schedule);
    return decoded.error;
}

void ScheduleGroup::Reset()
{
    Schedule defaults; // the reset state
    // The three option boxes are copied from the controls so that setSchedule writes them back
    // unchanged. setSchedule never touches the caption box.
    defaults.active = CheckBox8->isChecked();
    defaults.background = CbMini->isChecked();
    defaults.waitEnd = CheckBox9->isChecked();
    setSchedule(defaults);
}

void ScheduleGroup::setScheduled(bool on)
{
    // setChecked emits no clicked signal, so GbScheduleClickChecked stays silent.
    setChecked(on);
}

} // namespace ksv
