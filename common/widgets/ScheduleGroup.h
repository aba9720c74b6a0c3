#pragma once

#include "ScheduleText.h"
#include "UpDownField.h"

#include <QGroupBox>

#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace ksv {

// The automation schedule group "4. Automation Paramaters " (GbSchedule): the caption box
// switches the schedule on and off; the day mode (every day, chosen weekdays, a day of the
// month), the time mode (once at a time, or at an interval within a window) and three run
// options. The controls encode into the hidden schedule field (Edit1) and decode from it; the
// text format and the codec are in ScheduleText.h. Controls keep the names the schedule text's
// description gives them.
class ScheduleGroup : public QGroupBox
{
    Q_OBJECT
public:
    explicit ScheduleGroup(QWidget* parent = nullptr);

    // relitcomClick: encodes the controls for this query file into Edit1.
    void relitcomClick(const QString& queryFile);
    // ListBox1Click: decodes Edit1 into the controls (defaults first). The error says why the
    // reading stopped (the columns read before keep their values); empty when it was whole.
    QString ListBox1Click();
    // The controls' defaults; "Activated", "BackGround task", "Wait end" and the caption box stay.
    void Reset();

    // The schedule the controls hold (the query file left empty).
    Schedule schedule() const;
    QString scheduleText() const;
    // Sets the caption box from code (a load): no click is reported.
    void setScheduled(bool on);
    bool isScheduled() const { return isChecked(); }

    // Day-mode buttons (tags 3, 1, 2) and time-mode buttons (tags 0, 1) as the user clicks them.
    void RbttnOnceAtClick(int tag);
    void RbttnTimeOnceAtClick(int tag);

    QRadioButton* RBttnAllDay = nullptr;
    QRadioButton* RBttnAtDayWeek = nullptr;
    std::array<QCheckBox*, 7> weekdayBoxes{}; // CheckBox1..CheckBox7, Monday first
    QRadioButton* RBttnAtPeriod = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QGroupBox* GroupBox4 = nullptr;
    QRadioButton* RbttnTimeOnceAt = nullptr;
    UpDownField* CptHour1 = nullptr;
    UpDownField* CptMinu1 = nullptr;
    QRadioButton* RBttnEachTime = nullptr;
    UpDownField* CptHour4 = nullptr;
    UpDownField* CptMinu4 = nullptr;
    UpDownField* CptHour3 = nullptr;
    UpDownField* CptMinu3 = nullptr;
    UpDownField* CptHour2 = nullptr;
    UpDownField* CptMinu2 = nullptr;
    QCheckBox* CheckBox8 = nullptr; // "Activated"
    QCheckBox* CbMini = nullptr;    // "BackGround task"
    QCheckBox* CheckBox9 = nullptr; // "Wait end"
    QLineEdit* Edit1 = nullptr;     // the schedule text, hidden

signals:
    // The caption box clicked by the user (GbScheduleClickChecked), with its new state.
    void GbScheduleClickChecked(bool on);

private:
    void setSchedule(const Schedule& schedule);
    void applyDayMode(ScheduleDays days, bool focus);
    void applyTimeMode(ScheduleTimes times);

    QButtonGroup* m_dayModes = nullptr;
    QButtonGroup* m_timeModes = nullptr;
};

} // namespace ksv
