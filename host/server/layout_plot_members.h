#pragma once
// The plot-setting members of a layout object: its device (ConfigName) and
// the device's papers, plot style table, plot area, scale, rotation and
// centring, and the lists of devices, papers and tables to choose from.
// Values a device does not accept are refused with an error and leave the
// layout as it was.

#include "model/layout.h"
#include "server/automation_object.h"

#include <functional>

namespace cadhost::server {

// layout finds the layout in its drawing at each call (null once it is gone);
// modified is called after every change to it.
void addLayoutPlotMembers(AutomationObject& object, std::function<engine::Layout*()> layout,
                          std::function<void()> modified);

} // namespace cadhost::server
