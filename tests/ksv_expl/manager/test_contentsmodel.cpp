// The archive manager's contents model without a window: the seven columns, the totals row and
// its forms, the sort that keeps the totals last, and rows mapped back to stored names.

#include "ContentsModel.h"

#include <QItemSelectionModel>
#include <QLocale>
#include <QRandomGenerator>
#include <QTest>

using namespace ksv;
using namespace Qt::StringLiterals;

namespace {

// Only the name, both sizes and the date are set. Every other ZipEntry field keeps its default,
// and the date defaults to one fixed moment.
ZipEntry entry(const QString& name, qint64 compressed, qint64 uncompressed,
               const QDateTime& when = QDateTime(QDate(2026, 3, 7), QTime(14, 3)))
{
    ZipEntry e;
    e.FileName = name;
    e.CompressedSize = compressed;
    e.UncompressedSize = uncompressed;
    e.DateTime = when;
    return e;
}

// Texts of every row in one column, the totals row included when present.
QStringList column(const ContentsModel& model, int column)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts.append(model.cellText(row, column));
    return texts;
}

// Five entries whose order differs in every column.
QList<ZipEntry> sample()
{
    // Compressed sizes sum to 40 + 10 + 300 + 0 + 5000000000 = 5000000350 and uncompressed to 100
    // + 1000 + 300 + 0 + 6000000000 = 6000001400. Epsilon's sizes exceed 32 bits, so the totals
    // need 64-bit sums.
    return {
        entry(u"Data/beta.TXT"_s, 40, 100, QDateTime(QDate(2025, 1, 2), QTime(9, 0))),
        entry(u"alpha.doc"_s, 10, 1000, QDateTime(QDate(2026, 5, 1), QTime(8, 0))),
        entry(u"Zeta/Sub/Gamma.c"_s, 300, 300, QDateTime(QDate(2024, 7, 9), QTime(23, 59))),
        entry(u"delta"_s, 0, 0, QDateTime(QDate(2026, 1, 1), QTime(0, 0))),
        entry(u"Data/Epsilon.Bin"_s, 5000000000, 6000000000, QDateTime(QDate(2023, 2, 3), QTime(4, 5))),
    };
}

} // namespace

// Needed so QTest::addColumn<ZipEntry> and QFETCH can carry an entry in a QVariant.
Q_DECLARE_METATYPE(ksv::ZipEntry)

class TestContentsModel : public QObject
{
    Q_OBJECT

private slots:
    // Set once before every test, so any text the model formats through the default locale reads
    // the same on every machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }

    // The rate is (1 - after / before) * 100, rounded, followed by a space. For example 40 of 100
    // gives 60, 1 of 3 gives 66.67 and so 67, 103 of 100 gives -3, and 0 of 0 gives 0. Path uses
    // backslashes with a trailing one and is empty at the root. Type is the lower-cased extension
    // with its dot.
    void columnsOfAnEntry_data()
    {
        QTest::addColumn<ZipEntry>("e");
        QTest::addColumn<QStringList>("cells"); // Files, Date, %, After, Before, Path, Type
        const QDateTime when(QDate(2026, 3, 7), QTime(14, 3));
        const QString date = u"07/03/2026  14:03"_s;
        QTest::newRow("root entry") << entry(u"readme.txt"_s, 40, 100, when)
                                    << QStringList{u"readme.txt"_s, date, u"60% "_s, u"40"_s,
                                                   u"100"_s,        {},   u".txt"_s};
        QTest::newRow("folders, upper-case extension")
            << entry(u"Data/Sub/REPORT.DOC"_s, 1, 3, when)
            << QStringList{u"REPORT.DOC"_s, date, u"67% "_s, u"1"_s, u"3"_s, u"Data\\Sub\\"_s, u".doc"_s};
        QTest::newRow("size 0") << entry(u"empty.log"_s, 0, 0, when)
                                << QStringList{u"empty.log"_s, date, u"0% "_s, u"0"_s, u"0"_s, {}, u".log"_s};
        QTest::newRow("no extension")
            << entry(u"bin/run"_s, 5, 10, when)
            << QStringList{u"run"_s, date, u"50% "_s, u"5"_s, u"10"_s, u"bin\\"_s, {}};
        QTest::newRow("above 2 and 4 GB")
            << entry(u"big.iso"_s, 3000000000, 5000000000, when)
            << QStringList{u"big.iso"_s, date, u"40% "_s, u"3000000000"_s, u"5000000000"_s, {}, u".iso"_s};
        QTest::newRow("stored, grew a little")
            << entry(u"a.zip"_s, 103, 100, when)
            << QStringList{u"a.zip"_s, date, u"-3% "_s, u"103"_s, u"100"_s, {}, u".zip"_s};
        // 3 of 8 is exactly 62.5, and the expected 62 shows the half goes to the even neighbour.
        QTest::newRow("half rounds to even")
            << entry(u"h.txt"_s, 3, 8, when)
            << QStringList{u"h.txt"_s, date, u"62% "_s, u"3"_s, u"8"_s, {}, u".txt"_s};
        QTest::newRow("backslashes of another tool")
            << entry(u"Old\\Win\\file.Ext"_s, 1, 2, when)
            << QStringList{u"file.Ext"_s, date, u"50% "_s, u"1"_s, u"2"_s, u"Old\\Win\\"_s, u".ext"_s};
    }

