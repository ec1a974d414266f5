#include "header_variables.h"

#include "framed_section.h"
#include "string_stream.h"

namespace cadhost::engine::dwg {

namespace {

using T = FieldType;
using R = Release;

// In file order. Texts sit in the string stream and handles in the handle
// stream from 2007 on; the rows say so through their types.
constexpr FieldSpec kLeadingVariables[] = {
    field("requiredVersions", T::BLL).since(R::R2013),
    field("unknown1", T::BD), field("unknown2", T::BD), field("unknown3", T::BD), field("unknown4", T::BD),
    field("unknownText1", T::TV), field("unknownText2", T::TV), field("unknownText3", T::TV),
    field("unknownText4", T::TV), field("unknownLong1", T::BL), field("unknownLong2", T::BL),
    field("unknownShort", T::BS).until(R::R14),
    field("currentViewportHeader", T::H).until(R::R2000),
    field("DIMASO", T::B), field("DIMSHO", T::B), field("DIMSAV", T::B).until(R::R14),
    field("PLINEGEN", T::B), field("ORTHOMODE", T::B), field("REGENMODE", T::B), field("FILLMODE", T::B),
    field("QTEXTMODE", T::B), field("PSLTSCALE", T::B), field("LIMCHECK", T::B),
    field("BLIPMODE", T::B).until(R::R14), field("undocumented", T::B).since(R::R2004),
    field("USRTIMER", T::B), field("SKPOLY", T::B), field("ANGDIR", T::B), field("SPLFRAME", T::B),
    field("ATTREQ", T::B).until(R::R14), field("ATTDIA", T::B).until(R::R14),
    field("MIRRTEXT", T::B), field("WORLDVIEW", T::B), field("WIREFRAME", T::B).until(R::R14),
    field("TILEMODE", T::B), field("PLIMCHECK", T::B), field("VISRETAIN", T::B),
    field("DELOBJ", T::B).until(R::R14), field("DISPSILH", T::B), field("PELLIPSE", T::B),
    field("PROXYGRAPHICS", T::BS), field("DRAGMODE", T::BS).until(R::R14), field("TREEDEPTH", T::BS),
    field("LUNITS", T::BS), field("LUPREC", T::BS), field("AUNITS", T::BS), field("AUPREC", T::BS),
    field("OSMODE", T::BS).until(R::R14), field("ATTMODE", T::BS), field("COORDS", T::BS).until(R::R14),
    field("PDMODE", T::BS), field("PICKSTYLE", T::BS).until(R::R14),
    field("unknownLong3", T::BL).since(R::R2004), field("unknownLong4", T::BL).since(R::R2004),
    field("unknownLong5", T::BL).since(R::R2004),
    field("USERI1", T::BS), field("USERI2", T::BS), field("USERI3", T::BS), field("USERI4", T::BS),
    field("USERI5", T::BS), field("SPLINESEGS", T::BS), field("SURFU", T::BS), field("SURFV", T::BS),
    field("SURFTYPE", T::BS), field("SURFTAB1", T::BS), field("SURFTAB2", T::BS), field("SPLINETYPE", T::BS),
    field("SHADEDGE", T::BS), field("SHADEDIF", T::BS), field("UNITMODE", T::BS), field("MAXACTVP", T::BS),
    field("ISOLINES", T::BS), field("CMLJUST", T::BS), field("TEXTQLTY", T::BS),
    field("LTSCALE", T::BD), field("TEXTSIZE", T::BD), field("TRACEWID", T::BD), field("SKETCHINC", T::BD),
    field("FILLETRAD", T::BD), field("THICKNESS", T::BD), field("ANGBASE", T::BD), field("PDSIZE", T::BD),
    field("PLINEWID", T::BD), field("USERR1", T::BD), field("USERR2", T::BD), field("USERR3", T::BD),
    field("USERR4", T::BD), field("USERR5", T::BD), field("CHAMFERA", T::BD), field("CHAMFERB", T::BD),
    field("CHAMFERC", T::BD), field("CHAMFERD", T::BD), field("FACETRES", T::BD), field("CMLSCALE", T::BD),
    field("CELTSCALE", T::BD),
};

} // namespace

Fields readHeaderVariables(const Container& c)
{
    FramedSection frame = openFramedSection(c.header, kHeaderSentinel, c.release, c.maintenance, "header");
    BitReader data(c.header.data() + frame.dataStart, frame.dataSize, c.release);
    BitReader strings = data;
    BitReader handles(c.header.data() + frame.dataStart, 0, c.release);
    if (c.release >= Release::R2007) {
        // The data's size in bits comes first; the strings end there.
        std::size_t endBit = static_cast<std::uint32_t>(data.readRL());
        strings = stringStreamOf(data, endBit);
    }
    FieldSource source(data, c.release >= Release::R2007 ? strings : data,
                       c.release >= Release::R2007 ? handles : data, 0);
    Fields out;
    readFields(kLeadingVariables, source, out);
    return out;
}

} // namespace cadhost::engine::dwg
