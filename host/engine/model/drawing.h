#pragma once
// The drawing database: one open drawing with everything the host knows of it.

#include "model/block.h"
#include "model/entities.h"
#include "model/handle.h"
#include "model/header.h"
#include "model/layout.h"
#include "model/raw_record.h"
#include "model/tables.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace cadhost::engine {

enum class SourceFormat { New, DxfText, DxfBinary, Dwg };

// A part of the file the database keeps as read: a section it does not model
// (or the CLASSES and OBJECTS sections, kept whole), in file order.
struct KeptSection {
    friend bool operator==(const KeptSection&, const KeptSection&) = default;
    QString name;                 // "CLASSES", "OBJECTS", "ACDSDATA" ...
    RawRecord body;               // the records between "SECTION"/name and "ENDSEC"
};

// A record of the OBJECTS section: its type and handle, and the record as read.
struct ObjectRecord {
    friend bool operator==(const ObjectRecord&, const ObjectRecord&) = default;
    QString type;                 // "DICTIONARY", "LAYOUT", "PLOTSETTINGS" ...
    Handle handle = 0;
    Handle owner = 0;
    RawRecord raw;
};

class Drawing {
public:
    // A new, empty drawing as a CAD application makes it: layer 0, the
    // continuous linetype, the standard text style, model space and one
    // paper-space layout.
    static std::shared_ptr<Drawing> createNew();

    // The file the drawing was read from; empty for a new drawing.
    QString sourcePath;
    SourceFormat sourceFormat = SourceFormat::New;

    Header header;
    std::vector<Layer> layers;
    std::vector<Linetype> linetypes;
    std::vector<TextStyle> textStyles;
    std::vector<SymbolTable> tables; // every table in file order (see SymbolTable)
    std::vector<Block> blocks;       // table order; includes model space and the layouts' blocks
    std::vector<Layout> layouts;     // file order; see layoutsInTabOrder()
    std::vector<ObjectRecord> objects; // the OBJECTS section, in order
    std::vector<MLineStyle> mlineStyles; // read from the named objects
    std::vector<KeptSection> sections; // CLASSES and the sections the database does not model, in file order
    // The embedded preview as stored: a device-independent bitmap (BMP without
    // its file header), or PNG data from newer releases. Empty when there is none.
    QByteArray preview;

    // Text of the raw records. Shared so that records copied into another
    // drawing (binding an external reference) keep their text alive.
    std::vector<std::shared_ptr<const std::string>> textBuffers;
    // Line ending of the raw text ("\r\n" or "\n"); records made later use the same.
    std::string lineEnding = "\r\n";

    // Lookups. Names compare without regard to case, as symbol names do.
    Block* findBlock(const QString& name);
    const Block* findBlock(const QString& name) const;
    Block* findBlockByHandle(Handle recordHandle);
    Layer* findLayer(const QString& name);
    const Linetype* findLinetype(const QString& name) const;
    const TextStyle* findTextStyle(const QString& name) const;
    const MLineStyle* findMLineStyle(const QString& name) const;
    const Layout* findLayout(const QString& name) const;

    Block* modelSpace();
    const Block* modelSpace() const;
    // The block of a layout (by its record handle, else by its name).
    Block* layoutBlock(const Layout& layout);
    const Block* layoutBlock(const Layout& layout) const;

    // Model first, then the paper-space layouts by tab order.
    std::vector<const Layout*> layoutsInTabOrder() const;

    // A handle no record uses yet; advances header.handSeed.
    Handle newHandle();
    // Keeps text alive for as long as the drawing, returning a view of it.
    std::string_view keepText(std::string text);
};

} // namespace cadhost::engine
