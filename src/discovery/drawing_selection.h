#pragma once
// Which rows of the drawing list the user has selected, and selecting them all.

#include <QList>

class QItemSelectionModel;

namespace tessaro::discovery {

// Marks every row as selected; rows already selected stay so. Nothing
// happens when the list is empty.
void SelectAllRows(QItemSelectionModel& selection);

// The selected rows (0-based), in the order the list shows them.
QList<int> selectedRows(const QItemSelectionModel& selection);

} // namespace tessaro::discovery
