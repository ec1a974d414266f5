#pragma once
// Everything a print or bind job reaches outside itself, gathered once so that
// every command takes the same thing.

#include "app/message_boxes.h"
#include "app/preview_target.h"
#include "app/status_reporter.h"
#include "app/user_input.h"
#include "app/window_control.h"
#include "cad/cad_connection.h"
#include "cad/plot_options.h"
#include "plot/drawing_rows.h"

#include <QString>

#include <functional>

namespace tessaro::plot {

struct JobContext {
    cad::CadConnection& connection;
    StatusReporter& status;
    UserInput& input;
    StopFlag& stop;
    MessageBoxes& messages;
    PreviewTarget& preview;
    WindowControl& window;
    const cad::PlotOptions& options;
    const DrawingRows& rows;
    // Full path of the drawing the running job works on; the single-drawing
    // plot names its output file after it.
    QString& CurrentDrawingPath;
    // State of the "Print Layouts" check box, read once per drawing.
    std::function<bool()> printLayouts;
    // Folder shown by the folder list, for the "print all" job's lines.
    std::function<QString()> folderListPath;
};

} // namespace tessaro::plot
