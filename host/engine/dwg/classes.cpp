#include "classes.h"

#include "bit_reader.h"
#include "framed_section.h"
#include "string_stream.h"

namespace cadhost::engine::dwg {

std::vector<DwgClass> readClasses(const Container& c)
{
    FramedSection frame = openFramedSection(c.classes, kClassesSentinel, c.release, c.maintenance, "classes");
    const std::uint8_t* start = c.classes.data() + frame.dataStart;
    BitReader r(start, frame.dataSize, c.release);
    BitReader strings = r;
    std::vector<DwgClass> out;
    std::size_t endBit = frame.dataSize * 8;
    int count = -1;
    if (c.release >= Release::R2007) {
        endBit = static_cast<std::uint32_t>(r.readRL());
        r.setEndBit(endBit);
        strings = stringStreamOf(r, endBit);
    }
    if (c.release >= Release::R2004) {
        int maxNumber = r.readBS();
        r.readRC();
        r.readRC();
        r.readBit();
        count = maxNumber - 499;
    }
    BitReader& text = c.release >= Release::R2007 ? strings : r;
    while (count < 0 ? r.remaining() > 8 : int(out.size()) < count) {
        DwgClass k;
        k.number = r.readBS();
        k.proxyFlags = r.readBS();
        k.appName = text.readText();
        k.cppName = text.readText();
        k.dxfName = text.readText();
        k.wasZombie = r.readBit();
        int itemClass = r.readBS();
        k.isEntity = itemClass == 0x1F2;
        if (c.release >= Release::R2004) {
            r.readBL(); // instance count
            r.readBL(); // release and maintenance of the class
            r.readBL();
            r.readBL();
            r.readBL();
        }
        out.push_back(std::move(k));
    }
    return out;
}

} // namespace cadhost::engine::dwg
