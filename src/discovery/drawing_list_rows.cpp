#include "discovery/drawing_list_rows.h"

#include "discovery/drawing_list_model.h"

#include <QItemSelectionModel>

namespace tessaro::discovery {

int DrawingListRows::rowCount() const
{
    return list_.rowCount();
}

QString DrawingListRows::rowPath(int row) const
{
    return list_.row(row).Path;
}

QString DrawingListRows::rowFileName(int row) const
{
    return list_.row(row).FileName;
}

bool DrawingListRows::rowSelected(int row) const
{
    return selection_.isRowSelected(row);
}

} // namespace tessaro::discovery
