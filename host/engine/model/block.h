#pragma once
// Block definitions, including model space, the paper-space layouts' blocks and
// external references.

#include "model/entities.h"
#include "model/geometry.h"
#include "model/handle.h"
#include "model/raw_record.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace cadhost::engine {

struct Block {
    friend bool operator==(const Block&, const Block&) = default;
    enum Flags : std::uint16_t {
        Anonymous = 1, HasAttributes = 2, External = 4, Overlay = 8, XrefDependent = 16,
        ResolvedXref = 32, Referenced = 64,
    };

    QString name;                 // "*Model_Space", "*Paper_Space", "*Paper_Space0", "TITLE" ...
    Handle recordHandle = 0;      // the BLOCK_RECORD table entry
    Handle beginHandle = 0;       // the BLOCK record
    Handle endHandle = 0;         // the ENDBLK record
    Handle layout = 0;            // the LAYOUT object of a layout's block, otherwise 0
    Vec3 basePoint;
    std::uint16_t flags = 0;
    QString layer = QStringLiteral("0");
    QString description;
    // Where an external reference's drawing is, as stored (may use "\" and be
    // relative to the folder of this drawing).
    QString xrefPath;
    std::vector<Entity> entities;

    RawRecord recordRaw;          // BLOCK_RECORD table entry
    RawRecord beginRaw;           // BLOCK
    RawRecord endRaw;             // ENDBLK

    bool isXref() const { return flags & (External | Overlay); }
    bool isModelSpace() const;
    bool isPaperSpace() const;    // any layout's block
};

} // namespace cadhost::engine
