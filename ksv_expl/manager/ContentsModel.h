#pragma once

#include "ZipEntry.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace ksv {

// The archive manager's entry grid as a table model over the engine's contents list: one row
// per file entry, then a totals row that every sort keeps last. Folder entries (names ending
// in "/", as other tools store them) hold no file and get no row. An archive without files
// shows one empty row and no totals.
//
// Columns: "Files" (file part of the stored name), "Date", "%" (reduction), "After"
// (compressed bytes), "Before" (uncompressed bytes), "Path" (folder part with "\" separators
// and a trailing one, empty at the root), "Type" (extension in lower case, with its dot).
// Every column but "Files" and "Path" is right-aligned. The totals row answers TotalsRole with
// true; the grid draws it bold and red.
//
// Sizes are 64-bit: entries and sums above 2 or 4 GB are shown as they are.
class ContentsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        Files = 0,
        Date,
        Rate,
        After,
        Before,
        Path,
        Type,
        ColumnCount
    };

    enum Role
    {
        TotalsRole = Qt::UserRole + 1
    };

    explicit ContentsModel(QObject* parent = nullptr);

    // Replaces the rows and sorts them by the current sort column and order.
    void setContents(const QList<ZipEntry>& contents);

    // Number of file entries (rows without the totals row).
    int entryCount() const { return static_cast<int>(m_rows.size()); }
    bool isTotalsRow(int row) const { return !m_rows.empty() && row == entryCount(); }
    // The stored name of the entry shown at row; empty for the totals row and the empty row.
    QString storedName(int row) const;
    // The entry shown at row, or null.
    const ZipEntry* entryAt(int row) const;
    // Stored names of the given rows in the order given, without the totals row.
    QStringList storedNames(const QList<int>& rows) const;
    // The text shown in a cell.
    QString cellText(int row, int column) const;

    qint64 totalCompressed() const { return m_totalCompressed; }
    qint64 totalUncompressed() const { return m_totalUncompressed; }
    // (1 - compressed / uncompressed) x 100 over all entries, rounded half to even; 0 when
    // either sum is 0.
    int reduction() const;

    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

    // The texts of a column that may be its widest (one for each shape a text of the column
    // takes), for auto-sizing without measuring every row.
    QStringList widthCandidates(int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Sorts the entry rows; the totals row stays last. Equal keys keep the archive's order.
    // Selected rows stay selected (persistent indexes follow their entries).
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // Cell formats.
    static QString rateText(qint64 compressed, qint64 uncompressed);      // "61% ", "0% "
    static QString totalRateText(qint64 compressed, qint64 uncompressed); // "61% ", "0 % "
    static QString dateText(const QDateTime& when);                       // short date, 2 blanks, short time
    static int reductionPercent(qint64 compressed, qint64 uncompressed);

private:
    struct Row
    {
        int entry = 0; // index in m_contents
        QString name;
        QString path;
        QString type;
        qint64 when = 0; // seconds, for sorting

        const QString& text(int column) const; // "Files", "Path" or "Type"
    };

    void applySort(int column, Qt::SortOrder order);
    // The order of the texts of a text column, by entry: equal ranks for texts equal without
    // regard to case. Computed at the first sort by that column.
    const std::vector<int>& textRanks(int column) const;
    const Row* rowAt(int row) const;

    QList<ZipEntry> m_contents;
    std::vector<Row> m_rows; // in display order
    mutable std::array<std::vector<int>, ColumnCount> m_textRanks;
    qint64 m_totalCompressed = 0;
    qint64 m_totalUncompressed = 0;
    int m_sortColumn = Files;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};

} // namespace ksv
