/*
 * Shows the contents model in a table view whose header marks the sort column with an arrow
 * picture and whose delegate paints the totals row bold and red. The view's own sorting is off,
 * and the header draws whatever column and order setArrow last set. Column widths start from fixed
 * values. autoSizeColumn replaces one with the width widestText measures over the model's
 * candidate texts, each in the font it is drawn in.
 */
#include "EntryGrid.h"

#include "ContentsModel.h"

#include <QFontMetrics>
#include <QItemSelectionModel>
#include <QPainter>
#include <QPolygon>
#include <QStyledItemDelegate>

namespace ksv {

namespace {

// Draws the totals row bold and red.
class TotalsDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Highlighted text is set red too, so the totals row stays red while selected.
        if (index.data(ContentsModel::TotalsRole).toBool()) {
            option->font.setBold(true);
            option->palette.setColor(QPalette::Text, Qt::red);
            option->palette.setColor(QPalette::HighlightedText, Qt::red);
        }
    }
};

} // namespace

ArrowHeader::ArrowHeader(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), m_pictures{arrowPicture(0), arrowPicture(1)}
{
    setSectionsClickable(true);
    setSectionsMovable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void ArrowHeader::setArrow(int column, Qt::SortOrder order)
{
    m_column = column;
    m_order = order;
    // Only a repaint is needed, since paintSection draws the arrow from m_column and m_order.
    viewport()->update();
}

QPixmap ArrowHeader::arrowPicture(int picture)
{
    constexpr int Size = 12;
    QPixmap pixmap(Size, Size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(64, 64, 64));
    painter.setBrush(QColor(96, 96, 160));
    QPolygon triangle;
    // Picture 0 is an upward triangle and any other number a downward one, each inside a 12-pixel
    // square.
    if (picture == 0)
        triangle << QPoint(Size / 2, 2) << QPoint(Size - 2, Size - 3) << QPoint(1, Size - 3);
    else
        triangle << QPoint(1, 3) << QPoint(Size - 2, 3) << QPoint(Size / 2, Size - 2);
    painter.drawPolygon(triangle);
    return pixmap;
}

void ArrowHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    // The base painting is wrapped in save and restore so any pen or clip it leaves does not
    // affect the arrow.
    painter->save();
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    if (logicalIndex != m_column)
        return;
    // These are built once on first paint and shared by every header.
    static const QPixmap ascending = arrowPicture(0);
    static const QPixmap descending = arrowPicture(1);
    // The 12-pixel picture starts 18 pixels left of the section's right edge, so it ends 6 pixels
    // short of it.
    painter->drawPixmap(rect.right() - 18, rect.top() + 1,
                        m_order == Qt::AscendingOrder ? ascending : descending);
}

EntryGrid::EntryGrid(ContentsModel* model, QWidget* parent)
    : QTableView(parent), m_model(model), m_header(new ArrowHeader(this))
{
    setHorizontalHeader(m_header);
    setModel(model);
    setItemDelegate(new TotalsDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false); // a header click is the window's, which flips the direction
    setWordWrap(false);
    setCornerButtonEnabled(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows are 15 pixels high, or the font height plus 2 when that is taller.
    verticalHeader()->setDefaultSectionSize(std::max(15, fontMetrics().height() + 2));
    m_header->setSectionResizeMode(QHeaderView::Interactive);
    m_header->setStretchLastSection(false);
    // The 7 initial widths cover the columns Files through Type in model order.
    for (int column = 0; column < 7; ++column)
        setColumnWidth(column, InitialWidths[column]);
}

QList<int> EntryGrid::selectedRowNumbers() const
{
    QList<int> rows;
    if (!selectionModel())
        return rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows.append(index.row());
    // selectedRows lists fully selected rows in no promised order, hence the sort.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void EntryGrid::selectRow0()
{
    if (m_model->rowCount() == 0)
        return;
    const QModelIndex first = m_model->index(0, 0);
    // This makes row 0 current and selects the whole row, clearing any earlier selection. With no
    // files, that is the blank row.
    selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

int EntryGrid::widestText(int column) const
{
    const QFontMetrics normal(font());
    QFont boldFont = font();
    boldFont.setBold(true);
    const QFontMetrics bold(boldFont);
    // The heading, measured in the header's own font, is the lower bound.
    int widest =
        m_header->fontMetrics().horizontalAdvance(m_model->headerData(column, Qt::Horizontal).toString());
    for (const QString& text : m_model->widthCandidates(column))
        widest = std::max(widest, normal.horizontalAdvance(text));
    // The totals row is measured bold, as the delegate draws it, and only when it exists.
    if (m_model->entryCount() > 0)
        widest = std::max(widest, bold.horizontalAdvance(m_model->cellText(m_model->entryCount(), column)));
    // One "x" width is added as spacing, so a widest text of 120 pixels with an x of 7 gives 127.
    return widest + normal.horizontalAdvance(QLatin1Char('x'));
}

void EntryGrid::autoSizeColumn(int column)
{
    // The cell's own margins (the style's focus frame) come on top of the text.
    const int margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    setColumnWidth(column, widestText(column) + margin);
}

} // namespace ksv
