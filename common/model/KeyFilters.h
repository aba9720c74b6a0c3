#pragma once

#include <QChar>
#include <QString>

// Keystroke filters of the query editor's fields, as plain functions; the widgets apply them
// (ksv::KeystrokeFilter in the shared widgets).
namespace ksv::KeyFilters {

// What a refused keystroke becomes: a control character no field inserts.
inline constexpr char16_t Refused = 15;

// A character typed into an archive name or a target path: the character itself when it is
// Backspace, Enter, a space or one of ! # $ & * - . 0-9 : @ A-Z \ _ a-z ~; anything else (other
// punctuation, characters above 127, control characters such as Ctrl+C and Ctrl+V) is Refused.
QChar nameKey(QChar c);
// True when every character of text passes nameKey (text pasted or dropped into such a field).
bool nameText(const QString& text);

} // namespace ksv::KeyFilters
