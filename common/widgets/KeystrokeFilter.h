#pragma once

#include <QObject>
#include <QString>

class QLineEdit;
class QWidget;

namespace ksv {

// Applies the name filter (KeyFilters::nameKey) to a field: an archive name or a target path.
// A refused keystroke (other punctuation, characters above 127, control keys such as Ctrl+C and
// Ctrl+V) is swallowed; editing keys without a character (arrows, Delete, Home) keep their work.
// Text that arrives without a keystroke (a paste from the context menu, the middle button, a
// drop) loses the refused characters it brought. Enter is reported as entered() and goes no
// further. Text set from code is left as it is. A field for masks or lists may also take a few
// more characters ("?" of a mask, the "|" between items).
class KeystrokeFilter : public QObject
{
    Q_OBJECT
public:
    // What control keys do in the field.
    enum class ControlKeys
    {
        Refused, // Ctrl with a character key and control characters are swallowed (the editor)
        Edit,    // they keep their editing work: Ctrl+C, Ctrl+V, Esc... (the runner's path combo)
    };

    // field: a QLineEdit or an editable QComboBox. The filter belongs to the field.
    // alsoAllowed: characters the name rules refuse that this field takes ("?" in a mask).
    static KeystrokeFilter* install(QWidget* field, ControlKeys control = ControlKeys::Refused,
                                    const QString& alsoAllowed = {});

signals:
    void entered();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KeystrokeFilter(QWidget* field, QLineEdit* edit, ControlKeys control, const QString& alsoAllowed);
    void onTextEdited(const QString& text);
    bool allowed(QChar c) const;

    QLineEdit* m_edit;
    ControlKeys m_control;
    QString m_before;
    QString m_alsoAllowed;
};

} // namespace ksv
