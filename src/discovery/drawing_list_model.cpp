#include "discovery/drawing_list_model.h"

#include <algorithm>
#include <numeric>

namespace tessaro::discovery {

namespace {

const QString& columnText(const DrawingRow& row, int column)
{
    switch (column) {
    case DrawingListModel::PathColumn:
        return row.Path;
    case DrawingListModel::TypeColumn:
        return row.TypeText;
    case DrawingListModel::SizeColumn:
        return row.SizeText;
    case DrawingListModel::DateColumn:
        return row.DateText;
    default:
        return row.FileName;
    }
}

} // namespace

DrawingListModel::DrawingListModel(QObject* parent) : QAbstractTableModel(parent)
{
    sinceFlush_.start();
}

int DrawingListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int DrawingListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant DrawingListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    if (role == Qt::DisplayRole)
        return columnText(rows_.at(index.row()), index.column());
    if (role == Qt::TextAlignmentRole)
        return headerData(index.column(), Qt::Horizontal, role);
    return {};
}

QVariant DrawingListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole) {
        static const QString titles[ColumnCount] = {
            QStringLiteral("File Name"), QStringLiteral("Path"), QStringLiteral("File Type"),
            QStringLiteral("Size"),      QStringLiteral("Last Modified Date"),
        };
        return titles[section];
    }
    if (role == Qt::TextAlignmentRole) {
        const Qt::Alignment side = section >= SizeColumn ? Qt::AlignRight : Qt::AlignLeft;
        return QVariant::fromValue(side | Qt::AlignVCenter);
    }
    return {};
}

void DrawingListModel::appendRow(DrawingRow row)
{
    pending_.push_back(std::move(row));
    if (static_cast<int>(pending_.size()) >= kBatchRows || sinceFlush_.elapsed() >= kBatchMilliseconds)
        flushPendingRows();
}

void DrawingListModel::flushPendingRows()
{
    sinceFlush_.restart();
    if (pending_.empty())
        return;
    const int first = static_cast<int>(rows_.size());
    const int last = first + static_cast<int>(pending_.size()) - 1;
    beginInsertRows({}, first, last);
    for (DrawingRow& row : pending_)
        rows_.push_back(std::move(row));
    pending_.clear();
    endInsertRows();
    if (sorted_)
        reorder(first);
}

void DrawingListModel::removeAllRows()
{
    pending_.clear();
    if (rows_.isEmpty())
        return;
    beginResetModel();
    rows_.clear();
    endResetModel();
}

void DrawingListModel::headerClicked(int column)
{
    if (column < 0 || column >= ColumnCount)
        return;
    if (sortColumn_ != column) {
        sortColumn_ = column;
        sortOrder_ = Qt::AscendingOrder;
    } else {
        sortOrder_ = sortOrder_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    }
    sorted_ = true;
    reorder(0);
}

bool DrawingListModel::rowLess(const DrawingRow& a, const DrawingRow& b) const
{
    const int order = QString::compare(columnText(a, sortColumn_), columnText(b, sortColumn_), Qt::CaseInsensitive);
    return sortOrder_ == Qt::AscendingOrder ? order < 0 : order > 0;
}

void DrawingListModel::reorder(int sortedCount)
{
    const int count = static_cast<int>(rows_.size());
    if (count - sortedCount < 1 || count < 2)
        return;
    std::vector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    const auto less = [this](int a, int b) { return rowLess(rows_.at(a), rows_.at(b)); };
    std::stable_sort(order.begin() + sortedCount, order.end(), less);
    std::inplace_merge(order.begin(), order.begin() + sortedCount, order.end(), less);

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> newRowOf(count);
    QList<DrawingRow> reordered;
    reordered.reserve(count);
    for (int i = 0; i < count; ++i) {
        newRowOf[order[i]] = i;
        reordered.push_back(std::move(rows_[order[i]]));
    }
    rows_ = std::move(reordered);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before)
        after.push_back(index.isValid() ? createIndex(newRowOf[index.row()], index.column()) : index);
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

} // namespace tessaro::discovery
