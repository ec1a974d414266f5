#pragma once
// Declarative descriptions of the fields of drawing objects, and the values a
// decoder reads with them.
//
// Each object kind is one table of FieldSpec rows in file order. A row names
// the field, its stored type, the releases that have it and, where the file
// stores it only sometimes, the condition on fields read before. One decoder
// (object_decoder.h) reads every table. Handle rows read from the object's
// handle stream, text rows from its string stream (2007 and later), all
// others from its data stream; rows of different streams may interleave.

#include "bit_reader.h"
#include "dwg_release.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cadhost::engine::dwg {

class Fields;
class FieldSource;

enum class FieldType : std::uint8_t {
    B, BB, B3, RC, RS, RL, BS, BL, BLL, BD, RD,
    DD,    // double with the value of field `ref` as default
    P2RD, P2BD, P2DD, // 2D points; P2DD defaults to point `ref`
    P3BD, P3RD, P3DD, // 3D points; P3DD defaults to point `ref`
    BE, BT, TV, CMC,
    H,     // a handle reference, resolved to an absolute handle
    HList, // `ref` handles
    Repeat, // `ref` times the rows of `group`, kept as a list of records
    Skip,  // `ref` bytes not kept
    Custom, // read by `custom`: layouts the rows cannot say
};

using Condition = bool (*)(const Fields&);
using CustomRead = void (*)(FieldSource&, Fields&);

struct FieldSpec {
    std::string_view name;
    FieldType type = FieldType::B;
    Release first = Release::R13;
    Release last = Release::R2018;
    Condition condition = nullptr;
    std::string_view ref;
    std::span<const FieldSpec> group;
    CustomRead custom = nullptr;

    constexpr FieldSpec since(Release r) const { FieldSpec s = *this; s.first = r; return s; }
    constexpr FieldSpec until(Release r) const { FieldSpec s = *this; s.last = r; return s; }
    constexpr FieldSpec only(Release from, Release to) const { return since(from).until(to); }
    constexpr FieldSpec when(Condition c) const { FieldSpec s = *this; s.condition = c; return s; }
    constexpr FieldSpec with(std::string_view r) const { FieldSpec s = *this; s.ref = r; return s; }
};

constexpr FieldSpec field(std::string_view name, FieldType type)
{
    FieldSpec s;
    s.name = name;
    s.type = type;
    return s;
}
constexpr FieldSpec defaulted(std::string_view name, FieldType type, std::string_view def)
{
    return field(name, type).with(def);
}
constexpr FieldSpec handles(std::string_view name, std::string_view count)
{
    return field(name, FieldType::HList).with(count);
}
constexpr FieldSpec repeat(std::string_view name, std::string_view count, std::span<const FieldSpec> group)
{
    FieldSpec s = field(name, FieldType::Repeat);
    s.ref = count;
    s.group = group;
    return s;
}
constexpr FieldSpec custom(std::string_view name, CustomRead read)
{
    FieldSpec s = field(name, FieldType::Custom);
    s.custom = read;
    return s;
}

// One object kind: its fields and whether the table covers every stored
// field (then the decoder checks that it ended exactly where the object's
// data ends, and treats a mismatch as a misreading).
struct ObjectSpec {
    std::string_view name;
    std::span<const FieldSpec> fields;
    bool complete = true;
};

struct FieldValue {
    enum class Kind : std::uint8_t { Int, Real, Point, Text, Handle, Handles, Colour, List };
    // Defined where Fields is complete: the two types contain each other.
    FieldValue();
    ~FieldValue();
    FieldValue(const FieldValue&);
    FieldValue(FieldValue&&) noexcept;
    FieldValue& operator=(const FieldValue&);
    FieldValue& operator=(FieldValue&&) noexcept;

    static FieldValue ofInt(std::int64_t value);
    static FieldValue ofReal(double value);
    static FieldValue ofPoint(Point3 value);
    static FieldValue ofText(std::string value);
    static FieldValue ofHandle(std::uint64_t value);

    Kind kind = Kind::Int;
    std::int64_t i = 0;
    double r = 0.0;
    Point3 p;
    std::string s;
    Colour c;
    std::vector<std::uint64_t> hs;
    std::vector<Fields> list;
};

// The values read for one object (or one repeated group), by field name.
class Fields {
public:
    void add(std::string_view name, FieldValue value) { m_items.emplace_back(name, std::move(value)); }
    const FieldValue* find(std::string_view name) const;
    bool has(std::string_view name) const { return find(name) != nullptr; }

    std::int64_t integer(std::string_view name, std::int64_t fallback = 0) const;
    double real(std::string_view name, double fallback = 0.0) const;
    Point3 point(std::string_view name) const;
    std::string text(std::string_view name) const;
    std::uint64_t handle(std::string_view name) const;
    std::vector<std::uint64_t> handleList(std::string_view name) const;
    Colour colour(std::string_view name) const;
    const std::vector<Fields>& list(std::string_view name) const;

    const std::vector<std::pair<std::string_view, FieldValue>>& items() const { return m_items; }

private:
    std::vector<std::pair<std::string_view, FieldValue>> m_items;
};

// The streams of one object, for custom readers.
class FieldSource {
public:
    FieldSource(BitReader& data, BitReader& strings, BitReader& handles, std::uint64_t objectHandle)
        : data(data), strings(strings), handles(handles), objectHandle(objectHandle)
    {
    }
    Release release() const { return data.release(); }
    std::uint64_t readHandle();
    std::string readText() { return strings.readText(); }

    BitReader& data;
    BitReader& strings;
    BitReader& handles;
    std::uint64_t objectHandle;
};

// Resolves a handle reference read in the object with handle `self`.
std::uint64_t resolveHandle(const HandleRef& ref, std::uint64_t self);

// Reads the rows of a table into fields, skipping rows of other releases. A
// repeated group's count may name a field of the record it sits in or of
// any record enclosing that one.
void readFields(std::span<const FieldSpec> specs, FieldSource& source, Fields& out);

} // namespace cadhost::engine::dwg
