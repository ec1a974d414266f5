#include "object_decoder.h"

#include "byte_order.h"
#include "checksums.h"
#include "object_specs.h"
#include "string_stream.h"

namespace cadhost::engine::dwg {

namespace {

void skipExtendedData(BitReader& r)
{
    for (;;) {
        std::size_t size = static_cast<std::uint16_t>(r.readBS());
        if (size == 0)
            return;
        r.readHandle();
        r.skipBits(size * 8);
    }
}

} // namespace

std::int16_t lineweightFromCode(unsigned code)
{
    static constexpr std::int16_t kWeights[] = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                                                53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
    if (code < std::size(kWeights))
        return kWeights[code];
    switch (code) {
    case 29: return -1;
    case 30: return -2;
    default: return -3;
    }
}

ObjectDecoder::ObjectDecoder(const Container& container, const std::vector<DwgClass>& classes)
    : m_container(container), m_classes(classes)
{
}

DwgObject ObjectDecoder::decode(std::uint64_t handle, std::uint64_t offset) const
{
    const std::vector<std::uint8_t>& bytes = m_container.objects;
    const Release release = m_container.release;
    const std::string where = "object " + hexDigits(handle) + " at offset " + std::to_string(offset);

    // The frame: size, data, checksum.
    BitReader frame(bytes.data(), bytes.size(), release);
    frame.seek(offset * 8);
    std::uint32_t size = 0;
    std::uint64_t handleBits = 0;
    try {
        size = frame.readMS();
        // From 2010 on the size of the handle data follows, outside the size.
        if (release >= Release::R2010)
            handleBits = frame.readMC();
    } catch (const DecodeError&) {
        throw DecodeError(where + ": its size is cut off by the end of the data");
    }
    std::size_t dataStart = frame.position() / 8;
    if (size > bytes.size() - dataStart || bytes.size() - dataStart - size < 2)
        throw DecodeError(where + ": its size of " + std::to_string(size) + " bytes runs past the end of the data");
    std::uint16_t stored = static_cast<std::uint16_t>(bytes[dataStart + size] | (bytes[dataStart + size + 1] << 8));
    std::uint16_t computed = crc16(0xC0C1, bytes.data() + offset, dataStart - offset + size);
    if (stored != computed)
        throw DecodeError(where + ": wrong checksum");

    DwgObject obj;
    obj.handle = handle;
    const std::uint8_t* data = bytes.data() + dataStart;
    BitReader d(data, size, release);
    std::size_t handleStart = 0;
    try {
        if (release >= Release::R2010) {
            if (handleBits > std::uint64_t(size) * 8)
                throw DecodeError("its handle data of " + std::to_string(handleBits) + " bits exceeds its size");
            handleStart = size * 8 - handleBits;
        }
        obj.type = d.readObjectType();
        if (release >= Release::R2000 && release < Release::R2010)
            handleStart = static_cast<std::uint32_t>(d.readRL());
    } catch (const DecodeError& e) {
        throw DecodeError(where + ": " + e.what());
    }

    if (const FixedType* fixed = fixedType(obj.type)) {
        obj.typeName = std::string(fixed->name);
        obj.isEntity = fixed->entity;
    } else if (obj.type >= 500 && obj.type - 500u < m_classes.size()) {
        const DwgClass& k = m_classes[obj.type - 500];
        obj.typeName = k.dxfName;
        obj.isEntity = k.isEntity;
    } else {
        obj.typeName = "TYPE" + std::to_string(obj.type);
    }

    auto keepRaw = [&](DwgObject::Status status, std::string problem) {
        obj.status = status;
        obj.problem = std::move(problem);
        obj.fields = Fields();
        obj.raw.assign(data, data + size);
    };

    try {
        HandleRef own = d.readHandle();
        if (own.value != handle)
            throw DecodeError("it calls itself " + hexDigits(own.value));
        skipExtendedData(d);

        bool hasBookHandle = false;
        std::uint32_t numReactors = 0;
        bool xdicMissing = false;
        bool noLinks = true;
        bool byLayerLinetype = true;
        bool hasFullStyle = false, hasFaceStyle = false, hasEdgeStyle = false;
        std::uint8_t plotStyleFlags = 0, materialFlags = 0;
        if (obj.isEntity) {
            if (d.readBit()) {
                std::uint64_t graphicSize = release >= Release::R2010 ? d.readBLL()
                                                                      : static_cast<std::uint32_t>(d.readRL());
                if (graphicSize > d.remaining() / 8)
                    throw DecodeError("its graphic data of " + std::to_string(graphicSize) + " bytes exceeds its size");
                d.skipBits(graphicSize * 8);
            }
            if (release <= Release::R14)
                handleStart = static_cast<std::uint32_t>(d.readRL());
            obj.entityMode = d.readBB();
            numReactors = static_cast<std::uint32_t>(d.readBL());
            if (release >= Release::R2004)
                xdicMissing = d.readBit();
            if (release >= Release::R2013)
                d.readBit(); // binary data of a data store
            if (release <= Release::R14)
                byLayerLinetype = d.readBit();
            if (release <= Release::R2000)
                noLinks = d.readBit();
            obj.colour = d.readEntityColour(&hasBookHandle);
            obj.linetypeScale = d.readBD();
            if (release >= Release::R2000) {
                obj.linetypeFlags = d.readBB();
                plotStyleFlags = d.readBB();
            } else {
                obj.linetypeFlags = byLayerLinetype ? 0 : 3;
            }
            if (release >= Release::R2007) {
                materialFlags = d.readBB();
                d.readRC(); // shadow flags
            }
            if (release >= Release::R2010) {
                hasFullStyle = d.readBit();
                hasFaceStyle = d.readBit();
                hasEdgeStyle = d.readBit();
            }
            obj.invisible = d.readBS() & 1;
            if (release >= Release::R2000)
                obj.lineweight = lineweightFromCode(d.readRC());
        } else {
            if (release <= Release::R14)
                handleStart = static_cast<std::uint32_t>(d.readRL());
            numReactors = static_cast<std::uint32_t>(d.readBL());
            if (release >= Release::R2004)
                xdicMissing = d.readBit();
            if (release >= Release::R2013)
                d.readBit();
        }

        if (handleStart > std::size_t(size) * 8 || handleStart < d.position())
            throw DecodeError("its handle data would start at bit " + std::to_string(handleStart) +
                              ", outside its data");
        BitReader h(data, size, release);
        h.seek(handleStart);
        BitReader strings = d;
        std::size_t dataEnd = handleStart;
        if (release >= Release::R2007)
            strings = stringStreamOf(d, handleStart, &dataEnd);
        d.setEndBit(dataEnd);

        FieldSource source(d, release >= Release::R2007 ? strings : d, h, handle);
        if (!obj.isEntity || obj.entityMode == 0)
            obj.owner = source.readHandle();
        if (numReactors > h.remaining() / 8)
            throw DecodeError("it claims " + std::to_string(numReactors) + " reactors");
        for (std::uint32_t i = 0; i < numReactors; ++i)
            obj.reactors.push_back(source.readHandle());
        if (!xdicMissing)
            obj.xdictionary = source.readHandle();
        if (obj.isEntity) {
            if (release <= Release::R14) {
                obj.layer = source.readHandle();
                if (!byLayerLinetype)
                    obj.linetype = source.readHandle();
            }
            if (release <= Release::R2000 && !noLinks) {
                source.readHandle(); // previous entity
                source.readHandle(); // next entity
            }
            if (hasBookHandle)
                source.readHandle();
            if (release >= Release::R2000) {
                obj.layer = source.readHandle();
                if (obj.linetypeFlags == 3)
                    obj.linetype = source.readHandle();
            }
            if (release >= Release::R2007 && materialFlags == 3)
                source.readHandle();
            if (release >= Release::R2000 && plotStyleFlags == 3)
                obj.plotStyle = source.readHandle();
            if (hasFullStyle)
                source.readHandle();
            if (hasFaceStyle)
                source.readHandle();
            if (hasEdgeStyle)
                source.readHandle();
        }

        const ObjectSpec* spec = findObjectSpec(obj.typeName);
        if (!spec) {
            keepRaw(DwgObject::Status::Unknown, {});
            return obj;
        }
        readFields(spec->fields, source, obj.fields);
        if (spec->complete && d.position() != dataEnd) {
            keepRaw(DwgObject::Status::Misread, "its fields end at bit " + std::to_string(d.position()) +
                                                     " but its data ends at bit " + std::to_string(dataEnd));
            return obj;
        }
        obj.status = DwgObject::Status::Decoded;
    } catch (const DecodeError& e) {
        keepRaw(DwgObject::Status::Misread, e.what());
    }
    return obj;
}

} // namespace cadhost::engine::dwg
