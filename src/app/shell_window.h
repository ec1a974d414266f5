#pragma once
// What the start-up and shutdown sequences do to the main window, so that the
// sequences can run against a recording stand-in as well as the real window.

#include <QPointF>
#include <QString>

namespace tessaro {

class ShellWindow {
public:
    virtual ~ShellWindow() = default;

    // Left and top edge of the window, in twips.
    virtual QPointF positionTwips() const = 0;
    virtual void setPositionTwips(QPointF position) = 0;
    virtual bool isMinimised() const = 0;

    virtual void setupDrawingListColumns() = 0;
    // Moves the progress bar into the status bar's second panel (once per run).
    virtual void placeProgressBar() = 0;
    // Colours the progress bar and sets it to 0.
    virtual void resetProgressBar() = 0;
    virtual void setPrintAllEnabled(bool enabled) = 0;
    // Turns the landscape button on as a click would.
    virtual void clickLandscape() = 0;
    virtual void setHelpFile(const QString& path) = 0;
    // Records left, top, width and height for the layout logic.
    virtual void recordGeometry() = 0;

    virtual void closeFolderTree() = 0;
    virtual void closeHelpWindows() = 0;
    // Closes every other window of the program, the most recently opened first.
    virtual void unloadOtherWindows() = 0;
};

} // namespace tessaro