    void columnsOfAnEntry()
    {
        QFETCH(ZipEntry, e);
        QFETCH(QStringList, cells);
        ContentsModel model;
        model.setContents({e});
        // One entry gives two rows, its own and the totals row.
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.columnCount(), 7);
        QStringList shown;
        for (int c = 0; c < 7; ++c)
            shown.append(model.cellText(0, c));
        QCOMPARE(shown, cells);
        // Files and Path are left-aligned, and every other column is right-aligned. The display
        // role gives the same text as cellText.
        for (int c = 0; c < 7; ++c) {
            const auto alignment =
                model.data(model.index(0, c), Qt::TextAlignmentRole).value<Qt::Alignment>();
            const bool left = c == ContentsModel::Files || c == ContentsModel::Path;
            QCOMPARE(bool(alignment & Qt::AlignRight), !left);
            QCOMPARE(model.data(model.index(0, c)).toString(), cells.at(c));
        }
        QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), u"%"_s);
    }

    void totalsRow()
    {
        ContentsModel model;
        model.setContents(sample());
        QCOMPARE(model.entryCount(), 5);
        QCOMPARE(model.rowCount(), 6);
        // The totals row is the row just after the entries, here 5.
        const int totals = 5;
        QVERIFY(model.isTotalsRow(totals));
        QVERIFY(model.data(model.index(totals, 0), ContentsModel::TotalsRole).toBool());
        QVERIFY(!model.data(model.index(0, 0), ContentsModel::TotalsRole).toBool());
        QStringList cells;
        for (int c = 0; c < 7; ++c)
            cells.append(model.cellText(totals, c));
        // 64-bit sums: 5000000350 of 6000001400.
        QCOMPARE(cells, (QStringList{u"Total"_s, {}, u"17% "_s, u"5000000350"_s, u"6000001400"_s, {}, {}}));
        QCOMPARE(model.reduction(), 17);
        // The totals row maps to no stored name and no entry.
        QVERIFY(model.storedName(totals).isEmpty());
        QCOMPARE(model.entryAt(totals), nullptr);
    }

    void totalsOfEmptyEntriesAndOfNothing()
    {
        ContentsModel model;
        model.setContents({entry(u"a"_s, 0, 0), entry(u"b/c"_s, 0, 0)});
        // Two empty files: each entry shows "0% " while the totals row shows "0 % ", with a space
        // before the sign.
        QCOMPARE(model.cellText(2, ContentsModel::Rate), u"0 % "_s);
        QCOMPARE(model.cellText(0, ContentsModel::Rate), u"0% "_s);
        QCOMPARE(model.reduction(), 0);

        // No file at all (folder entries only): the header and one empty row, no totals.
        model.setContents({entry(u"Data/"_s, 0, 0), entry(u"Data/Sub/"_s, 0, 0)});
        QCOMPARE(model.entryCount(), 0);
        QCOMPARE(model.rowCount(), 1);
        QVERIFY(!model.isTotalsRow(0));
        for (int c = 0; c < 7; ++c)
            QVERIFY(model.cellText(0, c).isEmpty());
        // Sorting an empty listing neither adds the totals row nor removes the empty one.
        model.sort(ContentsModel::Before, Qt::DescendingOrder);
        QCOMPARE(model.rowCount(), 1);
    }

    void folderEntriesOfOtherToolsHaveNoRow()
    {
        ContentsModel model;
        // Folder entries end with '/' or, from other tools, '\'. Both are dropped, and the two
        // files take rows 0 and 1.
        model.setContents({entry(u"Data/"_s, 0, 0), entry(u"Data/a.txt"_s, 3, 9),
                           entry(u"Data\\Win\\"_s, 0, 0), entry(u"Data/b.txt"_s, 1, 1)});
        QCOMPARE(column(model, ContentsModel::Files), (QStringList{u"a.txt"_s, u"b.txt"_s, u"Total"_s}));
        QCOMPARE(model.storedNames({0, 1}), (QStringList{u"Data/a.txt"_s, u"Data/b.txt"_s}));
    }

    void sortKeepsTotalsLast_data()
    {
        QTest::addColumn<int>("sortColumn");
        QTest::addColumn<QStringList>("ascending"); // stored names
        QTest::addColumn<QStringList>("descending");
        // In sample() the archive order is b, a, g, d, e.
        const QString b = u"Data/beta.TXT"_s, a = u"alpha.doc"_s, g = u"Zeta/Sub/Gamma.c"_s, d = u"delta"_s,
                      e = u"Data/Epsilon.Bin"_s;
        // Text columns ignore case; equal keys keep the archive's order in both directions.
        QTest::newRow("Files") << int(ContentsModel::Files) << QStringList{a, b, d, e, g}
                               << QStringList{g, e, d, b, a};
        QTest::newRow("Date") << int(ContentsModel::Date) << QStringList{e, g, b, d, a}
                              << QStringList{a, d, b, g, e};
        // g and d both have a 0% rate: (1 - 300/300) and 0 of 0. g comes first in the archive, so
        // it stays before d both ascending and descending. e's 5000000000 of 6000000000 gives 17.
        QTest::newRow("%") << int(ContentsModel::Rate) << QStringList{g, d, e, b, a}
                           << QStringList{a, b, e, g, d};
        QTest::newRow("After") << int(ContentsModel::After) << QStringList{d, a, b, g, e}
                               << QStringList{e, g, b, a, d};
        QTest::newRow("Before") << int(ContentsModel::Before) << QStringList{d, b, g, a, e}
                                << QStringList{e, a, g, b, d};
        // a and d have empty paths; b and e share "Data\". Each pair keeps the archive order in
        // both directions.
        QTest::newRow("Path") << int(ContentsModel::Path) << QStringList{a, d, b, e, g}
                              << QStringList{g, b, e, a, d};
        QTest::newRow("Type") << int(ContentsModel::Type) << QStringList{d, e, g, a, b}
                              << QStringList{b, a, g, e, d};
    }

    void sortKeepsTotalsLast()
    {
        QFETCH(int, sortColumn);
        QFETCH(QStringList, ascending);
        QFETCH(QStringList, descending);
        ContentsModel model;
        model.setContents(sample());
        const QString totalsBefore = model.cellText(5, ContentsModel::Before);
        // Ascending, descending and then ascending again must give the same orders every time. The
        // totals row stays row 5 with unchanged sums.
        for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder, Qt::AscendingOrder}) {
            model.sort(sortColumn, order);
            QStringList names;
            for (int row = 0; row < model.entryCount(); ++row)
                names.append(model.storedName(row));
            QCOMPARE(names, order == Qt::AscendingOrder ? ascending : descending);
            QCOMPARE(model.cellText(5, ContentsModel::Files), u"Total"_s);
            QCOMPARE(model.cellText(5, ContentsModel::Before), totalsBefore);
            QVERIFY(model.isTotalsRow(5));
            QCOMPARE(model.sortColumn(), sortColumn);
            QCOMPARE(model.sortOrder(), order);
        }
    }

    void newContentsKeepTheSort()
    {
        ContentsModel model;
        // A sort chosen before any contents exist applies when contents arrive. Epsilon, largest
        // before compression, comes first.
        model.sort(ContentsModel::Before, Qt::DescendingOrder);
        model.setContents(sample());
        QCOMPARE(model.storedName(0), u"Data/Epsilon.Bin"_s);
        QCOMPARE(model.cellText(model.rowCount() - 1, 0), u"Total"_s);
    }

    void selectedRowsFollowTheirEntriesThroughASort()
    {
        ContentsModel model;
        model.setContents(sample()); // by name: alpha, beta, delta, Epsilon, Gamma
        QItemSelectionModel selection(&model);
        // Rows 0 and 4 are entries and row 5 is the totals row. storedNames skips the totals row,
        // so three rows give two names.
        for (const int row : {0, 4, 5})
            selection.select(model.index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QCOMPARE(model.storedNames({0, 4, 5}), (QStringList{u"alpha.doc"_s, u"Zeta/Sub/Gamma.c"_s}));

        // Before sizes 0, 100, 300, 1000 and 6000000000 move Gamma to row 2 and alpha to row 3,
        // while the totals row stays at 5. The selection can follow only because the sort moves
        // Qt's persistent indexes along with the rows.
        model.sort(ContentsModel::Before, Qt::AscendingOrder); // delta, beta, Gamma, alpha, Epsilon
        QList<int> rows;
        for (const QModelIndex& index : selection.selectedRows())
            rows.append(index.row());
        std::sort(rows.begin(), rows.end());
        QCOMPARE(rows, (QList<int>{2, 3, 5}));
        QCOMPARE(model.storedNames(rows), (QStringList{u"Zeta/Sub/Gamma.c"_s, u"alpha.doc"_s}));
        QCOMPARE(model.storedNames({0, 1}), (QStringList{u"delta"_s, u"Data/beta.TXT"_s}));
    }

    void widestTextsAreAmongTheCandidates()
    {
        // Random names, sizes and dates: for each column the longest text of the rows is
        // among the texts offered for sizing it.
        QRandomGenerator random(11);
        QList<ZipEntry> entries;
        for (int i = 0; i < 3000; ++i) {
            QString name;
            const int length = 1 + static_cast<int>(random.bounded(40));
            for (int k = 0; k < length; ++k)
                name.append(QChar(u'a' + random.bounded(26)));
            const QString folder = random.bounded(3) == 0 ? QString() : u"F%1/"_s.arg(random.bounded(100));
            // Multiplying by i % 7 makes every seventh size zero and lets others reach six times
            // just under 2^30, beyond 32 bits. Compressed is a third of each size.
            const qint64 size = static_cast<qint64>(random.bounded(1u << 30)) * (i % 7);
            const QDateTime when(
                QDate(2020 + static_cast<int>(random.bounded(6)), 1 + static_cast<int>(random.bounded(12)),
                      1 + static_cast<int>(random.bounded(28))),
                QTime(static_cast<int>(random.bounded(24)), static_cast<int>(random.bounded(60))));
            entries.append(entry(folder + name + u".e"_s + QString::number(i % 13), size / 3, size, when));
        }
        ContentsModel model;
        model.setContents(entries);
        for (int c = 0; c < ContentsModel::ColumnCount; ++c) {
            const QStringList candidates = model.widthCandidates(c);
            qsizetype longest = 0;
            // The longest text is measured over entry rows only, not the totals row.
            for (int row = 0; row < model.entryCount(); ++row) {
                longest = std::max(longest, model.cellText(row, c).size());
            }
            qsizetype offered = 0;
            for (const QString& text : candidates)
                offered = std::max(offered, text.size());
            // The maximum must be equal, not just at least as long: no offered text may be longer
            // than the longest row text. The cap of 400 shows candidates are a sample, not every
            // row.
            QCOMPARE(offered, longest);
            QVERIFY2(candidates.size() <= 400, qPrintable(QString::number(candidates.size())));
        }
    }
};

// QTEST_GUILESS_MAIN runs the model tests under a QCoreApplication, with no widgets.
QTEST_GUILESS_MAIN(TestContentsModel)
#include "test_contentsmodel.moc"
