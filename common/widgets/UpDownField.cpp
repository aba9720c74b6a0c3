/*
 * A QSpinBox whose inner text field is named and limited to two characters, with helpers that
 * enable or colour only that text field.
 */
#include "UpDownField.h"

#include <QLineEdit>
#include <QStyle>

namespace ksv {

UpDownField::UpDownField(const char* fieldName, const char* upDownName, int minimum, int maximum,
                         QWidget* parent)
    : QSpinBox(parent)
{
    setObjectName(QLatin1String(upDownName));
    lineEdit()->setObjectName(QLatin1String(fieldName));
    // Two characters hold values up to 99 and block anything longer being typed.
    lineEdit()->setMaxLength(2);
    setRange(minimum, maximum);
    setAlignment(Qt::AlignRight);
}

bool UpDownField::isFieldEnabled() const
{
    return lineEdit()->isEnabled();
}

void UpDownField::setFieldEnabled(bool enabled)
{
    // Only the line edit is disabled; the spin box and its arrows keep their state.
    lineEdit()->setEnabled(enabled);
    colourField(lineEdit(), enabled);
}

void UpDownField::colourField(QWidget* field, bool enabled)
{
    QPalette p = field->palette();
    const QPalette standard = field->style()->standardPalette();
    // The colours come from the style's standard palette, not the widget's earlier palette: Base
    // when enabled, Button when disabled.
    p.setColor(QPalette::Base, enabled ? standard.color(QPalette::Base) : standard.color(QPalette::Button));
    field->setPalette(p);
}

} // namespace ksv
