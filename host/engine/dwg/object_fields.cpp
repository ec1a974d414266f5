#include "object_fields.h"

#include <algorithm>

namespace cadhost::engine::dwg {

namespace {

const std::vector<Fields> kNoList;

// The records being read, innermost first. A count may name a field of an
// enclosing record: a multiline's element count serves each of its vertices.
struct Enclosing {
    const Fields& fields;
    const Enclosing* outer;
};

std::size_t countOf(const Fields& out, const Enclosing* outer, std::string_view ref, std::size_t bitsLeft,
                    std::size_t bitsEach, std::string_view name, const BitReader& at)
{
    const Fields* holder = &out;
    for (; !holder->has(ref) && outer; outer = outer->outer)
        holder = &outer->fields;
    const std::int64_t n = holder->integer(ref, -1);
    if (n < 0)
        throw DecodeError("the count of " + std::string(name) + " is negative or missing");
    // Every element takes some bits: a count beyond what is left cannot be true.
    if (std::uint64_t(n) * bitsEach > bitsLeft)
        throw DecodeError("the count of " + std::string(name) + " (" + std::to_string(n) +
                          ") exceeds the data left at " + at.where());
    return std::size_t(n);
}

// The fewest data bits one record of a group can take in a release: what its
// rows that are always there take at the least.
std::size_t minimumBits(std::span<const FieldSpec> group, Release release)
{
    std::size_t bits = 0;
    for (const FieldSpec& spec : group) {
        if (release < spec.first || release > spec.last || spec.condition)
            continue;
        switch (spec.type) {
        case FieldType::B: case FieldType::B3: case FieldType::BE: case FieldType::BT: bits += 1; break;
        case FieldType::BB: case FieldType::BS: case FieldType::BL: case FieldType::BD: case FieldType::DD:
        case FieldType::CMC: bits += 2; break;
        case FieldType::BLL: bits += 3; break;
        case FieldType::P2BD: case FieldType::P2DD: bits += 4; break;
        case FieldType::P3BD: case FieldType::P3DD: bits += 6; break;
        case FieldType::RC: bits += 8; break;
        case FieldType::RS: bits += 16; break;
        case FieldType::RL: bits += 32; break;
        case FieldType::RD: bits += 64; break;
        case FieldType::P2RD: bits += 128; break;
        case FieldType::P3RD: bits += 192; break;
        // Texts and handles may sit in streams of their own; the rest may be empty.
        case FieldType::TV: case FieldType::H: case FieldType::HList: case FieldType::Repeat:
        case FieldType::Skip: case FieldType::Custom: break;
        }
    }
    return std::max<std::size_t>(bits, 1);
}

void readRows(std::span<const FieldSpec> specs, FieldSource& src, Fields& out, const Enclosing* outer);

} // namespace

FieldValue::FieldValue() = default;
FieldValue::~FieldValue() = default;
FieldValue::FieldValue(const FieldValue&) = default;
FieldValue::FieldValue(FieldValue&&) noexcept = default;
FieldValue& FieldValue::operator=(const FieldValue&) = default;
FieldValue& FieldValue::operator=(FieldValue&&) noexcept = default;

FieldValue FieldValue::ofInt(std::int64_t value)
{
    FieldValue f;
    f.kind = Kind::Int;
    f.i = value;
    return f;
}

FieldValue FieldValue::ofReal(double value)
{
    FieldValue f;
    f.kind = Kind::Real;
    f.r = value;
    return f;
}

FieldValue FieldValue::ofPoint(Point3 value)
{
    FieldValue f;
    f.kind = Kind::Point;
    f.p = value;
    return f;
}

FieldValue FieldValue::ofText(std::string value)
{
    FieldValue f;
    f.kind = Kind::Text;
    f.s = std::move(value);
    return f;
}

FieldValue FieldValue::ofHandle(std::uint64_t value)
{
    FieldValue f;
    f.kind = Kind::Handle;
    f.i = static_cast<std::int64_t>(value);
    return f;
}

const FieldValue* Fields::find(std::string_view name) const
{
    for (const auto& [key, value] : m_items)
        if (key == name)
            return &value;
    return nullptr;
}

std::int64_t Fields::integer(std::string_view name, std::int64_t fallback) const
{
    const FieldValue* v = find(name);
    if (!v)
        return fallback;
    if (v->kind == FieldValue::Kind::Real)
        return static_cast<std::int64_t>(v->r);
    return v->i;
}

double Fields::real(std::string_view name, double fallback) const
{
    const FieldValue* v = find(name);
    if (!v)
        return fallback;
    if (v->kind == FieldValue::Kind::Int)
        return static_cast<double>(v->i);
    return v->r;
}

Point3 Fields::point(std::string_view name) const
{
    const FieldValue* v = find(name);
    return v ? v->p : Point3{};
}

std::string Fields::text(std::string_view name) const
{
    const FieldValue* v = find(name);
    return v ? v->s : std::string();
}

std::uint64_t Fields::handle(std::string_view name) const
{
    const FieldValue* v = find(name);
    return v && v->kind == FieldValue::Kind::Handle ? static_cast<std::uint64_t>(v->i) : 0;
}

std::vector<std::uint64_t> Fields::handleList(std::string_view name) const
{
    const FieldValue* v = find(name);
    return v ? v->hs : std::vector<std::uint64_t>();
}

Colour Fields::colour(std::string_view name) const
{
    const FieldValue* v = find(name);
    return v ? v->c : Colour{};
}

const std::vector<Fields>& Fields::list(std::string_view name) const
{
    const FieldValue* v = find(name);
    return v ? v->list : kNoList;
}

std::uint64_t resolveHandle(const HandleRef& ref, std::uint64_t self)
{
    switch (ref.code) {
    case 0x6: return self + 1;
    case 0x8: return self - 1;
    case 0xA: return self + ref.value;
    case 0xC: return self - ref.value;
    default: return ref.value;
    }
}

std::uint64_t FieldSource::readHandle()
{
    return resolveHandle(handles.readHandle(), objectHandle);
}

void readFields(std::span<const FieldSpec> specs, FieldSource& src, Fields& out)
{
    readRows(specs, src, out, nullptr);
}

namespace {

void readRows(std::span<const FieldSpec> specs, FieldSource& src, Fields& out, const Enclosing* outer)
{
    const Release release = src.release();
    BitReader& d = src.data;
    for (const FieldSpec& spec : specs) {
        if (release < spec.first || release > spec.last)
            continue;
        if (spec.condition && !spec.condition(out))
            continue;
        switch (spec.type) {
        case FieldType::B: out.add(spec.name, FieldValue::ofInt(d.readBit())); break;
        case FieldType::BB: out.add(spec.name, FieldValue::ofInt(d.readBB())); break;
        case FieldType::B3: out.add(spec.name, FieldValue::ofInt(d.read3B())); break;
        case FieldType::RC: out.add(spec.name, FieldValue::ofInt(d.readRC())); break;
        case FieldType::RS: out.add(spec.name, FieldValue::ofInt(d.readRS())); break;
        case FieldType::RL: out.add(spec.name, FieldValue::ofInt(d.readRL())); break;
        case FieldType::BS: out.add(spec.name, FieldValue::ofInt(d.readBS())); break;
        case FieldType::BL: out.add(spec.name, FieldValue::ofInt(d.readBL())); break;
        case FieldType::BLL: out.add(spec.name, FieldValue::ofInt(static_cast<std::int64_t>(d.readBLL()))); break;
        case FieldType::BD: out.add(spec.name, FieldValue::ofReal(d.readBD())); break;
        case FieldType::RD: out.add(spec.name, FieldValue::ofReal(d.readRD())); break;
        case FieldType::DD: out.add(spec.name, FieldValue::ofReal(d.readDD(out.real(spec.ref)))); break;
        case FieldType::P2RD: out.add(spec.name, FieldValue::ofPoint(d.read2RD())); break;
        case FieldType::P2BD: out.add(spec.name, FieldValue::ofPoint(d.read2BD())); break;
        case FieldType::P2DD: {
            Point3 def = out.point(spec.ref);
            Point3 p;
            p.x = d.readDD(def.x);
            p.y = d.readDD(def.y);
            out.add(spec.name, FieldValue::ofPoint(p));
            break;
        }
        case FieldType::P3BD: out.add(spec.name, FieldValue::ofPoint(d.read3BD())); break;
        case FieldType::P3RD: out.add(spec.name, FieldValue::ofPoint(d.read3RD())); break;
        case FieldType::P3DD: {
            Point3 def = out.point(spec.ref);
            Point3 p;
            p.x = d.readDD(def.x);
            p.y = d.readDD(def.y);
            p.z = d.readDD(def.z);
            out.add(spec.name, FieldValue::ofPoint(p));
            break;
        }
        case FieldType::BE: out.add(spec.name, FieldValue::ofPoint(d.readExtrusion())); break;
        case FieldType::BT: out.add(spec.name, FieldValue::ofReal(d.readThickness())); break;
        case FieldType::TV: {
            FieldValue v;
            v.kind = FieldValue::Kind::Text;
            v.s = src.readText();
            out.add(spec.name, std::move(v));
            break;
        }
        case FieldType::CMC: {
            FieldValue v;
            v.kind = FieldValue::Kind::Colour;
            v.c = d.readColour(&src.strings);
            out.add(spec.name, std::move(v));
            break;
        }
        case FieldType::H: {
            FieldValue v;
            v.kind = FieldValue::Kind::Handle;
            v.i = static_cast<std::int64_t>(src.readHandle());
            out.add(spec.name, std::move(v));
            break;
        }
        case FieldType::HList: {
            std::size_t n = countOf(out, outer, spec.ref, src.handles.remaining(), 8, spec.name, src.handles);
            FieldValue v;
            v.kind = FieldValue::Kind::Handles;
            v.hs.reserve(n);
            for (std::size_t i = 0; i < n; ++i)
                v.hs.push_back(src.readHandle());
            out.add(spec.name, std::move(v));
            break;
        }
        case FieldType::Repeat: {
            std::size_t n = countOf(out, outer, spec.ref, d.remaining() + src.handles.remaining(),
                                    minimumBits(spec.group, release), spec.name, d);
            const Enclosing here{out, outer};
            FieldValue v;
            v.kind = FieldValue::Kind::List;
            v.list.reserve(n);
            for (std::size_t i = 0; i < n; ++i) {
                Fields item;
                readRows(spec.group, src, item, &here);
                v.list.push_back(std::move(item));
            }
            out.add(spec.name, std::move(v));
            break;
        }
        case FieldType::Skip: {
            std::size_t n = countOf(out, outer, spec.ref, d.remaining(), 8, spec.name, d);
            d.skipBits(n * 8);
            break;
        }
        case FieldType::Custom: spec.custom(src, out); break;
        }
    }
}

} // namespace

} // namespace cadhost::engine::dwg
