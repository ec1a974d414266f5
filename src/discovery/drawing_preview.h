#pragma once
// Showing the current row's drawing in the preview.

class QItemSelectionModel;

namespace tessaro {
class PreviewTarget;
}

namespace tessaro::discovery {

class DrawingListModel;

// Clears the preview, then shows the drawing of the current row when there is
// one and it is selected; the hint is the drawing's full path.
void UpdatePreview(PreviewTarget& preview, const DrawingListModel& list, const QItemSelectionModel& selection);

} // namespace tessaro::discovery
