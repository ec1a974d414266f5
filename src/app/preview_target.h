#pragma once
#include <QString>

namespace tessaro {

// The drawing preview as batch jobs see it: the drawing file it shows and its
// hover hint, both readable so a job can put them back when it ends.
class PreviewTarget {
public:
    virtual ~PreviewTarget() = default;
    virtual QString drawingFileName() const = 0;
    virtual QString hint() const = 0;
    virtual void setDrawingFileName(const QString& path) = 0;
    virtual void setHint(const QString& text) = 0;
};

} // namespace tessaro
