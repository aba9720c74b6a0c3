// The store of registry keys: default and named values, case, sub-keys, the file it keeps.
#include "RegistryStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace ksv;

class TestRegistryStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void valuesAndKeys();

private:
    QTemporaryDir m_config;
};

void TestRegistryStore::initTestCase()
{
    QVERIFY(m_config.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
}

void TestRegistryStore::valuesAndKeys()
{
    QCOMPARE(RegistryStore::filePath(), m_config.filePath(u"kestrave/hkcr.ini"_s));
    QCOMPARE(RegistryStore::read(u".ksv"_s), std::nullopt);

    QVERIFY(RegistryStore::write({{u".ksv"_s, {}, u"ksvfile"_s},
                                  {u"ksvfile\\SHELL\\open\\command"_s, {}, u"\"/k/kestrave\" \"%1\""_s},
                                  {u"ksvfile\\SHELL\\open"_s, u"Extended"_s, u"1"_s}}));
    QCOMPARE(RegistryStore::read(u".KSV"_s), u"ksvfile"_s);
    // Key paths compare without regard to case and to doubled or forward separators.
    QCOMPARE(RegistryStore::read(u"KSVFILE/shell//Open\\command\\"_s), u"\"/k/kestrave\" \"%1\""_s);
    QCOMPARE(RegistryStore::read(u"ksvfile\\shell\\open"_s, u"extended"_s), u"1"_s);
    QCOMPARE(RegistryStore::read(u"ksvfile\\shell\\open"_s), std::nullopt); // no default value

    QFile file(RegistryStore::filePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY(text.contains("[.ksv]\r\n@=ksvfile\r\n"));
    QVERIFY(text.contains("[ksvfile\\SHELL\\open\\command]\r\n@=\"/k/kestrave\" \"%1\"\r\n"));

    // Removing a key takes its sub-keys, not its siblings' look-alikes.
    QVERIFY(RegistryStore::setDefaultValue(u"ksvfile\\SHELL\\openwith"_s, u"x"_s));
    QVERIFY(RegistryStore::removeKey(u"ksvfile\\shell\\open"_s));
    QCOMPARE(RegistryStore::read(u"ksvfile\\SHELL\\open\\command"_s), std::nullopt);
    QCOMPARE(RegistryStore::read(u"ksvfile\\SHELL\\open"_s, u"Extended"_s), std::nullopt);
    QCOMPARE(RegistryStore::read(u"ksvfile\\SHELL\\openwith"_s), u"x"_s);
    QCOMPARE(RegistryStore::read(u".ksv"_s), u"ksvfile"_s);
}

QTEST_GUILESS_MAIN(TestRegistryStore)
#include "tst_registrystore.moc"
