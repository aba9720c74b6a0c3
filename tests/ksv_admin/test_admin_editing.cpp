// ksv_admin's logic without a window: password changes and the save that touches only [admini].
#include "AdminEditing.h"
#include "AdminPassword.h"
#include "IniFile.h"

#include "support/Files.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace ksv;
using namespace ksv::test;

// Checks AdminEditing and AdminFlags without showing a window; each slot builds its own AdminFlags
// or settings file and asserts on the result. The password rows give withPassword a stored value,
// the removal choice and the two typed fields. Each row expects either the value stored afterwards
// or a PasswordsDiffer refusal, and unlocks is checked against typed text the same way. The save
// tests write into a QTemporaryDir, call AdminEditing::save, then read the file back as raw bytes
// and through AdminFlags::load and IniFile. The last slot saves each described flag switched off
// on its own.
class TestAdminEditing : public QObject
{
    Q_OBJECT

private slots:
    void passwordChanges_data();
    void passwordChanges();
    void unlocking_data();
    void unlocking();
    void saveWritesOnlyAdmini();
    void saveCreatesAMissingFile();
    void everyFlagHasItsKeyAndMember();
};

void TestAdminEditing::passwordChanges_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("remove");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QString>("expected"); // the passw written, or "!" when refused

    // Expected values come from AdminPassword::digest itself, so the rows hold whatever that
    // function produces rather than literal digests.
    const QString old = AdminPassword::digest(u"Old"_s);
    const QString fresh = AdminPassword::digest(u"N3w pass"_s);
    QTest::newRow("set a first password") << QString() << false << u"N3w pass"_s << u"N3w pass"_s << fresh;
    // A stored BuiltInNoAdminPassword counts as no password: typing a new one replaces it with the
    // fresh digest.
    QTest::newRow("set over the built-in value")
        << BuiltInNoAdminPassword << false << u"N3w pass"_s << u"N3w pass"_s << fresh;
    QTest::newRow("change") << old << false << u"N3w pass"_s << u"N3w pass"_s << fresh;
    // Both fields empty means no change, whatever is stored; the next row shows that an empty
    // stored value also stays empty.
    QTest::newRow("empty fields keep it") << old << false << QString() << QString() << old;
    QTest::newRow("empty fields keep none") << QString() << false << QString() << QString() << QString();
    QTest::newRow("remove") << old << true << QString() << QString() << QString();
    // Removal takes precedence: even two differing texts give an empty passw rather than a
    // refusal.
    QTest::newRow("remove wins over typed text") << old << true << u"x"_s << u"y"_s << QString();
    // The three refusal rows show the two fields must match exactly, case included, and that one
    // empty field against a filled one is also refused.
    QTest::newRow("the two differ") << old << false << u"N3w pass"_s << u"N3w Pass"_s << u"!"_s;
    QTest::newRow("confirmation missing") << old << false << u"N3w pass"_s << QString() << u"!"_s;
    QTest::newRow("only the confirmation") << old << false << QString() << u"N3w pass"_s << u"!"_s;
}

void TestAdminEditing::passwordChanges()
{
    QFETCH(QString, stored);
    QFETCH(bool, remove);
    QFETCH(QString, typed);
    QFETCH(QString, confirmation);
    QFETCH(QString, expected);
    AdminFlags flags;
    flags.passw = stored;
    // Set to false so that the check below can show withPassword leaves the other flags as they
    // came.
    flags.f = false;
    const Result<AdminFlags> out = AdminEditing::withPassword(flags, {remove, typed, confirmation});
    if (expected == u"!"_s) {
        QVERIFY(!out);
        // Every refusal carries the PasswordsDiffer code and this exact message, which the window
        // shows as its error text.
        QCOMPARE(out.status().code(), AdminEditing::PasswordsDiffer);
        QCOMPARE(out.status().message(), u"The two passwords differ."_s);
        return;
    }
    QVERIFY(out);
    QCOMPARE(out->passw, expected);
    QCOMPARE(out->f, false); // the flags travel unchanged
    // An empty result has no digest to check, so the format test runs only when a password is
    // stored.
    if (!expected.isEmpty()) {
        // Five groups of eight upper-case hexadecimal digits, single spaces: 44 characters.
        static const QRegularExpression format(u"^[0-9A-F]{8}( [0-9A-F]{8}){4}$"_s);
        QVERIFY2(format.match(out->passw).hasMatch(), qPrintable(out->passw));
    }
}

void TestAdminEditing::unlocking_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("unlocks");
    const QString secret = AdminPassword::digest(u"Secret"_s);
    QTest::newRow("no password, anything") << QString() << u"whatever"_s << true;
    // The built-in value unlocks even with an empty answer, just as no password at all does.
    QTest::newRow("built-in value, anything") << BuiltInNoAdminPassword << u""_s << true;
    QTest::newRow("right") << secret << u"Secret"_s << true;
    // Matching is exact: a changed case, a trailing blank or an empty answer all fail against a
    // stored digest.
    QTest::newRow("case differs") << secret << u"secret"_s << false;
    QTest::newRow("trailing blank") << secret << u"Secret "_s << false;
    QTest::newRow("empty") << secret << QString() << false;
}

