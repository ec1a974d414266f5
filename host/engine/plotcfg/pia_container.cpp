#include "plotcfg/pia_container.h"

#include <QtEndian>

#include <zlib.h>

namespace cadhost::plotcfg {

namespace {

constexpr int kHeaderSize = 48;
constexpr int kPrefixSize = kHeaderSize + 12;
// Tables hold a few hundred lines; refuse to inflate anything absurd.
constexpr quint32 kMaxText = 16 * 1024 * 1024;

quint32 fieldAt(const QByteArray& bytes, int offset)
{
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

void appendField(QByteArray& out, quint32 value)
{
    char buffer[4];
    qToLittleEndian(value, buffer);
    out.append(buffer, 4);
}

} // namespace

QByteArray piaHeader(const char* kind)
{
    return QByteArray("PIAFILEVERSION_2.0,") + kind + ",compress\r\npmzlibcodec";
}

std::optional<PiaUnpacked> unpackPia(const QByteArray& file, QString* error)
{
    auto fail = [&](const QString& why) -> std::optional<PiaUnpacked> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (file.size() < kPrefixSize || !file.startsWith("PIAFILEVERSION_"))
        return fail(QStringLiteral("not a plot style table (header missing)"));
    const quint32 textLength = fieldAt(file, kHeaderSize + 4);
    const quint32 packedLength = fieldAt(file, kHeaderSize + 8);
    if (textLength == 0 || textLength > kMaxText)
        return fail(QStringLiteral("implausible text length %1").arg(textLength));
    if (packedLength > quint32(file.size() - kPrefixSize))
        return fail(QStringLiteral("file is truncated"));

    QByteArray text(qsizetype(textLength), Qt::Uninitialized);
    uLongf produced = textLength;
    const int rc = uncompress(reinterpret_cast<Bytef*>(text.data()), &produced,
                              reinterpret_cast<const Bytef*>(file.constData() + kPrefixSize), packedLength);
    if (rc != Z_OK)
        return fail(QStringLiteral("compressed content is damaged (zlib error %1)").arg(rc));
    text.resize(qsizetype(produced));
    while (text.endsWith('\0'))
        text.chop(1);
    return PiaUnpacked{file.left(kHeaderSize), text};
}

QByteArray packPia(const QByteArray& header, const QByteArray& text)
{
    QByteArray plain = text;
    plain.append('\0');
    uLongf packedLength = compressBound(uLong(plain.size()));
    QByteArray packed(qsizetype(packedLength), Qt::Uninitialized);
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedLength,
              reinterpret_cast<const Bytef*>(plain.constData()), uLong(plain.size()), Z_BEST_COMPRESSION);
    packed.resize(qsizetype(packedLength));

    QByteArray out = header.left(kHeaderSize).leftJustified(kHeaderSize, '\0');
    const uLong checksum = adler32(adler32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(packed.constData()),
                                   uInt(packed.size()));
    appendField(out, quint32(checksum));
    appendField(out, quint32(plain.size()));
    appendField(out, quint32(packed.size()));
    out.append(packed);
    return out;
}

} // namespace cadhost::plotcfg
