// configksv's logic without a window: which sections are numbered queries, and saves, copies,
// renumberings and deletions that touch only the sections they name.
#include "IniFile.h"
#include "NumberedQueryStore.h"

#include "support/Files.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace ksv;
using namespace ksv::test;

namespace {

// A settings file as users have them: comments, other programs' sections, a numbered query with
// a comment and a key configksv does not know, one with a word where a number belongs, and
// sections that only look numbered.
const QByteArray kSettings = "; Kestrave settings\r\n"
                             "[general]\r\ntimeoutsec=5\r\n"
                             "[3]\r\n; the accounts\r\ndata=C:\\Compta\r\nfilter=*.xls\r\narch=Compta\r\n"
                             "dest=e:\\backups\r\nlevel=high\r\nowner=ann\r\n"
                             "[admini]\r\nf=0\r\n"
                             "[1]\r\ndata=C:\\Docs\r\nexclu=*.tmp|*.bak\r\n"
                             "[07]\r\ndata=C:\\Old\r\n"
                             "[151]\r\ndata=C:\\Too\r\n"
                             "[RunServiceKsv]\r\nn0=x\r\n";

} // namespace

// Tests NumberedQueryStore on a real file: before every test function, init writes kSettings into
// a new temporary folder, so no test sees another's changes.
class TestNumberedQueryStore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void parseNumber_data();
    void parseNumber();
    void listsThePlainNumbersInOrder();
    void savingAnEditWritesOnlyWhatChanged();
    void savingANewQueryWritesEveryKey();
    void copyRenumberDelete();
    void refusals_data();
    void refusals();
    void firstFreeNumber();
    void theRunnerReadsWhatIsWritten();

private:
    QString path() const { return m_dir->filePath(u"kestrave.ini"_s); }
    // Reads the file from disk on every call, so a document taken after a write shows the bytes
    // that were written.
    IniDocument document() const { return IniDocument::fromFile(path()); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestNumberedQueryStore::init()
{
    // Assigning a new folder destroys the previous QTemporaryDir, which deletes that folder and
    // its file.
    m_dir = std::make_unique<QTemporaryDir>();
    writeFile(path(), kSettings);
}

void TestNumberedQueryStore::parseNumber_data()
{
    QTest::addColumn<QString>("text");
    // Zero can mark a refusal because 0 is never a valid query number.
    QTest::addColumn<int>("expected"); // 0: refused
    QTest::newRow("1") << u"1"_s << 1;
    QTest::newRow("150") << u"150"_s << 150;
    QTest::newRow("blanks") << u" 12 "_s << 12;
    QTest::newRow("0") << u"0"_s << 0;
    QTest::newRow("151") << u"151"_s << 0;
    // Only plain decimal numbers from 1 to 150 are accepted: blanks around them are allowed, but a
    // leading zero, a sign, a word, empty text or too many digits are not.
    QTest::newRow("leading zero") << u"07"_s << 0;
    QTest::newRow("sign") << u"+3"_s << 0;
    QTest::newRow("word") << u"TOUS"_s << 0;
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("big") << u"99999999999"_s << 0;
}

void TestNumberedQueryStore::parseNumber()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    // value_or(0) turns a refused text into 0, so one column checks the optional form.
    QCOMPARE(NumberedQueryStore::parseNumber(text).value_or(0), expected);
    // The checked form must agree with parseNumber on every row and give the same range message
    // for every refusal, whether the text is a word or a number out of range.
    const Result<int> checked = NumberedQueryStore::number(text);
    QCOMPARE(checked.isOk(), expected != 0);
    if (!checked)
        QCOMPARE(checked.status().message(), u"A query number goes from 1 to 150."_s);
}

void TestNumberedQueryStore::listsThePlainNumbersInOrder()
{
    const QList<NumberedQueryEntry> queries = NumberedQueryStore::list(document());
    // Of the seven sections only [1] and [3] count: [07] has a leading zero, [151] is out of
    // range, and the rest are words.
    QCOMPARE(queries.size(), 2);
    // The list is sorted by number, even though [3] comes before [1] in the file.
    QCOMPARE(queries[0].number, 1);
    QCOMPARE(queries[0].record.exclu, u"*.tmp|*.bak"_s);
    // [1] has no "arch" key, so its record gets the default.
    QCOMPARE(queries[0].record.options.arch, u"NoName"_s); // the runner's default
    QCOMPARE(queries[1].number, 3);
    // As the file holds it: the destination keeps its case, a word reads as the default.
    QCOMPARE(queries[1].record.options.dest, u"e:\\backups"_s);
    // "level=high" is not a number, so the level reads as the default 1.
    QCOMPARE(queries[1].record.options.level, 1);
    // The include specification joins the data folder and the filter with a backslash: "C:\Compta"
    // and "*.xls" give "C:\Compta\*.xls".
    QCOMPARE(queries[1].record.includeSpecification(), u"C:\\Compta\\*.xls"_s);
}

