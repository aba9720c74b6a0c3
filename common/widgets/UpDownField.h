#pragma once

#include <QSpinBox>

class QLineEdit;

namespace ksv {

// A number field with its up-down (an hour, a minute, a compression level). The spin box
// carries the up-down's name ("CptHour1"), its text field the field's name ("EdHour1"). The
// field holds at most two digits. Disabling the field greys its text and gives it the
// button-face colour; the up-down stays usable.
class UpDownField : public QSpinBox
{
    Q_OBJECT
public:
    UpDownField(const char* fieldName, const char* upDownName, int minimum, int maximum, QWidget* parent);

    QLineEdit* field() const { return lineEdit(); }
    bool isFieldEnabled() const;
    void setFieldEnabled(bool enabled);

    // Gives a field the window colour when enabled, the button-face colour when not.
    static void colourField(QWidget* field, bool enabled);
};

} // namespace ksv
