#pragma once
#include <QString>

namespace tessaro {

// The status log, the status bar's text panel, the total progress bar and the
// stop button's caption, as every search, connection and batch job reports
// through them.
class StatusReporter {
public:
    virtual ~StatusReporter() = default;
    // Appends a line to the status log and scrolls it into view.
    virtual void addStatusLine(const QString& text) = 0;
    // Appends a line without scrolling.
    virtual void appendStatusLine(const QString& text) = 0;
    virtual void setStatusText(const QString& text) = 0;
    virtual QString statusText() const = 0;
    virtual void setProgress(double value) = 0;
    virtual void setStopCaption(const QString& caption) = 0;
    virtual QString stopCaption() const = 0;
    // Repaints the strip above the status log (its text never changes).
    virtual void repaintStatusStrip() {}
};

inline const QString kStopSearchCaption = QStringLiteral("S&top Search");
inline const QString kStopPrintingCaption = QStringLiteral("S&top Printing");
inline const QString kStopBindingCaption = QStringLiteral("S&top Binding...");

} // namespace tessaro
