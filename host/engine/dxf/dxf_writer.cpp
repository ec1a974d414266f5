#include "dxf/dxf_writer.h"

#include "dxf/dxf_release.h"
#include "dxf/header_parser.h"
#include "dxf/preview_section.h"
#include "dxf/record_writer.h"
#include "model/group_text.h"

namespace cadhost::engine::dxf {

namespace {

struct WriteError {
    QString message;
};

class Writer {
public:
    explicit Writer(const Drawing& d)
        : d_(d), eol_(d.lineEnding), modern_(hasSubclassMarkers(d.header.version)),
          fromDxf_(d.sourceFormat == SourceFormat::DxfText || d.sourceFormat == SourceFormat::DxfBinary),
          records_(d.header.version, d.header.codepage, d.lineEnding)
    {
    }

    std::string write()
    {
        out_.reserve(estimatedSize());
        section("HEADER", [&] { out_ += headerSectionBody(d_.header, eol_); });
        for (const KeptSection& s : d_.sections)
            if (s.name == QLatin1String("CLASSES"))
                section("CLASSES", [&] { out_.append(s.body.text); });
        section("TABLES", [&] { tables(); });
        section("BLOCKS", [&] { blocks(); });
        section("ENTITIES", [&] { entities(); });
        if (modern_ || !d_.objects.empty())
            section("OBJECTS", [&] { objects(); });
        for (const KeptSection& s : d_.sections)
            if (s.name != QLatin1String("CLASSES"))
                section(s.name.toStdString(), [&] { out_.append(s.body.text); });
        if (!d_.preview.isEmpty())
            section("THUMBNAILIMAGE", [&] { out_ += previewSectionBody(d_.preview, eol_); });
        group(0, "EOF");
        return std::move(out_);
    }

private:
    std::size_t estimatedSize() const
    {
        std::size_t n = 0;
        for (const auto& b : d_.textBuffers)
            n += b->size();
        return n + 4096;
    }

    void group(int code, std::string_view value) { appendGroup(out_, code, value, eol_); }

    template <typename Fn> void section(std::string_view name, Fn&& body)
    {
        group(0, "SECTION");
        group(2, name);
        body();
        group(0, "ENDSEC");
    }

    template <typename Item, typename Make> void record(const Item& item, const RawRecord& raw, Make&& make)
    {
        if (!raw.empty())
            out_.append(raw.text);
        else
            make(item);
    }

    void entity(const Entity& e)
    {
        if (!e.raw.empty()) {
            out_.append(e.raw.text);
            return;
        }
        QString error;
        if (!records_.entity(out_, e, &error))
            throw WriteError{error};
    }

    void typedTable(const QString& name, Handle handle, const RawRecord& head, int count, const auto& body)
    {
        if (!head.empty())
            out_.append(head.text);
        else
            records_.tableHead(out_, name, handle, count);
        body();
        group(0, "ENDTAB");
    }

    void layers()
    {
        for (const Layer& l : d_.layers)
            record(l, l.raw, [&](const Layer& x) { records_.layer(out_, x); });
    }
    void linetypes()
    {
        for (const Linetype& t : d_.linetypes)
            record(t, t.raw, [&](const Linetype& x) { records_.linetype(out_, x); });
    }
    void textStyles()
    {
        for (const TextStyle& s : d_.textStyles)
            record(s, s.raw, [&](const TextStyle& x) { records_.textStyle(out_, x); });
    }
    void blockRecords()
    {
        for (const Block& b : d_.blocks)
            record(b, b.recordRaw, [&](const Block& x) { records_.blockRecord(out_, x); });
    }

