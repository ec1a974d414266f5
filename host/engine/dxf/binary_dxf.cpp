#include "dxf/binary_dxf.h"

#include "dxf/group_types.h"
#include "model/group_text.h"

#include <cstdint>
#include <cstring>

namespace cadhost::engine::dxf {

namespace {

constexpr std::string_view kSentinel{"AutoCAD Binary DXF\r\n\x1a\0", 22};

class ByteReader {
public:
    explicit ByteReader(std::string_view bytes, std::size_t pos) : bytes_(bytes), pos_(pos) {}
    bool atEnd() const { return pos_ >= bytes_.size(); }
    std::size_t pos() const { return pos_; }
    bool take(void* out, std::size_t n)
    {
        if (bytes_.size() - pos_ < n)
            return false;
        std::memcpy(out, bytes_.data() + pos_, n);
        pos_ += n;
        return true;
    }
    bool takeText(std::string_view& out)
    {
        const void* nul = std::memchr(bytes_.data() + pos_, '\0', bytes_.size() - pos_);
        if (!nul)
            return false;
        const std::size_t len = static_cast<const char*>(nul) - (bytes_.data() + pos_);
        out = bytes_.substr(pos_, len);
        pos_ += len + 1;
        return true;
    }
    // Values are little-endian in the file.
    template <typename T> bool takeLe(T& out)
    {
        unsigned char b[sizeof(T)];
        if (!take(b, sizeof b))
            return false;
        std::uint64_t v = 0;
        for (std::size_t i = sizeof b; i-- > 0;)
            v = v << 8 | b[i];
        std::memcpy(&out, &v, sizeof out);
        return true;
    }

private:
    std::string_view bytes_;
    std::size_t pos_;
};

} // namespace

bool isBinaryDxf(std::string_view bytes)
{
    return bytes.substr(0, kSentinel.size()) == kSentinel;
}

BinaryConversion binaryDxfToText(std::string_view bytes)
{
    BinaryConversion out;
    if (!isBinaryDxf(bytes)) {
        out.error = QStringLiteral("offset 0: not a binary DXF file");
        return out;
    }
    // Releases before R13 store group codes in one byte (255 escapes to a
    // 16-bit code); later ones always in two. The first group is 0 SECTION.
    const bool wideCodes = bytes.size() > 24 && bytes[22] == 0 && bytes[23] == 0;
    ByteReader in(bytes, kSentinel.size());
    out.text.reserve(bytes.size() * 2);
    const char* const eol = "\r\n";
    auto fail = [&](std::size_t at, const QString& what) {
        out.text.clear();
        out.error = QStringLiteral("offset %1: %2").arg(at).arg(what);
        return out;
    };
    while (!in.atEnd()) {
        const std::size_t at = in.pos();
        int code = 0;
        if (wideCodes) {
            std::int16_t c = 0;
            if (!in.takeLe(c))
                return fail(at, QStringLiteral("the file ends inside a group code"));
            code = c;
        } else {
            std::uint8_t c = 0;
            if (!in.take(&c, 1))
                return fail(at, QStringLiteral("the file ends inside a group code"));
            code = c;
            if (c == 255) {
                std::int16_t wide = 0;
                if (!in.takeLe(wide))
                    return fail(at, QStringLiteral("the file ends inside a group code"));
                code = wide;
            }
        }
        if (code < -5 || code > 1071)
            return fail(at, QStringLiteral("expected a group code, found %1").arg(code));
        const std::size_t valueAt = in.pos();
        const auto truncated = [&] { return fail(valueAt, QStringLiteral("the file ends inside the value of group %1").arg(code)); };
        switch (valueTypeOf(code)) {
        case ValueType::Text:
        case ValueType::Handle: {
            std::string_view v;
            if (!in.takeText(v))
                return truncated();
            appendGroup(out.text, code, v, eol);
            break;
        }
        case ValueType::Real: {
            double v = 0;
            if (!in.takeLe(v))
                return truncated();
            appendGroup(out.text, code, v, eol);
            break;
        }
        case ValueType::Int16: {
            std::int16_t v = 0;
            if (!in.takeLe(v))
                return truncated();
            appendGroupInt(out.text, code, v, eol);
            break;
        }
        case ValueType::Int32: {
            std::int32_t v = 0;
            if (!in.takeLe(v))
                return truncated();
            appendGroupInt(out.text, code, v, eol);
            break;
        }
        case ValueType::Int64: {
            std::int64_t v = 0;
            if (!in.takeLe(v))
                return truncated();
            appendGroupInt(out.text, code, v, eol);
            break;
        }
        case ValueType::Bool: {
            std::uint8_t v = 0;
            if (!in.take(&v, 1))
                return truncated();
            appendGroupInt(out.text, code, v, eol);
            break;
        }
        case ValueType::Binary: {
            std::uint8_t len = 0;
            if (!in.take(&len, 1))
                return truncated();
            std::string hex;
            static const char digits[] = "0123456789ABCDEF";
            for (int i = 0; i < len; ++i) {
                std::uint8_t b = 0;
                if (!in.take(&b, 1))
                    return truncated();
                hex += digits[b >> 4];
                hex += digits[b & 15];
            }
            appendGroup(out.text, code, std::string_view(hex), eol);
            break;
        }
        }
        if (code == 0 && out.text.size() >= 5 && out.text.compare(out.text.size() - 5, 5, "EOF\r\n") == 0)
            break;
    }
    return out;
}

} // namespace cadhost::engine::dxf