void TestNumberedQueryStore::savingAnEditWritesOnlyWhatChanged()
{
    const NumberedQueryRecord before = NumberedQueryRecord::read(document(), u"3"_s);
    NumberedQueryRecord after = before;
    after.options.arch = u"Accounts"_s;
    after.options.maxfile = 9;
    after.exclu = u"*.tmp"_s;
    // save receives the record as it was read and the edited one, and writes only the keys whose
    // values differ; false marks an edit of an existing query.
    QVERIFY(NumberedQueryStore::save(path(), 3, before, after, false));

    // The section keeps its comment, its unknown key and the word nobody changed; the new keys
    // come after its last line; every other byte of the file is as it was.
    QByteArray expected = kSettings;
    expected.replace("arch=Compta\r\n", "arch=Accounts\r\n");
    // The new keys go after "owner=ann", the last line of [3].
    expected.replace("owner=ann\r\n", "owner=ann\r\nexclu=*.tmp\r\nmaxfile=9\r\n");
    QCOMPARE(readFile(path()), expected);

    // Saving again without a change writes nothing.
    const NumberedQueryRecord reloaded = NumberedQueryRecord::read(document(), u"3"_s);
    // Reading the section back gives exactly the edited record.
    QCOMPARE(reloaded, after);
    // With the same record as before and after there is nothing to write, so the file keeps its
    // bytes.
    QVERIFY(NumberedQueryStore::save(path(), 3, reloaded, reloaded, false));
    QCOMPARE(readFile(path()), expected);
}

void TestNumberedQueryStore::savingANewQueryWritesEveryKey()
{
    NumberedQueryRecord fresh;
    fresh.data = u"C:\\Photos"_s;
    fresh.options.sfx = true;
    // true marks a new query, so every key of the record is written, defaults included.
    QVERIFY(NumberedQueryStore::save(path(), 2, NumberedQueryRecord(), fresh, true));
    const QByteArray after = readFile(path());
    // The new section is appended after all the existing bytes.
    QVERIFY(after.startsWith(kSettings));
    const IniDocument doc = document();
    QStringList keys;
    for (const auto& [key, value] : fresh.keyValues())
        keys.append(key);
    // The keys appear in the same order that keyValues lists them.
    QCOMPARE(doc.keys(u"2"_s), keys);
    // A boolean option is written as "1".
    QCOMPARE(doc.readString(u"2"_s, u"sfx"_s), u"1"_s);
    // stitre was never set on the record, yet its default is in the file, which shows that
    // defaults are written for a new query.
    QCOMPARE(doc.readString(u"2"_s, u"stitre"_s), u"KESTRAVE : archives restoration ."_s);
    QCOMPARE(NumberedQueryRecord::read(doc, u"2"_s), fresh);
}

void TestNumberedQueryStore::copyRenumberDelete()
{
    // Copies [3] to the free number 20.
    QVERIFY(NumberedQueryStore::copy(path(), 3, 20));
    IniDocument doc = document();
    // Every key line, the unknown one too; the original is unchanged.
    QCOMPARE(doc.sectionLines(u"20"_s), doc.sectionLines(u"3"_s));
    QCOMPARE(doc.readString(u"20"_s, u"owner"_s), u"ann"_s);

    // Renumbering changes the header only: the section keeps its place and its comment.
    QVERIFY(NumberedQueryStore::renumber(path(), 3, 42));
    QByteArray expected = readFile(path());
    // The other sections are untouched by the renumbering.
    QVERIFY(expected.contains("[admini]\r\nf=0\r\n"));
    QVERIFY(expected.startsWith(
        "; Kestrave settings\r\n[general]\r\ntimeoutsec=5\r\n[42]\r\n; the accounts\r\n"));
    // After renumbering, the old number no longer exists.
    QVERIFY(!document().hasSection(u"3"_s));

    QVERIFY(NumberedQueryStore::remove(path(), 42));
    QVERIFY(NumberedQueryStore::remove(path(), 20));
    QByteArray left = kSettings;
    left.replace("[3]\r\n; the accounts\r\ndata=C:\\Compta\r\nfilter=*.xls\r\narch=Compta\r\n"
                 "dest=e:\\backups\r\nlevel=high\r\nowner=ann\r\n",
                 "");
    // The result is kSettings without the [3] block, so remove took out the whole of [20], which
    // copy had added at the end, and left nothing behind.
    QCOMPARE(readFile(path()), left);
}