void TestAdminEditing::unlocking()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, unlocks);
    AdminFlags flags;
    flags.passw = stored;
    QCOMPARE(AdminEditing::unlocks(flags, typed), unlocks);
}

void TestAdminEditing::saveWritesOnlyAdmini()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"kestrave.ini"_s);
    // Comments, other sections, a numbered query, an odd [admini] key and a Windows-1252 byte:
    // everything but the flags and the digest stays byte for byte.
    const QByteArray before = "; kept by hand\r\n"
                              "[general]\r\ntimeoutsec=5\r\n"
                              "[admini]\r\n; the administrator's own note\r\nf=0\r\nextra=kept\r\nd = 1\r\n"
                              "[3]\r\ndata=C:\\Caf\xe9\r\narch=Three\r\n";
    writeFile(path, before);

    // The file holds f=0, so the loaded flag is false before being switched on.
    AdminFlags flags = AdminFlags::load(IniFile(path));
    QCOMPARE(flags.f, false);
    flags.f = true;
    flags.d = false;
    flags.l = false;
    flags.passw = AdminPassword::digest(u"pw"_s);
    QVERIFY(AdminEditing::save(path, flags));

    const QByteArray after = readFile(path);
    // Keys already in [admini] are rewritten in place and in their order: f=0 becomes f=1 and "d =
    // 1" becomes d=0 without the spaces. Anything else save adds lies between this prefix and the
    // [3] suffix.
    QVERIFY(after.startsWith("; kept by hand\r\n[general]\r\ntimeoutsec=5\r\n[admini]\r\n"
                             "; the administrator's own note\r\nf=1\r\nextra=kept\r\nd=0\r\n"));
    // The \xe9 byte survives unchanged, so the rest of the file is not re-encoded.
    QVERIFY(after.endsWith("[3]\r\ndata=C:\\Caf\xe9\r\narch=Three\r\n"));
    const AdminFlags back = AdminFlags::load(IniFile(path));
    QCOMPARE(back.passw, flags.passw);
    QCOMPARE(back.f, true);
    QCOMPARE(back.d, false);
    QCOMPARE(back.l, false);
    // The file had no s key; it loads as true and is then written out as 1.
    QCOMPARE(back.s, true);
    QCOMPARE(IniFile(path).readString(u"admini"_s, u"extra"_s), u"kept"_s);
    // Every key is written, so the file says what the administrator chose.
    QCOMPARE(IniFile(path).readString(u"admini"_s, u"s"_s), u"1"_s);
    QCOMPARE(IniFile(path).readString(u"admini"_s, u"l"_s), u"0"_s);
}

void TestAdminEditing::saveCreatesAMissingFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"kestrave.ini"_s);
    AdminFlags flags;
    flags.r = false;
    QVERIFY(AdminEditing::save(path, flags));
    const IniFile file(path);
    QCOMPARE(file.sections(), QStringList{u"admini"_s});
    // The "missing" default tells an absent key from an empty one: save writes passw with an empty
    // value.
    QCOMPARE(file.readString(u"admini"_s, u"passw"_s, u"missing"_s), QString());
    QVERIFY(!AdminFlags::load(file).r);
    QVERIFY(!AdminFlags::load(file).hasPassword());
}

void TestAdminEditing::everyFlagHasItsKeyAndMember()
{
    // Each key of [admini] once, bound to its own member: ticking off one box forbids exactly
    // that feature when the runner reads the file back.
    QStringList keys;
    for (const AdminFlagDescription& flag : adminFlagDescriptions()) {
        keys.append(flag.key);
        // A fresh directory for each flag, so every save starts from a missing file.
        QTemporaryDir dir;
        const QString path = dir.filePath(u"kestrave.ini"_s);
        AdminFlags flags;
        flags.*flag.member = false;
        QVERIFY(AdminEditing::save(path, flags));
        QCOMPARE(IniFile(path).readString(u"admini"_s, flag.key), u"0"_s);
        const AdminFlags back = AdminFlags::load(IniFile(path));
        for (const AdminFlagDescription& other : adminFlagDescriptions())
            QCOMPARE(back.*other.member, other.key != flag.key);
        QVERIFY(!flag.caption.isEmpty() && flag.whenOff.startsWith(u"Off: "_s));
    }
    // The descriptions come in exactly this order, ten keys, each once.
    QCOMPARE(keys,
             (QStringList{u"s"_s, u"e"_s, u"f"_s, u"c"_s, u"a"_s, u"d"_s, u"n"_s, u"z"_s, u"r"_s, u"l"_s}));
}

QTEST_GUILESS_MAIN(TestAdminEditing)
#include "test_admin_editing.moc"
