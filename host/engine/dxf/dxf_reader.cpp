#include "dxf/dxf_reader.h"

#include "dxf/binary_dxf.h"
#include "dxf/entity_parser.h"
#include "dxf/header_parser.h"
#include "dxf/objects_parser.h"
#include "dxf/preview_section.h"
#include "dxf/tables_parser.h"
#include "dxf/text_codec.h"
#include "model/group_text.h"

#include <QHash>

#include <optional>

namespace cadhost::engine::dxf {

namespace {

struct ReadError {
    QString message;
};

// One record: a "0 TYPE" group and the groups up to the next "0".
struct Record {
    std::vector<Group> groups;
    std::size_t begin = 0;
    std::size_t end = 0;
    std::string_view type() const { return trimmed(groups.front().value); }
    std::size_t line() const { return groups.front().line; }
};

class Reader {
public:
    Reader(Drawing& drawing, std::string_view text) : d_(drawing), text_(text), cursor_(text) {}

    void read()
    {
        advance();
        while (true) {
            if (!pendingValid_)
                return; // files that stop after the last section without EOF are accepted
            if (pending_.code == 0 && trimmed(pending_.value) == "EOF")
                return;
            if (pending_.code != 0 || trimmed(pending_.value) != "SECTION")
                fail(pending_.line, QStringLiteral("expected \"0 SECTION\", found \"%1 %2\"").arg(pending_.code).arg(shown(pending_.value)));
            const std::size_t sectionLine = pending_.line;
            advance();
            if (!pendingValid_ || pending_.code != 2)
                fail(sectionLine, QStringLiteral("expected the section name (group 2) after SECTION"));
            const std::string_view name = trimmed(pending_.value);
            advance();
            readSection(name, sectionLine);
        }
    }

private:
    [[noreturn]] void fail(std::size_t line, const QString& what)
    {
        throw ReadError{QStringLiteral("line %1: %2").arg(line).arg(what)};
    }

    static QString shown(std::string_view v)
    {
        v = v.substr(0, 40);
        return QString::fromLatin1(v.data(), qsizetype(v.size()));
    }

    void advance()
    {
        pendingValid_ = cursor_.next(pending_);
        if (!pendingValid_ && !cursor_.error().isEmpty())
            throw ReadError{cursor_.error()};
    }

    bool atEndsec() const { return pendingValid_ && pending_.code == 0 && trimmed(pending_.value) == "ENDSEC"; }

    // Reads the record that starts at the pending "0" group.
    void readRecord(Record& r, const char* section)
    {
        if (!pendingValid_)
            fail(cursor_.line(), QStringLiteral("the file ends inside the %1 section, before its ENDSEC").arg(QLatin1String(section)));
        if (pending_.code != 0)
            fail(pending_.line, QStringLiteral("expected a record (group 0) in the %1 section, found group %2")
                                    .arg(QLatin1String(section))
                                    .arg(pending_.code));
        r.groups.clear();
        r.begin = pending_.offset;
        r.groups.push_back(pending_);
        while (true) {
            advance();
            if (!pendingValid_) {
                r.end = text_.size();
                return;
            }
            if (pending_.code == 0) {
                r.end = pending_.offset;
                return;
            }
            r.groups.push_back(pending_);
        }
    }

    RawRecord raw(const Record& r) const { return RawRecord{text_.substr(r.begin, r.end - r.begin)}; }

    // The text from the pending group up to (not including) "0 ENDSEC".
    RawRecord skipSection(std::string_view name, std::size_t line)
    {
        const std::size_t begin = pendingValid_ ? pending_.offset : text_.size();
        while (pendingValid_ && !atEndsec())
            advance();
        if (!pendingValid_)
            fail(line, QStringLiteral("the %1 section has no ENDSEC").arg(shown(name)));
        return RawRecord{text_.substr(begin, pending_.offset - begin)};
    }

