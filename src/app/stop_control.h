#pragma once
// The stop button: a click always requests a stop; with the search caption it
// also tells the user how to resume.

#include <QString>

namespace tessaro {
class StatusReporter;
struct StopFlag;

inline const QString kSearchCancelledLine =
    QStringLiteral("Searching Cancelled By User ... Double click on a folder to resume search");

// The caption at the moment of the click decides what happens.
void onStopClicked(StatusReporter& status, StopFlag& stop);

} // namespace tessaro
