#include "discovery/drawing_preview.h"

#include "app/preview_target.h"
#include "discovery/drawing_list_model.h"

#include <QItemSelectionModel>

namespace tessaro::discovery {

void UpdatePreview(PreviewTarget& preview, const DrawingListModel& list, const QItemSelectionModel& selection)
{
    preview.setDrawingFileName(QString());
    preview.setHint(QString());
    const QModelIndex current = selection.currentIndex();
    if (!current.isValid() || current.row() >= list.rowCount() || !selection.isRowSelected(current.row()))
        return;
    const QString path = list.row(current.row()).fullPath();
    preview.setDrawingFileName(path);
    preview.setHint(path);
}

} // namespace tessaro::discovery
