#include "dxf/record_edit.h"

#include "dxf/app_groups.h"

#include "dxf/text_codec.h"
#include "model/group_text.h"

namespace cadhost::engine::dxf {

namespace {

// The text of a record run with one group of its first record set: replaced
// where it is, else added after the group named by `after` (or at the end of
// the first record). Groups of code `drop` in the first record go.
std::string withGroup(std::string_view text, std::string_view eol, int code, const std::string& value, int after,
                      int drop = -1)
{
    // Groups of the first record that are its own (not another application's).
    const auto own = [](AppGroups& app, const Group& g) { return g.code != 0 && !app.inside(g) && g.code < 1000; };
    bool present = false;
    {
        GroupCursor scan(text);
        Group g;
        AppGroups app;
        for (int record = -1; scan.next(g);) {
            if (g.code == 0 && ++record == 1)
                break;
            if (own(app, g) && g.code == code)
                present = true;
        }
    }
    std::string out;
    GroupCursor cursor(text);
    Group g;
    int record = -1;
    bool done = false;
    AppGroups app;
    const auto add = [&] {
        if (!done)
            appendGroup(out, code, value, eol);
        done = true;
    };
    while (cursor.next(g)) {
        if (g.code == 0 && ++record == 1)
            add(); // the first record had no place for it: last in that record
        const bool first = record == 0 && own(app, g);
        if (first && g.code == code && !done) {
            add();
            continue;
        }
        if (first && g.code == drop)
            continue;
        out.append(text.substr(g.offset, cursor.offset() - g.offset));
        if (first && !present && g.code == after)
            add();
    }
    add();
    return out;
}

void replaceText(Drawing& drawing, RawRecord& raw, int code, const std::string& value, int after, int drop = -1)
{
    if (!raw.empty())
        raw = RawRecord{drawing.keepText(withGroup(raw.text, drawing.lineEnding, code, value, after, drop))};
}

} // namespace

void setXrefPath(Drawing& drawing, Block& block, const QString& path)
{
    block.xrefPath = path;
    if (block.beginRaw.empty())
        return;
    TextCodec codec;
    codec.setEncoding(drawing.header.version, drawing.header.codepage);
    const std::string encoded = codec.encode(path);
    bool replaced = false;
    std::string text = rewriteGroups(block.beginRaw.text, drawing.lineEnding, [&](const Group& g, std::string* value) {
        if (g.code == 1 && !replaced) {
            *value = encoded;
            replaced = true;
        }
        return true;
    });
    if (!replaced)
        appendGroup(text, 1, encoded, drawing.lineEnding);
    block.beginRaw = RawRecord{drawing.keepText(std::move(text))};
}

void setEntityLayer(Drawing& drawing, Entity& entity, const QString& layer)
{
    entity.properties.layer = layer;
    TextCodec codec;
    codec.setEncoding(drawing.header.version, drawing.header.codepage);
    replaceText(drawing, entity.raw, 8, codec.encode(layer), 100);
}

void setEntityColor(Drawing& drawing, Entity& entity, std::int16_t index)
{
    entity.properties.color = Color{index, {}};
    replaceText(drawing, entity.raw, 62, std::to_string(index), 8, 420);
}

} // namespace cadhost::engine::dxf