    void tables()
    {
        bool wroteLtype = false, wroteLayer = false, wroteStyle = false, wroteBlockRecord = false;
        for (const SymbolTable& t : d_.tables) {
            const QString n = t.name.toUpper();
            if (n == QLatin1String("LTYPE")) {
                typedTable(t.name, t.handle, t.head, int(d_.linetypes.size()), [&] { linetypes(); });
                wroteLtype = true;
            } else if (n == QLatin1String("LAYER")) {
                typedTable(t.name, t.handle, t.head, int(d_.layers.size()), [&] { layers(); });
                wroteLayer = true;
            } else if (n == QLatin1String("STYLE")) {
                typedTable(t.name, t.handle, t.head, int(d_.textStyles.size()), [&] { textStyles(); });
                wroteStyle = true;
            } else if (n == QLatin1String("BLOCK_RECORD")) {
                typedTable(t.name, t.handle, t.head, int(d_.blocks.size()), [&] { blockRecords(); });
                wroteBlockRecord = true;
            } else {
                typedTable(t.name, t.handle, t.head, int(t.records.size()), [&] {
                    for (const SymbolRecord& r : t.records)
                        out_.append(r.raw.text);
                });
            }
        }
        // A table the file did not have is made from the drawing's list, when
        // the drawing was not read from DXF or entries were added since.
        if (!wroteLtype && madeInMemory(d_.linetypes, &Linetype::raw))
            typedTable(QStringLiteral("LTYPE"), 0, {}, int(d_.linetypes.size()), [&] { linetypes(); });
        if (!wroteLayer && madeInMemory(d_.layers, &Layer::raw))
            typedTable(QStringLiteral("LAYER"), 0, {}, int(d_.layers.size()), [&] { layers(); });
        if (!wroteStyle && madeInMemory(d_.textStyles, &TextStyle::raw))
            typedTable(QStringLiteral("STYLE"), 0, {}, int(d_.textStyles.size()), [&] { textStyles(); });
        if (!wroteBlockRecord && modern_ && madeInMemory(d_.blocks, &Block::recordRaw, true))
            typedTable(QStringLiteral("BLOCK_RECORD"), 0, {}, int(d_.blocks.size()), [&] { blockRecords(); });
    }

    // Whether the list has entries that were not read from DXF. The model and
    // paper-space blocks the reader adds for files without them do not count.
    template <typename List, typename Raw>
    bool madeInMemory(const List& list, Raw raw, bool skipSpaces = false) const
    {
        if (!fromDxf_)
            return !list.empty();
        for (const auto& item : list) {
            if constexpr (std::is_same_v<std::decay_t<decltype(item)>, Block>)
                if (skipSpaces && isSpaceMadeByReader(item))
                    continue;
            if ((item.*raw).empty())
                return true;
        }
        return false;
    }

    bool isSpaceMadeByReader(const Block& b) const
    {
        return fromDxf_ && b.beginRaw.empty() && b.recordRaw.empty() && (b.isModelSpace() || b.isPaperSpace());
    }

    // Model space and the shown paper space keep their entities in the
    // ENTITIES section; every other block inside its definition.
    static bool entitiesInEntitiesSection(const Block& b)
    {
        return b.isModelSpace() || b.name.compare(QLatin1String("*Paper_Space"), Qt::CaseInsensitive) == 0;
    }

    void blocks()
    {
        for (const Block& b : d_.blocks) {
            // Old releases have no definitions for model and paper space, and
            // what the file did not define is not added.
            if ((b.beginRaw.empty() && !modern_ && entitiesInEntitiesSection(b)) || isSpaceMadeByReader(b))
                continue;
            record(b, b.beginRaw, [&](const Block& x) { records_.blockBegin(out_, x); });
            if (!entitiesInEntitiesSection(b))
                for (const Entity& e : b.entities)
                    entity(e);
            record(b, b.endRaw, [&](const Block& x) { records_.blockEnd(out_, x); });
        }
    }

    void entities()
    {
        for (const Block& b : d_.blocks)
            if (b.isModelSpace())
                for (const Entity& e : b.entities)
                    entity(e);
        for (const Block& b : d_.blocks)
            if (!b.isModelSpace() && entitiesInEntitiesSection(b))
                for (const Entity& e : b.entities)
                    entity(e);
    }

    void objects()
    {
        for (const ObjectRecord& o : d_.objects)
            out_.append(o.raw.text);
    }

    const Drawing& d_;
    std::string eol_;
    bool modern_;
    bool fromDxf_;
    RecordWriter records_;
    std::string out_;
};

} // namespace

std::string writeDxf(const Drawing& drawing, QString* error)
{
    try {
        Writer writer(drawing);
        return writer.write();
    } catch (const WriteError& e) {
        if (error)
            *error = e.message;
        return {};
    }
}

} // namespace cadhost::engine::dxf
