#include "bit_reader.h"

#include <cstring>

namespace cadhost::engine::dwg {

namespace {

void appendUtf8(std::string& out, std::uint32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

BitReader::BitReader(const std::uint8_t* data, std::size_t sizeBytes, Release release)
    : m_data(data), m_size(sizeBytes), m_end(sizeBytes * 8), m_release(release),
      m_wideText(release >= Release::R2007)
{
}

void BitReader::seek(std::size_t bit)
{
    if (bit > m_end)
        throw DecodeError("position " + std::to_string(bit) + " lies past the end of the data at bit " +
                          std::to_string(m_end));
    m_pos = bit;
}

void BitReader::setEndBit(std::size_t bit)
{
    if (bit > m_size * 8)
        throw DecodeError("a data size of " + std::to_string(bit) + " bits exceeds the " +
                          std::to_string(m_size) + " bytes that are there");
    m_end = bit;
    if (m_pos > m_end)
        m_pos = m_end;
}

std::string BitReader::where() const
{
    return "bit " + std::to_string(m_pos);
}

void BitReader::need(std::size_t bits) const
{
    if (bits > m_end - m_pos)
        throw DecodeError("data ends early at bit " + std::to_string(m_pos) + " (needed " +
                          std::to_string(bits) + " more bits, " + std::to_string(m_end - m_pos) + " left)");
}

bool BitReader::readBit()
{
    need(1);
    bool bit = (m_data[m_pos >> 3] >> (7 - (m_pos & 7))) & 1;
    ++m_pos;
    return bit;
}

unsigned BitReader::readBits(unsigned count)
{
    need(count);
    unsigned value = 0;
    for (unsigned i = 0; i < count; ++i) {
        value = (value << 1) | ((m_data[m_pos >> 3] >> (7 - (m_pos & 7))) & 1);
        ++m_pos;
    }
    return value;
}

std::uint8_t BitReader::read3B()
{
    std::uint8_t value = 0;
    for (int i = 0; i < 3; ++i) {
        if (!readBit())
            break;
        value = static_cast<std::uint8_t>((value << 1) | 1);
    }
    return value;
}

std::uint8_t BitReader::readRC()
{
    need(8);
    std::size_t byte = m_pos >> 3;
    unsigned shift = m_pos & 7;
    std::uint8_t value;
    if (shift == 0)
        value = m_data[byte];
    else
        value = static_cast<std::uint8_t>((m_data[byte] << shift) | (m_data[byte + 1] >> (8 - shift)));
    m_pos += 8;
    return value;
}

std::int16_t BitReader::readRS()
{
    unsigned lo = readRC();
    unsigned hi = readRC();
    return static_cast<std::int16_t>(lo | (hi << 8));
}

std::int32_t BitReader::readRL()
{
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= std::uint32_t(readRC()) << (8 * i);
    return static_cast<std::int32_t>(value);
}

std::uint64_t BitReader::readRLL()
{
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i)
        value |= std::uint64_t(readRC()) << (8 * i);
    return value;
}

double BitReader::readRD()
{
    std::uint64_t raw = readRLL();
    double value;
    std::memcpy(&value, &raw, sizeof value);
    return value;
}

std::int16_t BitReader::readBS()
{
    switch (readBB()) {
    case 0: return readRS();
    case 1: return readRC();
    case 2: return 0;
    default: return 256;
    }
}

std::int32_t BitReader::readBL()
{
    switch (readBB()) {
    case 0: return readRL();
    case 1: return readRC();
    case 2: return 0;
    default: throw DecodeError("invalid long value code at bit " + std::to_string(m_pos - 2));
    }
}

std::uint64_t BitReader::readBLL()
{
    unsigned count = readBits(3);
    std::uint64_t value = 0;
    for (unsigned i = 0; i < count; ++i)
        value |= std::uint64_t(readRC()) << (8 * i);
    return value;
}

double BitReader::readBD()
{
    switch (readBB()) {
    case 0: return readRD();
    case 1: return 1.0;
    case 2: return 0.0;
    default: throw DecodeError("invalid double value code at bit " + std::to_string(m_pos - 2));
    }
}

double BitReader::readDD(double defaultValue)
{
    unsigned code = readBB();
    if (code == 0)
        return defaultValue;
    if (code == 3)
        return readRD();
    std::uint8_t bytes[8];
    std::memcpy(bytes, &defaultValue, 8);
    if (code == 2) {
        bytes[4] = readRC();
        bytes[5] = readRC();
    }
    for (int i = 0; i < 4; ++i)
        bytes[i] = readRC();
    double value;
    std::memcpy(&value, bytes, 8);
    return value;
}

std::uint64_t BitReader::readMC()
{
    std::uint64_t value = 0;
    for (unsigned shift = 0; shift < 64; shift += 7) {
        std::uint8_t byte = readRC();
        value |= std::uint64_t(byte & 0x7F) << shift;
        if (!(byte & 0x80))
            return value;
    }
    throw DecodeError("modular number too long at " + where());
}

std::int64_t BitReader::readSignedMC()
{
    std::uint64_t value = 0;
    for (unsigned shift = 0; shift < 63; shift += 7) {
        std::uint8_t byte = readRC();
        if (!(byte & 0x80)) {
            bool negative = byte & 0x40;
            value |= std::uint64_t(byte & 0x3F) << shift;
            return negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value);
        }
        value |= std::uint64_t(byte & 0x7F) << shift;
    }
    throw DecodeError("modular number too long at " + where());
}

std::uint32_t BitReader::readMS()
{
    std::uint32_t value = 0;
    for (unsigned shift = 0; shift < 32; shift += 15) {
        std::uint16_t word = static_cast<std::uint16_t>(readRS());
        value |= std::uint32_t(word & 0x7FFF) << shift;
        if (!(word & 0x8000))
            return value;
    }
    throw DecodeError("modular size too long at " + where());
}

HandleRef BitReader::readHandle()
{
    HandleRef ref;
    ref.code = static_cast<std::uint8_t>(readBits(4));
    unsigned counter = readBits(4);
    if (counter > 8)
        throw DecodeError("handle of " + std::to_string(counter) + " bytes at " + where());
    for (unsigned i = 0; i < counter; ++i)
        ref.value = (ref.value << 8) | readRC();
    return ref;
}

std::string BitReader::readText()
{
    return m_wideText ? readText16() : readText8();
}

std::string BitReader::readText8()
{
    int length = static_cast<std::uint16_t>(readBS());
    need(std::size_t(length) * 8);
    std::string out;
    out.reserve(length);
    for (int i = 0; i < length; ++i) {
        char c = static_cast<char>(readRC());
        if (c != 0)
            out += c;
    }
    return out;
}

std::string BitReader::readText16()
{
    int length = static_cast<std::uint16_t>(readBS());
    need(std::size_t(length) * 16);
    std::string out;
    out.reserve(length);
    for (int i = 0; i < length; ++i) {
        std::uint32_t unit = static_cast<std::uint16_t>(readRS());
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < length) {
            std::uint32_t low = static_cast<std::uint16_t>(readRS());
            ++i;
            if (low >= 0xDC00 && low < 0xE000)
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            else
                unit = 0xFFFD;
        } else if (unit >= 0xD800 && unit < 0xE000) {
            unit = 0xFFFD;
        }
        if (unit == 0)
            continue;
        appendUtf8(out, unit);
    }
    return out;
}

