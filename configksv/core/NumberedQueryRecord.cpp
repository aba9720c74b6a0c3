/*
 * Converts one numbered query between a section of an IniDocument and a record holding the data
 * folder, file mask, exclusions and the remaining options in a Query. read starts from a default
 * record, so most keys fall back to those defaults when absent. keyValues flattens the record into
 * 29 key and text pairs in a fixed order. write compares two such lists position by position and
 * sets only the keys whose text differs, unless the section is new. includeSpecification joins the
 * folder and the mask into one path.
 */
#include "NumberedQueryRecord.h"

namespace ksv {

namespace K = QueryKeys;

namespace {

// Booleans are written as "1" or "0".
QString boolText(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

NumberedQueryRecord NumberedQueryRecord::read(const IniDocument& ini, const QString& section)
{
    // Each read passes the default record's own value as its fallback, so an absent key leaves
    // that default in place.
    NumberedQueryRecord r;
    Query& q = r.options;
    // Data and exclusions pass no fallback, so an absent key gives whatever readString returns by
    // default.
    r.data = ini.readString(section, K::data);
    r.filter = ini.readString(section, K::filter, r.filter);
    r.exclu = ini.readString(section, K::exclu);
    q.arch = ini.readString(section, K::arch, q.arch);
    q.dest = ini.readString(section, K::dest, q.dest);
    q.note = ini.readString(section, K::note, q.note);
    q.level = ini.readInteger(section, K::level, q.level);
    q.maxfile = ini.readInteger(section, K::maxfile, q.maxfile);
    q.date = ini.readBool(section, K::date, q.date);
    q.update = ini.readBool(section, K::update, q.update);
    q.pass = ini.readBool(section, K::pass, q.pass);
    q.sfx = ini.readBool(section, K::sfx, q.sfx);
    q.subdir = ini.readBool(section, K::subdir, q.subdir);
    q.storepath = ini.readBool(section, K::storepath, q.storepath);
    q.eject = ini.readBool(section, K::eject, q.eject);
    q.qw95 = ini.readBool(section, K::qw95, q.qw95);
    q.autoclose = ini.readBool(section, K::autoclose, q.autoclose);
    q.stitre = ini.readString(section, K::stitre, q.stitre);
    q.spath = ini.readString(section, K::spath, q.spath);
    q.scmd = ini.readString(section, K::scmd, q.scmd);
    q.sow = ini.readBool(section, K::sow, q.sow);
    q.msgsfx = ini.readBool(section, K::msgsfx, q.msgsfx);
    q.iboxmsg = ini.readInteger(section, K::iboxmsg, q.iboxmsg);
    // This text is rebuilt from the integer just read, not from the file's own text, and it is not
    // among the keys written back.
    q.iboxmsgText = QString::number(q.iboxmsg);
    q.smsg = ini.readString(section, K::smsg, q.smsg);
    q.endmsg = ini.readBool(section, K::endmsg, q.endmsg);
    q.autorun = ini.readBool(section, K::autorun, q.autorun);
    q.chglst = ini.readBool(section, K::chglst, q.chglst);
    q.iconame = ini.readString(section, K::iconame, q.iconame);
    q.icoIndex = ini.readInteger(section, K::icoIndex, q.icoIndex);
    return r;
}

QList<QPair<QLatin1String, QString>> NumberedQueryRecord::keyValues() const
{
    const Query& q = options;
    // The order of this list is what write relies on: a key must sit at the same index in every
    // list this function returns.
    return {
        {K::data, data},
        {K::filter, filter},
        {K::exclu, exclu},
        {K::arch, q.arch},
        {K::dest, q.dest},
        {K::note, q.note},
        {K::level, QString::number(q.level)},
        {K::maxfile, QString::number(q.maxfile)},
        {K::date, boolText(q.date)},
        {K::update, boolText(q.update)},
        {K::pass, boolText(q.pass)},
        {K::sfx, boolText(q.sfx)},
        {K::subdir, boolText(q.subdir)},
        {K::storepath, boolText(q.storepath)},
        {K::eject, boolText(q.eject)},
        {K::qw95, boolText(q.qw95)},
        {K::autoclose, boolText(q.autoclose)},
        {K::stitre, q.stitre},
        {K::spath, q.spath},
        {K::scmd, q.scmd},
        {K::sow, boolText(q.sow)},
        {K::msgsfx, boolText(q.msgsfx)},
        {K::iboxmsg, QString::number(q.iboxmsg)},
        {K::smsg, q.smsg},
        {K::endmsg, boolText(q.endmsg)},
        {K::autorun, boolText(q.autorun)},
        {K::chglst, boolText(q.chglst)},
        {K::iconame, q.iconame},
        {K::icoIndex, QString::number(q.icoIndex)},
    };
}

void NumberedQueryRecord::write(IniDocument& ini, const QString& section, const NumberedQueryRecord& before,
                                bool newSection) const
{
    const auto now = keyValues();
    const auto then = before.keyValues();
    // Both lists come from keyValues, so they share length and key order. If only the level
    // changes from 5 to 9, just that key is written as "9". A new section gets all 29 keys. Keys
    // left unchanged stay exactly as the file holds them, including keys that are absent.
    for (qsizetype i = 0; i < now.size(); ++i) {
        if (newSection || now[i].second != then[i].second)
            ini.setValue(section, now[i].first, now[i].second);
    }
}

QString NumberedQueryRecord::includeSpecification() const
{
    if (data.isEmpty())
        return filter;
    // A backslash is added only when the folder lacks one. For example, "C:\Docs" with "*.doc"
    // gives "C:\Docs\*.doc", and "C:\Docs\" gives the same result. An empty folder yields the mask
    // alone.
    return (data.endsWith(QLatin1Char('\\')) ? data : data + QLatin1Char('\\')) + filter;
}

} // namespace ksv
