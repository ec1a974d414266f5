#pragma once
// Reading DWG files (releases R13 to 2018) into the drawing database.

#include "model/drawing.h"

#include <QString>

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace cadhost::engine::dwg {

// What the reader made of the file's objects.
struct ReadStats {
    QString release;              // "2000", "2018" ...
    int objects = 0;
    int decoded = 0;              // read field by field
    int unknown = 0;              // of kinds the reader has no table for: kept as type and bytes
    int misread = 0;              // their table did not fit: kept as type and bytes
    int orphans = 0;              // entities whose owner is no block, polyline or insert
    // Set when the header variables after the leading ones did not fit their
    // table (they keep their defaults): what did not fit.
    QString headerProblem;
    std::map<std::string, int> keptKinds; // unknown and misread objects by kind
};

struct ReadResult {
    std::shared_ptr<Drawing> drawing; // null on failure
    QString error;                    // what is wrong and where, when drawing is null
    ReadStats stats;
};

// Reads the bytes of a whole file.
ReadResult readDwg(std::string_view bytes);

// Why a drawing cannot be saved to the DWG file at path (which is left as it is).
QString dwgSaveRefusal(const QString& path);

} // namespace cadhost::engine::dwg
