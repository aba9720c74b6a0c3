/*
 * Turns an archive's contents list into display rows and serves them to a Qt view as a table
 * model. setContents drops folder entries, splits each stored name into file, folder and extension
 * parts, sums both sizes, and sorts the rows by the remembered column. sort then reorders the same
 * rows and carries persistent indexes along. Each Row points back into m_contents by index, so
 * entry numbers key both the persistent-index remapping and the per-column text ranks cached in
 * m_textRanks, which setContents clears. widthCandidates picks a few texts per column so the grid
 * can size columns without measuring every row.
 */
#include "ContentsModel.h"

#include "ManagerTexts.h"

#include <QLocale>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

namespace ksv {

namespace {

// A name that is empty or ends in either separator counts as a folder. setContents skips it, so it
// gets no row and adds nothing to the totals.
bool isFolderEntry(const QString& name)
{
    return name.isEmpty() || name.endsWith(QLatin1Char('/')) || name.endsWith(QLatin1Char('\\'));
}

// (1 - compressed / uncompressed) x 100, rounded half to even.
int roundedRate(qint64 compressed, qint64 uncompressed)
{
    // A compressed size above the uncompressed one gives a negative rate, such as 120 of 100
    // giving -20. Every caller in this file checks for uncompressed 0 before calling.
    const double rate = (1.0 - static_cast<double>(compressed) / static_cast<double>(uncompressed)) * 100.0;
    // nearbyint uses the current rounding mode, which is round-to-nearest-even by default. 75 of
    // 200 gives 62.5, shown as 62, and 25 of 200 gives 87.5, shown as 88.
    return static_cast<int>(std::nearbyint(rate));
}

// The sort key of a text: its case-folded UTF-8 bytes (plain ASCII folded on the way).
std::string foldedKey(const QString& text)
{
    std::string key;
    key.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // At the first non-ASCII character the whole text is folded by Qt and encoded as UTF-8.
        // Pure ASCII text only has A-Z lowered, which gives the same bytes, so "ReadMe.TXT"
        // becomes "readme.txt".
        if (u >= 128)
            return text.toCaseFolded().toStdString();
        key.push_back(static_cast<char>(u >= 'A' && u <= 'Z' ? u + ('a' - 'A') : u));
    }
    return key;
}

double rateKey(const ZipEntry& e)
{
    // The fraction is left unrounded, so two entries both shown as 61% still sort by their exact
    // reduction. No uncompressed bytes reads as 0, like the shown "0% ".
    if (e.UncompressedSize == 0)
        return 0.0;
    return 1.0 - static_cast<double>(e.CompressedSize) / static_cast<double>(e.UncompressedSize);
}

// Up to limit texts of the column, the longest first (by characters).
QStringList longestTexts(QStringList texts, int limit)
{
    // The sort is stable, so texts of equal length keep the order they were gathered in when the
    // cut to limit is made.
    std::stable_sort(texts.begin(), texts.end(),
                     [](const QString& a, const QString& b) { return a.size() > b.size(); });
    if (texts.size() > limit)
        texts.resize(limit);
    return texts;
}

} // namespace

ContentsModel::ContentsModel(QObject* parent) : QAbstractTableModel(parent) {}

QString ContentsModel::rateText(qint64 compressed, qint64 uncompressed)
{
    // No uncompressed bytes shows 0 instead of dividing by zero. A file stored as 0 of 100 bytes
    // shows "100% ".
    if (uncompressed == 0)
        return QStringLiteral("0% ");
    return QString::number(roundedRate(compressed, uncompressed)) + QStringLiteral("% ");
}

QString ContentsModel::totalRateText(qint64 compressed, qint64 uncompressed)
{
    // This differs from rateText only in the zero case, by the blank before the percent sign.
    if (uncompressed == 0)
        return QStringLiteral("0 % ");
    return QString::number(roundedRate(compressed, uncompressed)) + QStringLiteral("% ");
}

int ContentsModel::reductionPercent(qint64 compressed, qint64 uncompressed)
{
    // Unlike rateText, zero compressed bytes also yields 0, so a compressed sum of 0 reports no
    // reduction rather than 100.
    if (compressed == 0 || uncompressed == 0)
        return 0;
    return roundedRate(compressed, uncompressed);
}

QString ContentsModel::dateText(const QDateTime& when)
{
    if (!when.isValid())
        return {};
    // A default QLocale formats the date and the time in its short formats.
    const QLocale locale;
    return locale.toString(when.date(), QLocale::ShortFormat) + QStringLiteral("  ") +
           locale.toString(when.time(), QLocale::ShortFormat);
}

int ContentsModel::reduction() const
{
    return reductionPercent(m_totalCompressed, m_totalUncompressed);
}

