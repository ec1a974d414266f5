#include "dxf/record_edit.h"

#include "dxf/text_codec.h"
#include "model/group_text.h"

namespace cadhost::engine::dxf {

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

} // namespace cadhost::engine::dxf
