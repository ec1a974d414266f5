#pragma once
// The drawing database: one open drawing with everything the host knows of it.

#include <QString>

#include <memory>

namespace cadhost::engine {

class Drawing {
public:
    // A new, empty drawing as a CAD application makes it.
    static std::shared_ptr<Drawing> createNew();

    // The file the drawing was read from; empty for a new drawing.
    QString sourcePath;
};

} // namespace cadhost::engine
