#include "discovery/drawing_selection.h"

#include <QItemSelectionModel>

#include <algorithm>

namespace tessaro::discovery {

void SelectAllRows(QItemSelectionModel& selection)
{
    const QAbstractItemModel* model = selection.model();
    const int rows = model->rowCount();
    const int columns = model->columnCount();
    if (rows == 0 || columns == 0)
        return;
    selection.select(QItemSelection(model->index(0, 0), model->index(rows - 1, columns - 1)),
                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

QList<int> selectedRows(const QItemSelectionModel& selection)
{
    QList<int> rows;
    for (const QItemSelectionRange& range : selection.selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.push_back(row);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

} // namespace tessaro::discovery
