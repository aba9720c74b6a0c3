#pragma once

#include <QString>

class QAction;
class QWidget;

// The system's hints: a short part, a bar and a long part. The short part becomes the control's
// tooltip, the long part its status-bar text; a hint without a bar serves as both. "\r" breaks a
// line. The whole hint stays readable as the control's "hint" property.
namespace ksv::Hints {

QString shortPart(const QString& hint);
QString longPart(const QString& hint);
void set(QWidget* widget, const QString& hint);
void set(QAction* action, const QString& hint);
// The hint as set (the "hint" property).
QString of(const QWidget* widget);

} // namespace ksv::Hints
