#pragma once

#include "Result.h"
#include "Settings.h"

#include <QLatin1String>
#include <QList>
#include <QString>

// What ksv_admin edits: the administrator flags and password of [admini], and nothing else of
// the settings file.
namespace ksv {

// One administrator flag as the window shows it: its key, where it lives in AdminFlags, the
// feature a tick allows and what an unticked box forbids.
struct AdminFlagDescription
{
    QLatin1String key;
    bool AdminFlags::*member;
    QString caption;
    QString whenOff;
};

// Every flag of [admini], in the order the window lists them.
const QList<AdminFlagDescription>& adminFlagDescriptions();

// The password fields as the administrator left them.
struct PasswordChange
{
    bool remove = false;
    QString typed;
    QString confirmation;
};

namespace AdminEditing {

// Status codes of withPassword.
inline constexpr int PasswordsDiffer = 1;

// True when no administrator password is set (empty or the built-in value) or typed is it.
bool unlocks(const AdminFlags& flags, const QString& typed);

// The flags with a password change applied: remove leaves no password (an empty passw); two
// equal texts that are not empty store the new password's digest; two empty texts keep the
// password as it is; two texts that differ are refused (PasswordsDiffer).
Result<AdminFlags> withPassword(const AdminFlags& flags, const PasswordChange& change);

// Writes [admini] (every flag and passw) into the settings file in one atomic write; every other
// section, line and comment stays as it is. False when the file cannot be written (reported
// through WriteFailures); the file is then unchanged.
bool save(const QString& settingsNativePath, const AdminFlags& flags);

} // namespace AdminEditing

} // namespace ksv