    void expectEndsec(std::string_view name, std::size_t line)
    {
        if (!atEndsec())
            fail(line, QStringLiteral("the %1 section has no ENDSEC").arg(shown(name)));
        advance();
    }

    void readSection(std::string_view name, std::size_t line)
    {
        if (name == "HEADER")
            readHeader(line);
        else if (name == "TABLES")
            readTables(line);
        else if (name == "BLOCKS")
            readBlocks(line);
        else if (name == "ENTITIES")
            readEntities(line);
        else if (name == "OBJECTS")
            readObjects(line);
        else if (name == "THUMBNAILIMAGE")
            readThumbnail(line);
        else {
            KeptSection kept;
            kept.name = QString::fromLatin1(name.data(), qsizetype(name.size()));
            kept.body = skipSection(name, line);
            d_.sections.push_back(std::move(kept));
            advance();
            return;
        }
        expectEndsec(name, line);
    }

    void readHeader(std::size_t line)
    {
        d_.header.raw = skipSection("HEADER", line);
        readHeaderVariables(d_.header, d_.header.raw.text);
        codec_.setEncoding(d_.header.version, d_.header.codepage);
    }

    void readTables(std::size_t line)
    {
        Record r;
        while (!atEndsec()) {
            readRecord(r, "TABLES");
            if (r.type() != "TABLE")
                fail(r.line(), QStringLiteral("expected \"0 TABLE\", found \"0 %1\"").arg(shown(r.type())));
            SymbolTable table = tableHead(r.groups, raw(r), codec_);
            while (true) {
                if (!pendingValid_)
                    fail(line, QStringLiteral("the file ends inside the %1 table").arg(table.name));
                readRecord(r, "TABLES");
                if (r.type() == "ENDTAB")
                    break;
                if (r.type() == "ENDSEC" || r.type() == "TABLE")
                    fail(r.line(), QStringLiteral("the %1 table has no ENDTAB").arg(table.name));
                addTableEntry(d_, table, r.groups, raw(r), codec_);
            }
            d_.tables.push_back(std::move(table));
        }
        for (const Layer& layer : d_.layers)
            if (layer.handle)
                layerNames_.insert(layer.handle, layer.name);
    }

    // Reads an entity from the current record; inserts with attributes and
    // old-style polylines take their following records up to SEQEND.
    Entity readEntity(Record& r, const char* section)
    {
        ParseContext cx{codec_, layerNames_};
        Entity e = parseEntity(r.groups, cx);
        const std::size_t begin = r.begin;
        std::size_t end = r.end;
        Insert* insert = e.as<Insert>();
        Polyline* polyline = e.as<Polyline>();
        if (insert || polyline) {
            const std::string_view child = insert ? "ATTRIB" : "VERTEX";
            const bool hasChildren = polyline || hasGroup(r.groups, 66, "1");
            while (hasChildren && pendingValid_ && pending_.code == 0) {
                const std::string_view next = trimmed(pending_.value);
                if (next != child && !isSeqend(next))
                    break;
                readRecord(r, section);
                end = r.end;
                if (isSeqend(next)) {
                    for (const Group& g : r.groups)
                        if (g.code == 5) {
                            const Handle h = parseHandle(trimmed(g.value));
                            (insert ? insert->seqendHandle : polyline->seqendHandle) = h;
                        }
                    break;
                }
                if (insert)
                    addAttribute(*insert, r.groups, cx);
                else
                    addPolylineVertex(*polyline, r.groups, cx);
            }
        }
        e.raw = RawRecord{text_.substr(begin, end - begin)};
        return e;
    }

    static bool hasGroup(const std::vector<Group>& groups, int code, std::string_view value)
    {
        for (const Group& g : groups)
            if (g.code == code && trimmed(g.value) == value)
                return true;
        return false;
    }

