#pragma once
// The compressed container that plot style tables come in: a 48-byte text
// header naming the kind of file, three little-endian 32-bit fields (Adler-32
// checksum of the compressed stream, length of the text including its closing
// NUL, length of the compressed stream), then the text compressed with zlib.

#include <QByteArray>
#include <QString>

#include <optional>

namespace cadhost::plotcfg {

struct PiaUnpacked {
    QByteArray header; // the 48 header bytes, e.g. "PIAFILEVERSION_2.0,CTBVER1,compress\r\npmzlibcodec"
    QByteArray text;   // without the closing NUL
};

// Null and an error text when the bytes are not such a container.
std::optional<PiaUnpacked> unpackPia(const QByteArray& file, QString* error);
// header is padded or cut to 48 bytes.
QByteArray packPia(const QByteArray& header, const QByteArray& text);

QByteArray piaHeader(const char* kind); // kind "CTBVER1" or "STBVER1"

} // namespace cadhost::plotcfg
