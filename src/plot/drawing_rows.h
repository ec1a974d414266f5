#pragma once
#include <QString>

namespace tessaro::plot {

// The rows of the drawing list as the batch jobs read them. Rows are indexed
// from 0 in list order; a row's full drawing path is its folder text (ending
// in "/") followed directly by its file name.
class DrawingRows {
public:
    virtual ~DrawingRows() = default;
    virtual int rowCount() const = 0;
    virtual QString rowPath(int row) const = 0;
    virtual QString rowFileName(int row) const = 0;
    virtual bool rowSelected(int row) const = 0;
};

inline QString rowDrawingPath(const DrawingRows& rows, int row)
{
    return rows.rowPath(row) + rows.rowFileName(row);
}

} // namespace tessaro::plot
