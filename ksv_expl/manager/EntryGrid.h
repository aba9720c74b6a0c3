#pragma once

#include <QHeaderView>
#include <QList>
#include <QPixmap>
#include <QTableView>

namespace ksv {

class ContentsModel;

// The header of the entry grid: the sort column shows an arrow picture (picture 0 ascending,
// picture 1 descending) 18 pixels left of its right edge and 1 pixel below its top.
class ArrowHeader : public QHeaderView
{
    Q_OBJECT
public:
    explicit ArrowHeader(QWidget* parent = nullptr);
    void setArrow(int column, Qt::SortOrder order);
    int arrowColumn() const { return m_column; }
    Qt::SortOrder arrowOrder() const { return m_order; }
    // The window's image list: the two arrow pictures.
    static QPixmap arrowPicture(int picture);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    int m_column = 0;
    Qt::SortOrder m_order = Qt::AscendingOrder;
    QPixmap m_pictures[2];
};

// The entry grid (StringGrid1): a view of the contents model with whole-row selection of one
// contiguous range, movable and resizable columns, the totals row bold and red, and columns
// sized to their widest text.
class EntryGrid : public QTableView
{
    Q_OBJECT
public:
    static constexpr int InitialWidths[7] = {170, 85, 32, 79, 81, 60, 60};
    static constexpr int PathWidth = 300;

    explicit EntryGrid(ContentsModel* model, QWidget* parent = nullptr);

    ContentsModel* contents() const { return m_model; }
    ArrowHeader* arrowHeader() const { return m_header; }
    // Rows of the selection in ascending order.
    QList<int> selectedRowNumbers() const;
    void selectRow0();
    // The width of the column's widest text (each cell in its own font) plus a letter "x".
    int widestText(int column) const;
    void autoSizeColumn(int column);

private:
    ContentsModel* m_model;
    ArrowHeader* m_header;
};

} // namespace ksv
