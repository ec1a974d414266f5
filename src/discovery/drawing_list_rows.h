#pragma once
// The drawing list as the batch jobs read it: rows in the order shown, with
// the selection the user made in the view.

#include "plot/drawing_rows.h"

class QItemSelectionModel;

namespace tessaro::discovery {

class DrawingListModel;

class DrawingListRows : public plot::DrawingRows {
public:
    DrawingListRows(const DrawingListModel& list, const QItemSelectionModel& selection)
        : list_(list), selection_(selection)
    {
    }
    int rowCount() const override;
    QString rowPath(int row) const override;
    QString rowFileName(int row) const override;
    bool rowSelected(int row) const override;

private:
    const DrawingListModel& list_;
    const QItemSelectionModel& selection_;
};

} // namespace tessaro::discovery