    void readBlocks(std::size_t line)
    {
        Record r;
        while (!atEndsec()) {
            readRecord(r, "BLOCKS");
            if (r.type() != "BLOCK")
                fail(r.line(), QStringLiteral("expected \"0 BLOCK\", found \"0 %1\"").arg(shown(r.type())));
            Block& block = beginBlock(d_, r.groups, raw(r), codec_);
            const std::size_t blockLine = r.line();
            while (true) {
                if (!pendingValid_)
                    fail(blockLine, QStringLiteral("the file ends inside block %1").arg(block.name));
                if (atEndsec())
                    fail(blockLine, QStringLiteral("block %1 has no ENDBLK").arg(block.name));
                readRecord(r, "BLOCKS");
                if (r.type() == "ENDBLK") {
                    endBlock(block, r.groups, raw(r));
                    break;
                }
                block.entities.push_back(readEntity(r, "BLOCKS"));
            }
        }
        (void)line;
    }

    void readEntities(std::size_t)
    {
        Record r;
        // Indices, not references: adding the paper-space block may move the blocks.
        const std::size_t model = ensureSpaceBlock(d_, QStringLiteral("*Model_Space"));
        std::optional<std::size_t> paper;
        while (!atEndsec()) {
            readRecord(r, "ENTITIES");
            Entity e = readEntity(r, "ENTITIES");
            if (e.properties.paperSpace) {
                if (!paper)
                    paper = ensureSpaceBlock(d_, QStringLiteral("*Paper_Space"));
                d_.blocks[*paper].entities.push_back(std::move(e));
            } else {
                d_.blocks[model].entities.push_back(std::move(e));
            }
        }
    }

    void readObjects(std::size_t)
    {
        Record r;
        while (!atEndsec()) {
            readRecord(r, "OBJECTS");
            addObject(d_, r.groups, raw(r), codec_);
        }
    }

    void readThumbnail(std::size_t line)
    {
        const RawRecord body = skipSection("THUMBNAILIMAGE", line);
        d_.preview = previewBytes(body.text);
    }

    Drawing& d_;
    std::string_view text_;
    GroupCursor cursor_;
    Group pending_;
    bool pendingValid_ = false;
    TextCodec codec_;
    QHash<Handle, QString> layerNames_;
};

} // namespace

bool looksLikeDxf(std::string_view head)
{
    if (isBinaryDxf(head))
        return true;
    // Text DXF starts with "0" and "SECTION", possibly after comment groups (999).
    GroupCursor cursor(head.substr(0, 4096));
    Group g;
    for (int i = 0; i < 8 && cursor.next(g); ++i) {
        if (g.code == 999)
            continue;
        return g.code == 0 && trimmed(g.value) == "SECTION";
    }
    return false;
}

ReadResult readDxf(std::shared_ptr<const std::string> bytes)
{
    ReadResult result;
    auto drawing = std::make_shared<Drawing>();
    std::shared_ptr<const std::string> text = bytes;
    drawing->sourceFormat = SourceFormat::DxfText;
    if (isBinaryDxf(*bytes)) {
        BinaryConversion conversion = binaryDxfToText(*bytes);
        if (!conversion.error.isEmpty()) {
            result.error = conversion.error;
            return result;
        }
        text = std::make_shared<const std::string>(std::move(conversion.text));
        drawing->sourceFormat = SourceFormat::DxfBinary;
    } else if (!looksLikeDxf(*bytes)) {
        result.error = QStringLiteral("line 1: expected \"0 SECTION\" at the start of a DXF file");
        return result;
    }
    drawing->textBuffers.push_back(text);
    const std::size_t firstEol = text->find('\n');
    drawing->lineEnding = firstEol != std::string::npos && firstEol > 0 && (*text)[firstEol - 1] == '\r' ? "\r\n" : "\n";
    try {
        Reader reader(*drawing, *text);
        reader.read();
    } catch (const ReadError& e) {
        result.error = e.message;
        return result;
    }
    completeDrawing(*drawing);
    result.drawing = std::move(drawing);
    return result;
}

} // namespace cadhost::engine::dxf