void ContentsModel::setContents(const QList<ZipEntry>& contents)
{
    // A full reset is used rather than row signals, because every row, both totals and the row
    // count may change.
    beginResetModel();
    m_contents = contents;
    // Ranks are indexed by entry number in the old list, so they are rebuilt for the new one at
    // the next sort by a text column.
    for (std::vector<int>& ranks : m_textRanks)
        ranks.clear();
    m_rows.clear();
    m_rows.reserve(static_cast<std::size_t>(m_contents.size()));
    m_totalCompressed = 0;
    m_totalUncompressed = 0;
    for (qsizetype i = 0; i < m_contents.size(); ++i) {
        const ZipEntry& entry = m_contents.at(i);
        if (isFolderEntry(entry.FileName))
            continue;
        Row row;
        // The row remembers its index in m_contents. Folder entries leave gaps, so row numbers and
        // entry numbers differ.
        row.entry = static_cast<int>(i);
        // The last separator of either kind splits the name, so "docs/sub\Read.Me.TXT" gives name
        // "Read.Me.TXT" and path "docs\sub\". With no separator, cut is -1, giving the whole name
        // and an empty path.
        const qsizetype cut = std::max(entry.FileName.lastIndexOf(QLatin1Char('/')),
                                       entry.FileName.lastIndexOf(QLatin1Char('\\')));
        row.name = entry.FileName.mid(cut + 1);
        if (cut >= 0) {
            row.path = entry.FileName.left(cut + 1);
            row.path.replace(QLatin1Char('/'), QLatin1Char('\\'));
        }
        // The extension starts at the name's last dot and keeps it. "Read.Me.TXT" gives ".txt",
        // ".profile" gives ".profile", and a name without a dot gives an empty type.
        const qsizetype dot = row.name.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0)
            row.type = row.name.mid(dot).toLower();
        // Invalid dates all get key 0, so they tie and fall back to archive order among
        // themselves.
        row.when = entry.DateTime.isValid() ? entry.DateTime.toSecsSinceEpoch() : 0;
        m_totalCompressed += entry.CompressedSize;
        m_totalUncompressed += entry.UncompressedSize;
        m_rows.push_back(std::move(row));
    }
    // Sorting inside the reset needs no layout signals, and the remembered column and order carry
    // over to a new archive.
    applySort(m_sortColumn, m_sortOrder);
    endResetModel();
}

const ContentsModel::Row* ContentsModel::rowAt(int row) const
{
    // Row entryCount is the totals row and has no entry, so it and any out-of-range row give null.
    // With no files, the single blank row 0 gives null too.
    if (row < 0 || row >= entryCount())
        return nullptr;
    return &m_rows[static_cast<std::size_t>(row)];
}

const ZipEntry* ContentsModel::entryAt(int row) const
{
    const Row* r = rowAt(row);
    return r ? &m_contents.at(r->entry) : nullptr;
}

QString ContentsModel::storedName(int row) const
{
    const ZipEntry* entry = entryAt(row);
    return entry ? entry->FileName : QString();
}

QStringList ContentsModel::storedNames(const QList<int>& rows) const
{
    QStringList names;
    names.reserve(rows.size());
    for (const int row : rows) {
        // Rows without an entry (totals, blank or out of range) are skipped, so the result can be
        // shorter than rows.
        if (const ZipEntry* entry = entryAt(row))
            names.append(entry->FileName);
    }
    return names;
}

QString ContentsModel::cellText(int row, int column) const
{
    // The totals row leaves Date, Path and Type blank. With no files, isTotalsRow is false and row
    // 0 falls through to rowAt, which yields an empty cell.
    if (isTotalsRow(row)) {
        switch (column) {
        case Files:
            return ManagerTexts::totalRow();
        case Rate:
            return totalRateText(m_totalCompressed, m_totalUncompressed);
        case After:
            return QString::number(m_totalCompressed);
        case Before:
            return QString::number(m_totalUncompressed);
        default:
            return {};
        }
    }
    const Row* r = rowAt(row);
    if (!r)
        return {};
    const ZipEntry& e = m_contents.at(r->entry);
    switch (column) {
    case Files:
        return r->name;
    case Date:
        return dateText(e.DateTime);
    case Rate:
        return rateText(e.CompressedSize, e.UncompressedSize);
    case After:
        return QString::number(e.CompressedSize);
    case Before:
        return QString::number(e.UncompressedSize);
    case Path:
        return r->path;
    case Type:
        return r->type;
    default:
        return {};
    }
}

int ContentsModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    // An empty archive still gets one blank row. Otherwise the extra last row is the totals row.
    return m_rows.empty() ? 1 : entryCount() + 1;
}

int ContentsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ContentsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return cellText(index.row(), index.column());
    case Qt::TextAlignmentRole:
        // Files and Path are left-aligned, and every other column is right-aligned, the totals row
        // included.
        if (index.column() == Files || index.column() == Path)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    case TotalsRole:
        return isTotalsRow(index.row());
    default:
        return {};
    }
}

QVariant ContentsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole) {
        const QStringList headings = ManagerTexts::columnHeadings();
        // Headings come from ManagerTexts by column position, and a section outside that list has
        // no text.
        return section >= 0 && section < headings.size() ? headings.at(section) : QVariant();
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    return {};
}

void ContentsModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= ColumnCount)
        return;
    // VerticalSortHint tells views that only the row order changes. Persistent indexes have to be
    // moved before layoutChanged is sent.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Where each entry row was before, to move the persistent indexes (the selection) along.
    std::vector<int> before(m_rows.size());
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        before[i] = m_rows[i].entry;
    applySort(column, order);
    // This is sized by m_contents, not m_rows, because it is indexed by entry number. Folder
    // entries keep -1 and are never looked up.
    std::vector<int> positionOfEntry(static_cast<std::size_t>(m_contents.size()), -1);
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        positionOfEntry[static_cast<std::size_t>(m_rows[i].entry)] = static_cast<int>(i);
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    // An index on an entry row follows its entry: if old row 2 held entry 5, entry 5's new
    // position becomes its row. The totals row and the blank row keep their place, because the row
    // count does not change.
    for (const QModelIndex& index : from) {
        const int row = index.row();
        if (row >= 0 && row < entryCount())
            to.append(this->index(positionOfEntry[static_cast<std::size_t>(before[row])], index.column()));
        else
            to.append(index);
    }
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ContentsModel::applySort(int column, Qt::SortOrder order)
{
    // The column and order are stored even when there is nothing to sort, so the next setContents
    // sorts by them.
    m_sortColumn = column;
    m_sortOrder = order;
    const std::size_t n = m_rows.size();
    if (n < 2)
        return;
    // A permutation of row positions is sorted against keys computed once per row, and then the
    // rows are moved once.
    std::vector<int> order_(n);
    std::iota(order_.begin(), order_.end(), 0);
    const bool descending = order == Qt::DescendingOrder;
    // Equal keys keep the archive's order in both directions.
    auto sortBy = [&](auto key) {
        using Key = decltype(key(m_rows[0]));
        std::vector<Key> keys;
        keys.reserve(n);
        for (const Row& row : m_rows)
            keys.push_back(key(row));
        std::sort(order_.begin(), order_.end(), [&](int a, int b) {
            const auto& ka = keys[static_cast<std::size_t>(a)];
            const auto& kb = keys[static_cast<std::size_t>(b)];
            // Equal keys fall back to ascending entry number whatever the direction. Entries 3 and
            // 7 of equal size come as 3 then 7 both ascending and descending.
            if (ka < kb)
                return !descending;
            if (kb < ka)
                return descending;
            return m_rows[static_cast<std::size_t>(a)].entry < m_rows[static_cast<std::size_t>(b)].entry;
        });
    };
    switch (column) {
    case Files:
    case Path:
    case Type: {
        // Text columns compare dense ranks looked up by entry number instead of the strings
        // themselves.
        const std::vector<int>& ranks = textRanks(column);
        sortBy([&ranks](const Row& r) { return ranks[static_cast<std::size_t>(r.entry)]; });
        break;
    }
    case Date:
        sortBy([](const Row& r) { return r.when; });
        break;
    case Rate:
        sortBy([this](const Row& r) { return rateKey(m_contents.at(r.entry)); });
        break;
    case After:
        sortBy([this](const Row& r) { return m_contents.at(r.entry).CompressedSize; });
        break;
    case Before:
        sortBy([this](const Row& r) { return m_contents.at(r.entry).UncompressedSize; });
        break;
    default:
        return;
    }
    std::vector<Row> sorted;
    sorted.reserve(n);
    for (const int i : order_)
        sorted.push_back(std::move(m_rows[static_cast<std::size_t>(i)]));
    m_rows = std::move(sorted);
}

const QString& ContentsModel::Row::text(int column) const
{
    // Any column other than Files and Path gives the type.
    return column == Files ? name : column == Path ? path : type;
}

