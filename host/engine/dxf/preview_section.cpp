#include "dxf/preview_section.h"

#include "model/group_text.h"

namespace cadhost::engine::dxf {

QByteArray previewBytes(std::string_view sectionBody)
{
    QByteArray hex;
    GroupCursor cursor(sectionBody);
    Group g;
    while (cursor.next(g))
        if (g.code == 310) {
            const std::string_view v = trimmed(g.value);
            hex.append(v.data(), qsizetype(v.size()));
        }
    return QByteArray::fromHex(hex);
}

std::string previewSectionBody(const QByteArray& bytes, std::string_view eol)
{
    std::string out;
    appendGroupInt(out, 90, bytes.size(), eol);
    // 127 bytes a line, as the applications write it.
    for (qsizetype at = 0; at < bytes.size(); at += 127) {
        const QByteArray hex = bytes.mid(at, 127).toHex().toUpper();
        appendGroup(out, 310, std::string_view(hex.constData(), std::size_t(hex.size())), eol);
    }
    return out;
}

} // namespace cadhost::engine::dxf
