#include "app/stop_control.h"

#include "app/status_reporter.h"
#include "app/user_input.h"

namespace tessaro {

void onStopClicked(StatusReporter& status, StopFlag& stop)
{
    stop.requested = true;
    if (status.stopCaption() == kStopSearchCaption)
        status.addStatusLine(kSearchCancelledLine);
}

} // namespace tessaro
