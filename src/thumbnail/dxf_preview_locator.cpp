#include "thumbnail/dxf_preview_locator.h"

#include <QIODevice>

namespace tessaro::thumbnail {

namespace {

const QByteArray binaryDxfSignature("AutoCAD Binary DXF\r\n\x1a", 21);
const QByteArray sectionMarker("SECTION");

// How far back from the end of the file the last section may start: far more
// than the hexadecimal text of any preview picture.
constexpr qint64 maxTailBytes = 8 * 1024 * 1024;
constexpr qint64 chunkBytes = 64 * 1024;
constexpr qint64 maxLineBytes = 64 * 1024;
constexpr qint64 maxPictureBytes = 4 * 1024 * 1024;

// Position just after the last line of the buffer that reads exactly
// "SECTION", or -1.
qint64 afterLastSectionLine(const QByteArray& buffer)
{
    qint64 from = buffer.size();
    while (from > 0) {
        const qint64 at = buffer.lastIndexOf(sectionMarker, from - 1);
        if (at < 0)
            return -1;
        const qint64 end = at + sectionMarker.size();
        const bool lineStart = at > 0 && buffer.at(at - 1) == '\n';
        const bool lineEnd = end < buffer.size() && (buffer.at(end) == '\r' || buffer.at(end) == '\n');
        if (lineStart && lineEnd)
            return end;
        from = at;
    }
    return -1;
}

// File position just after the "SECTION" line that opens the last section.
qint64 lastSectionBody(QIODevice& file)
{
    const qint64 size = file.size();
    const qint64 limit = qMax<qint64>(0, size - maxTailBytes);
    QByteArray carried; // start of the chunk read before, for markers split across chunks
    qint64 end = size;
    while (end > limit) {
        const qint64 start = qMax(limit, end - chunkBytes);
        if (!file.seek(start))
            return -1;
        QByteArray buffer = file.read(end - start);
        if (buffer.size() != end - start)
            return -1;
        buffer.append(carried);
        const qint64 found = afterLastSectionLine(buffer);
        if (found >= 0)
            return start + found;
        carried = buffer.left(sectionMarker.size() + 2);
        end = start;
    }
    return -1;
}

// One group: its code line and its value line, both without surrounding blanks.
struct Group {
    int code = -1;
    QByteArray value;
};

bool readGroup(QIODevice& file, Group* group)
{
    const QByteArray codeLine = file.readLine(maxLineBytes).trimmed();
    if (file.atEnd())
        return false; // a code without its value line
    const QByteArray valueLine = file.readLine(maxLineBytes);
    if (!valueLine.endsWith('\n') && !file.atEnd())
        return false; // a value line longer than any that belongs here
    bool isNumber = false;
    group->code = codeLine.toInt(&isNumber);
    group->value = valueLine.trimmed();
    return isNumber;
}

bool isHexText(const QByteArray& text)
{
    if (text.size() % 2 != 0)
        return false;
    for (char c : text) {
        const bool digit = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
        if (!digit)
            return false;
    }
    return true;
}

} // namespace

std::optional<EmbeddedPreview> findDxfPreview(QIODevice& file)
{
    if (!file.seek(0) || file.peek(binaryDxfSignature.size()) == binaryDxfSignature)
        return std::nullopt;
    const qint64 body = lastSectionBody(file);
    if (body < 0 || !file.seek(body))
        return std::nullopt;
    file.readLine(maxLineBytes); // rest of the "SECTION" line

    Group group;
    if (!readGroup(file, &group) || group.code != 2 || group.value != "THUMBNAILIMAGE")
        return std::nullopt;

    qint64 declaredBytes = -1;
    QByteArray picture;
    for (;;) {
        if (!readGroup(file, &group))
            return std::nullopt;
        if (group.code == 0) {
            if (group.value != "ENDSEC")
                return std::nullopt;
            break;
        }
        if (group.code == 90) {
            bool isNumber = false;
            declaredBytes = group.value.toLongLong(&isNumber);
            if (!isNumber || declaredBytes <= 0 || declaredBytes > maxPictureBytes)
                return std::nullopt;
        } else if (group.code == 310) {
            if (!isHexText(group.value) || picture.size() + group.value.size() / 2 > maxPictureBytes)
                return std::nullopt;
            picture.append(QByteArray::fromHex(group.value));
        }
    }
    if (declaredBytes >= 0) {
        if (picture.size() < declaredBytes)
            return std::nullopt;
        picture.truncate(declaredBytes);
    }
    EmbeddedPreview preview;
    if (!detectPreviewEncoding(picture, &preview.encoding))
        return std::nullopt;
    preview.data = picture;
    return preview;
}

} // namespace tessaro::thumbnail
