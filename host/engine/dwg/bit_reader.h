#pragma once
// Reading the bit-packed values of a drawing file's object and header data.

#include "dwg_release.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace cadhost::engine::dwg {

// Any fault in the bytes of a drawing file. The text says what and where.
class DecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Point3 {
    double x = 0, y = 0, z = 0;
};

// A reference to another object: code says how it relates (owner, pointer)
// or, for relative forms, how it derives from the referring object.
struct HandleRef {
    std::uint8_t code = 0;
    std::uint64_t value = 0;
};

// A colour as stored with tables and objects: index (0 = by block, 256 = by
// layer), optionally a true colour and a colour book name.
struct Colour {
    std::int16_t index = 256;
    std::uint32_t rgb = 0;
    bool hasRgb = false;
    std::string name;
};

class BitReader {
public:
    // Reads bits [0, endBit) of data; endBit may not exceed the data size.
    BitReader(const std::uint8_t* data, std::size_t sizeBytes, Release release);

    Release release() const { return m_release; }
    std::size_t position() const { return m_pos; }
    std::size_t endBit() const { return m_end; }
    std::size_t remaining() const { return m_end - m_pos; }
    void seek(std::size_t bit);
    void setEndBit(std::size_t bit);
    const std::uint8_t* data() const { return m_data; }

    // Values that strings take in this stream: 8-bit (before 2007) or UTF-16.
    void setWideText(bool wide) { m_wideText = wide; }

    bool readBit();
    unsigned readBits(unsigned count); // up to 32
    std::uint8_t readBB() { return static_cast<std::uint8_t>(readBits(2)); }
    std::uint8_t read3B();
    std::uint8_t readRC();
    std::int16_t readRS();
    std::int32_t readRL();
    std::uint64_t readRLL();
    double readRD();
    std::int16_t readBS();
    std::int32_t readBL();
    std::uint64_t readBLL();
    double readBD();
    double readDD(double defaultValue);
    std::uint64_t readMC();
    std::int64_t readSignedMC();
    std::uint32_t readMS();
    HandleRef readHandle();
    // Texts: before 2007 the bytes as stored, in the drawing's code page;
    // from 2007 on UTF-8 made from the stored UTF-16.
    std::string readText();
    std::string readText8();
    std::string readText16();
    Point3 read2RD();
    Point3 read2BD();
    Point3 read3BD();
    Point3 read3RD();
    Point3 readExtrusion();
    double readThickness();
    // Colour names come from textSource (the string stream of newer
    // releases), or from this reader when it is null.
    Colour readColour(BitReader* textSource = nullptr);
    Colour readEntityColour(bool* hasBookHandle);
    std::uint16_t readObjectType();
    void readBytes(std::uint8_t* out, std::size_t count);
    void skipBits(std::size_t count);

    // Where this reader stands, for error messages.
    std::string where() const;

private:
    void need(std::size_t bits) const;

    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
    std::size_t m_end;
    Release m_release;
    bool m_wideText;
};

} // namespace cadhost::engine::dwg