void TestNumberedQueryStore::refusals_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    // The messages name the number the operation stumbled on: the destination for a taken number,
    // the source for a missing query.
    const QString taken = u"Query 1 already exists."_s;
    const QString range = u"A query number goes from 1 to 150."_s;
    QTest::newRow("copy onto a query") << u"copy"_s << 3 << 1 << NumberedQueryStore::NumberTaken << taken;
    QTest::newRow("copy beyond 150") << u"copy"_s << 3 << 151 << NumberedQueryStore::BadNumber << range;
    QTest::newRow("copy of a missing query")
        << u"copy"_s << 9 << 10 << NumberedQueryStore::NoSuchQuery << u"Query 9 does not exist any more."_s;
    QTest::newRow("renumber onto a query")
        << u"renumber"_s << 3 << 1 << NumberedQueryStore::NumberTaken << taken;
    QTest::newRow("renumber to 0") << u"renumber"_s << 3 << 0 << NumberedQueryStore::BadNumber << range;
    QTest::newRow("delete a missing query")
        << u"remove"_s << 9 << 0 << NumberedQueryStore::NoSuchQuery << u"Query 9 does not exist any more."_s;
    // Saving a new query 1 fails because [1] already exists, as if it had been made from elsewhere
    // in the meantime.
    QTest::newRow("new query made meanwhile")
        << u"new"_s << 1 << 0 << NumberedQueryStore::NumberTaken << taken;
    // An edit of query 9 fails because no [9] exists.
    QTest::newRow("edit of a query deleted meanwhile")
        << u"edit"_s << 9 << 0 << NumberedQueryStore::NoSuchQuery << u"Query 9 does not exist any more."_s;
}

void TestNumberedQueryStore::refusals()
{
    QFETCH(QString, operation);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, code);
    QFETCH(QString, message);
    NumberedQueryRecord edited;
    edited.data = u"C:\\X"_s;
    // Each branch below assigns the status of one store operation.
    Status status;
    if (operation == u"copy"_s)
        status = NumberedQueryStore::copy(path(), from, to);
    else if (operation == u"renumber"_s)
        status = NumberedQueryStore::renumber(path(), from, to);
    else if (operation == u"remove"_s)
        status = NumberedQueryStore::remove(path(), from);
    else
        status = NumberedQueryStore::save(path(), from, NumberedQueryRecord(), edited, operation == u"new"_s);
    QVERIFY(!status);
    QCOMPARE(status.code(), code);
    QCOMPARE(status.message(), message);
    // After every refusal the file still holds exactly kSettings, so each check is made before
    // anything is written.
    QCOMPARE(readFile(path()), kSettings);
}

void TestNumberedQueryStore::firstFreeNumber()
{
    // kSettings holds queries 1 and 3, so the lowest free number is 2.
    QCOMPARE(NumberedQueryStore::firstFreeNumber(document()), 2);
    QByteArray full;
    // Fills every number from 1 to 150.
    for (int n = 1; n <= 150; ++n)
        full += "[" + QByteArray::number(n) + "]\r\ndata=C:\\D\r\n";
    writeFile(path(), full);
    // With no free number left, the answer is 0, the same marker that parseNumber gives for a
    // refusal.
    QCOMPARE(NumberedQueryStore::firstFreeNumber(document()), 0);
    QCOMPARE(NumberedQueryStore::list(document()).size(), 150);
}

void TestNumberedQueryStore::theRunnerReadsWhatIsWritten()
{
    NumberedQueryRecord record;
    record.data = u"C:\\Work"_s;
    record.filter = u"*.doc"_s;
    record.exclu = u"*.tmp|old\\*.*"_s;
    record.options.arch = u"Work"_s;
    record.options.dest = u"e:\\Saves"_s;
    record.options.storepath = true;
    record.options.level = 7;
    QVERIFY(NumberedQueryStore::save(path(), 5, NumberedQueryRecord(), record, true));

    Query query;
    // load fills the Query passed to it and returns the label and exclusions that the runner uses.
    const NumberedQuery read = NumberedQuery::load(document(), u"5"_s, query);
    QVERIFY(!read.empty);
    // The label is the include specification: the data folder joined with the filter.
    QCOMPARE(read.label, u"C:\\Work\\*.doc"_s);
    // "*.tmp|old\*.*" is split at "|", and each part is placed under the data folder.
    QCOMPARE(read.exclusions, (QStringList{u"C:\\Work\\*.tmp"_s, u"C:\\Work\\old\\*.*"_s}));
    QCOMPARE(query.arch, u"Work"_s);
    // The runner reads the destination in capitals, while the store's list keeps its case as
    // written.
    QCOMPARE(query.dest, u"E:\\SAVES"_s);
    QCOMPARE(query.level, 7);
}

QTEST_GUILESS_MAIN(TestNumberedQueryStore)
#include "test_numbered_query_store.moc"