const std::vector<int>& ContentsModel::textRanks(int column) const
{
    std::vector<int>& ranks = m_textRanks[static_cast<std::size_t>(column)];
    // A filled vector is the cached answer. With no rows, nothing is built and the empty vector is
    // returned.
    if (!ranks.empty() || m_rows.empty())
        return ranks;
    // Texts compared by their case-folded UTF-8 bytes: the order of the code points, without
    // regard to case.
    std::vector<std::string> keys;
    keys.reserve(m_rows.size());
    // Keys are gathered in the current display order, which does not affect the result because
    // ties share one rank.
    for (const Row& row : m_rows)
        keys.push_back(foldedKey(row.text(column)));
    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&keys](int a, int b) {
        return keys[static_cast<std::size_t>(a)] < keys[static_cast<std::size_t>(b)];
    });
    // The vector covers all entries, folder entries included, because applySort looks ranks up by
    // entry number. Folder entries keep an unused rank 0.
    ranks.assign(static_cast<std::size_t>(m_contents.size()), 0);
    int rank = 0;
    for (std::size_t k = 0; k < order.size(); ++k) {
        const auto at = static_cast<std::size_t>(order[k]);
        // Texts that differ only in case share their rank.
        if (k > 0 && keys[at] != keys[static_cast<std::size_t>(order[k - 1])])
            ++rank;
        ranks[static_cast<std::size_t>(m_rows[at].entry)] = rank;
    }
    return ranks;
}

QStringList ContentsModel::widthCandidates(int column) const
{
    constexpr int Limit = 64;
    QStringList texts;
    switch (column) {
    case Files:
    case Path:
    case Type: {
        // The longest texts by characters: in any usual font the widest is among them.
        qsizetype longest = 0;
        for (const Row& row : m_rows) {
            const QString& text = column == Files ? row.name : column == Path ? row.path : row.type;
            longest = std::max(longest, text.size());
        }
        // Integer arithmetic: a longest text of 23 characters sets the threshold at 16 (161 / 10).
        // If every text is empty, the list stays empty.
        const qsizetype threshold = longest * 7 / 10;
        for (const Row& row : m_rows) {
            const QString& text = column == Files ? row.name : column == Path ? row.path : row.type;
            if (text.size() >= threshold && !text.isEmpty())
                texts.append(text);
        }
        return longestTexts(texts, Limit);
    }
    case After:
    case Before: {
        // Digits are all as wide as each other in the fonts a grid uses: the largest sizes.
        QList<qint64> sizes;
        sizes.reserve(static_cast<qsizetype>(m_rows.size()));
        for (const Row& row : m_rows) {
            const ZipEntry& e = m_contents.at(row.entry);
            sizes.append(column == After ? e.CompressedSize : e.UncompressedSize);
        }
        // The largest 8 sizes are kept, and equal sizes are not merged, so the list may hold
        // repeats.
        std::sort(sizes.begin(), sizes.end(), std::greater<qint64>());
        for (qsizetype i = 0; i < sizes.size() && i < 8; ++i)
            texts.append(QString::number(sizes.at(i)));
        return texts;
    }
    case Rate: {
        QSet<int> seen;
        for (const Row& row : m_rows) {
            const ZipEntry& e = m_contents.at(row.entry);
            // There is one text per rounded rate. An empty file's key 0 matches a real 0%, whose
            // text is the same "0% ".
            const int key = e.UncompressedSize == 0 ? 0 : roundedRate(e.CompressedSize, e.UncompressedSize);
            if (!seen.contains(key)) {
                seen.insert(key);
                texts.append(rateText(e.CompressedSize, e.UncompressedSize));
            }
        }
        return texts;
    }
    case Date: {
        // A date's text differs in width by its number of digits and its AM/PM part only:
        // one text per shape.
        QSet<int> shapes;
        QSet<qint64> seen;
        for (const Row& row : m_rows) {
            const QDateTime& when = m_contents.at(row.entry).DateTime;
            // Invalid dates have an empty text, and an already seen second gives the same text, so
            // both are skipped before the shape is worked out.
            if (!when.isValid() || seen.contains(row.when))
                continue;
            seen.insert(row.when);
            const QDate d = when.date();
            const QTime t = when.time();
            const int hour12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
            // Bits 0 to 4 flag a two-digit day, month, 24-hour hour and 12-hour hour, and the
            // afternoon. The month sits from bit 5 and the year from bit 9, so different months or
            // years count as different shapes. For example, day 5, month 3, hour 14 sets bits 2
            // and 4, adds 3 << 5, and leaves bit 3 clear since hour12 is 2.
            const int shape = (d.day() >= 10) | (d.month() >= 10) << 1 | (t.hour() >= 10) << 2 |
                              (hour12 >= 10) << 3 | (t.hour() >= 12) << 4 | (d.month() << 5) |
                              (d.year() << 9);
            if (!shapes.contains(shape)) {
                shapes.insert(shape);
                texts.append(dateText(when));
            }
        }
        return longestTexts(texts, Limit);
    }
    default:
        return texts;
    }
}

} // namespace ksv
