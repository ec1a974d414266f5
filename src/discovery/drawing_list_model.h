#pragma once
// The rows of the drawing list and their order. Rows arrive from the search
// in batches so that a long search does not lay the view out once per row;
// clicking a column header sorts by that column's text.

#include "discovery/drawing_row.h"

#include <QAbstractTableModel>
#include <QElapsedTimer>
#include <QList>

#include <vector>

namespace tessaro::discovery {

class DrawingListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { FileNameColumn, PathColumn, TypeColumn, SizeColumn, DateColumn, ColumnCount };

    explicit DrawingListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Row i (0-based) in the order shown.
    const DrawingRow& row(int i) const { return rows_.at(i); }

    // Queues a row; queued rows reach the list in batches, at the latest when
    // flushPendingRows() is called.
    void appendRow(DrawingRow row);
    void flushPendingRows();
    int pendingRowCount() const { return static_cast<int>(pending_.size()); }
    // Removes every row, queued ones included. The sort state stays.
    void removeAllRows();

    // A click on a column header: a new column sorts ascending, the same
    // column again reverses the direction. Rows added later keep that order.
    void headerClicked(int column);
    int sortColumn() const { return sortColumn_; }
    Qt::SortOrder sortOrder() const { return sortOrder_; }
    bool isSorted() const { return sorted_; }

    // Queued rows are handed over once this many have gathered or this much
    // time has passed since the last hand-over.
    static constexpr int kBatchRows = 2048;
    static constexpr qint64 kBatchMilliseconds = 150;

private:
    bool rowLess(const DrawingRow& a, const DrawingRow& b) const;
    // Reorders rows_ so that the rows from index sortedCount on join the
    // already ordered rows before it, keeping persistent indexes on their rows.
    void reorder(int sortedCount);

    QList<DrawingRow> rows_;
    std::vector<DrawingRow> pending_;
    QElapsedTimer sinceFlush_;
    int sortColumn_ = FileNameColumn;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    bool sorted_ = false;
};

} // namespace tessaro::discovery
