#include "KeystrokeFilter.h"

#include "KeyFilters.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

namespace ksv {

KeystrokeFilter* KeystrokeFilter::install(QWidget* field, ControlKeys control, const QString& alsoAllowed)
{
    QLineEdit* edit = qobject_cast<QLineEdit*>(field);
    if (auto* combo = qobject_cast<QComboBox*>(field)) {
        combo->setInsertPolicy(QComboBox::NoInsert);
        edit = combo->lineEdit();
    }
    if (!edit)
        return nullptr;
    return new KeystrokeFilter(field, edit, control, alsoAllowed);
}

KeystrokeFilter::KeystrokeFilter(QWidget* field, QLineEdit* edit, ControlKeys control,
                                 const QString& alsoAllowed)
    : QObject(field), m_edit(edit), m_control(control), m_alsoAllowed(alsoAllowed)
{
    // A keyboard's keys reach a focused combo box itself, not its line edit: watch both.
    field->installEventFilter(this);
    if (edit != field)
        edit->installEventFilter(this);
    m_before = edit->text();
    connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!m_edit->isModified())
            m_before = text; // set from code
    });
    connect(edit, &QLineEdit::textEdited, this, &KeystrokeFilter::onTextEdited);
}

bool KeystrokeFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        emit entered();
        return true;
    }
    // Keys without a character, and Delete and Tab, are editing and moving, not typing.
    if (key->key() == Qt::Key_Delete || key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
        return false;
    // Ctrl with a character key is a control key (Ctrl+C, Ctrl+V...), whatever text the
    // platform gives it.
    const bool controlKey = (key->modifiers() & Qt::ControlModifier) &&
                            !(key->modifiers() & Qt::AltModifier) && !key->text().isEmpty() &&
                            key->key() != Qt::Key_Backspace;
    if (controlKey)
        return m_control == ControlKeys::Refused;
    for (const QChar c : key->text()) {
        const bool controlCharacter = c.unicode() < 32 || c.unicode() == 127;
        if (controlCharacter && m_control == ControlKeys::Edit)
            continue;
        if (!allowed(c))
            return true;
    }
    return false;
}

bool KeystrokeFilter::allowed(QChar c) const
{
    return KeyFilters::nameKey(c) != QChar(KeyFilters::Refused) || m_alsoAllowed.contains(c);
}

void KeystrokeFilter::onTextEdited(const QString& text)
{
    if (std::all_of(text.cbegin(), text.cend(), [this](QChar c) { return allowed(c); })) {
        m_before = text;
        return;
    }
    // Keep what was there and drop the refused characters of what came in.
    qsizetype head = 0;
    while (head < text.size() && head < m_before.size() && text[head] == m_before[head])
        ++head;
    qsizetype tail = 0;
    while (tail < text.size() - head && tail < m_before.size() - head &&
           text[text.size() - 1 - tail] == m_before[m_before.size() - 1 - tail])
        ++tail;
    QString inserted;
    for (const QChar c : text.mid(head, text.size() - head - tail)) {
        if (c.unicode() >= 32 && allowed(c))
            inserted += c;
    }
    const QString kept = text.left(head) + inserted + text.right(tail);
    m_edit->setText(kept);
    m_edit->setCursorPosition(int(head + inserted.size()));
    m_before = kept;
}

} // namespace ksv
