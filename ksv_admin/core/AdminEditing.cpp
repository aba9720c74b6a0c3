/*
 * Holds the table the administrator window is built from and the three operations on [admini]:
 * checking a typed password, applying a password change, and writing the flags back to the
 * settings file.
 */
#include "AdminEditing.h"

#include "AdminPassword.h"
#include "AdminTexts.h"
#include "IniFile.h"
#include "SettingsKeys.h"

namespace ksv {

namespace K = SettingsKeys::admini;

const QList<AdminFlagDescription>& adminFlagDescriptions()
{
    // Built once on the first call; each row pairs a settings key with its AdminFlags member,
    // caption and explanation, in the order the window lays them out.
    static const QList<AdminFlagDescription> flags{
        {K::s, &AdminFlags::s, AdminTexts::screenSaver(), AdminTexts::screenSaverOff()},
        {K::e, &AdminFlags::e, AdminTexts::explorer(), AdminTexts::explorerOff()},
        {K::f, &AdminFlags::f, AdminTexts::format(), AdminTexts::formatOff()},
        {K::c, &AdminFlags::c, AdminTexts::queries(), AdminTexts::queriesOff()},
        {K::a, &AdminFlags::a, AdminTexts::automaticLaunch(), AdminTexts::automaticLaunchOff()},
        {K::d, &AdminFlags::d, AdminTexts::deleteHistory(), AdminTexts::deleteHistoryOff()},
        {K::n, &AdminFlags::n, AdminTexts::newFolders(), AdminTexts::newFoldersOff()},
        {K::z, &AdminFlags::z, AdminTexts::permanentPassword(), AdminTexts::permanentPasswordOff()},
        {K::r, &AdminFlags::r, AdminTexts::cutAndRestore(), AdminTexts::cutAndRestoreOff()},
        {K::l, &AdminFlags::l, AdminTexts::logMenu(), AdminTexts::logMenuOff()},
    };
    return flags;
}

namespace AdminEditing {

bool unlocks(const AdminFlags& flags, const QString& typed)
{
    // The stored passw is trimmed before it is compared with the typed text.
    return !flags.hasPassword() || AdminPassword::matches(flags.passw.trimmed(), typed);
}

Result<AdminFlags> withPassword(const AdminFlags& flags, const PasswordChange& change)
{
    AdminFlags out = flags;
    // Remove wins over whatever was typed in the two fields.
    if (change.remove) {
        out.passw.clear();
        return out;
    }
    if (change.typed != change.confirmation)
        return Status::failure(PasswordsDiffer, AdminTexts::passwordsDiffer());
    if (!change.typed.isEmpty())
        out.passw = AdminPassword::digest(change.typed);
    return out;
}

bool save(const QString& settingsNativePath, const AdminFlags& flags)
{
    IniFile settings(settingsNativePath);
    // The update callback writes the flags into the parsed document, and the result tells the
    // caller whether the write succeeded.
    return settings.update([&](IniDocument& doc) { flags.write(doc); });
}

} // namespace AdminEditing

} // namespace ksv