Point3 BitReader::read2RD()
{
    Point3 p;
    p.x = readRD();
    p.y = readRD();
    return p;
}

Point3 BitReader::read2BD()
{
    Point3 p;
    p.x = readBD();
    p.y = readBD();
    return p;
}

Point3 BitReader::read3BD()
{
    Point3 p;
    p.x = readBD();
    p.y = readBD();
    p.z = readBD();
    return p;
}

Point3 BitReader::read3RD()
{
    Point3 p;
    p.x = readRD();
    p.y = readRD();
    p.z = readRD();
    return p;
}

Point3 BitReader::readExtrusion()
{
    if (m_release >= Release::R2000 && readBit())
        return {0, 0, 1};
    return read3BD();
}

double BitReader::readThickness()
{
    if (m_release >= Release::R2000 && readBit())
        return 0.0;
    return readBD();
}

Colour BitReader::readColour(BitReader* textSource)
{
    BitReader& text = textSource ? *textSource : *this;
    Colour colour;
    colour.index = readBS();
    if (m_release >= Release::R2004) {
        std::uint32_t rgb = static_cast<std::uint32_t>(readBL());
        std::uint8_t flags = readRC();
        // From 2004 on the high byte of the colour value says how to read it;
        // the stored index keeps only its sign (negative: layer off).
        const bool off = colour.index < 0;
        switch (rgb >> 24) {
        case 0xC0: colour.index = 256; break;
        case 0xC1: colour.index = 0; break;
        case 0xC2:
            colour.hasRgb = true;
            colour.rgb = rgb & 0xFFFFFF;
            if (colour.index == 0)
                colour.index = 7;
            break;
        case 0xC3: colour.index = static_cast<std::int16_t>(rgb & 0xFF); break;
        default: break;
        }
        if (off && colour.index > 0)
            colour.index = static_cast<std::int16_t>(-colour.index);
        if (flags & 1)
            colour.name = text.readText();
        if (flags & 2) {
            std::string book = text.readText();
            if (!book.empty())
                colour.name = book + "$" + colour.name;
        }
    }
    return colour;
}

Colour BitReader::readEntityColour(bool* hasBookHandle)
{
    if (hasBookHandle)
        *hasBookHandle = false;
    if (m_release < Release::R2004) {
        Colour colour;
        colour.index = readBS();
        return colour;
    }
    Colour colour;
    std::uint16_t raw = static_cast<std::uint16_t>(readBS());
    colour.index = static_cast<std::int16_t>(raw & 0x1FF);
    if (raw & 0x8000) {
        std::uint32_t rgb = static_cast<std::uint32_t>(readBL());
        if ((rgb >> 24) == 0xC2) {
            colour.hasRgb = true;
            colour.rgb = rgb & 0xFFFFFF;
        }
    }
    if ((raw & 0x4000) && hasBookHandle)
        *hasBookHandle = true;
    if (raw & 0x2000)
        readBL(); // transparency
    return colour;
}

std::uint16_t BitReader::readObjectType()
{
    if (m_release < Release::R2010)
        return static_cast<std::uint16_t>(readBS());
    switch (readBB()) {
    case 0: return readRC();
    case 1: return static_cast<std::uint16_t>(readRC() + 0x1F0);
    default: return static_cast<std::uint16_t>(readRS());
    }
}

void BitReader::readBytes(std::uint8_t* out, std::size_t count)
{
    need(count * 8);
    for (std::size_t i = 0; i < count; ++i)
        out[i] = readRC();
}

void BitReader::skipBits(std::size_t count)
{
    need(count);
    m_pos += count;
}

} // namespace cadhost::engine::dwg
