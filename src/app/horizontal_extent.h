#pragma once
// Horizontal scroll extents of the folder list and the status log: each grows
// to fit the widest folder path searched so far and never shrinks.

#include <QListView>
#include <QScrollBar>

#include <algorithm>
#include <optional>

namespace tessaro {

// New extent of the folder list for a path measured at textWidthPixels: the
// width in twips (at the screen's logical resolution) times 7/85, taken as
// pixels. Nothing when the current extent is already at least that wide.
std::optional<int> widenedFolderListExtent(int currentExtent, double textWidthPixels, double logicalDpi);
// New extent of the status log: 1.2 times the path's width in pixels, when the
// current extent is narrower than the path itself.
std::optional<int> widenedStatusLogExtent(int currentExtent, double textWidthPixels);

// A list view whose content is at least horizontalExtent() pixels wide, so its
// horizontal scroll range covers that width even when every row is narrower.
template <class ListBase>
class ExtentList : public ListBase {
public:
    using ListBase::ListBase;

    int horizontalExtent() const { return extent_; }
    void setHorizontalExtent(int pixels)
    {
        extent_ = std::max(0, pixels);
        updateGeometries();
    }

protected:
    void updateGeometries() override
    {
        ListBase::updateGeometries();
        QScrollBar* bar = this->horizontalScrollBar();
        const int needed = extent_ - this->viewport()->width();
        if (needed > bar->maximum())
            bar->setRange(0, needed);
    }

private:
    int extent_ = 0;
};

} // namespace tessaro
