#include "header_variables.h"

#include "dimension_variables.h"
#include "framed_section.h"
#include "string_stream.h"

#include <string>

namespace cadhost::engine::dwg {

namespace {

using T = FieldType;
using R = Release;

// The tables below are in file order. Texts sit in the string stream and
// handles in the handle stream from 2007 on; the rows say so through their
// types.

constexpr FieldSpec kModes[] = {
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
    field("OSMODE", T::BL).until(R::R14), field("ATTMODE", T::BS), field("COORDS", T::BS).until(R::R14),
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

// The next free handle is stored like a handle reference, but in the data
// stream even where handles have a stream of their own.
void readHandleSeed(FieldSource& src, Fields& out)
{
    out.add("HANDSEED", FieldValue::ofHandle(src.data.readHandle().value));
}

bool plotStyleByHandle(const Fields& f) { return f.integer("CEPSNTYPE") == 3; }

// Times as a day number and milliseconds; the current object settings.
constexpr FieldSpec kCurrentSettings[] = {
    field("MENUNAME", T::TV),
    field("TDCREATE_DAY", T::BL), field("TDCREATE_MS", T::BL),
    field("TDUPDATE_DAY", T::BL), field("TDUPDATE_MS", T::BL),
    field("unknownLong6", T::BL).since(R::R2004), field("unknownLong7", T::BL).since(R::R2004),
    field("unknownLong8", T::BL).since(R::R2004),
    field("TDINDWG_DAYS", T::BL), field("TDINDWG_MS", T::BL),
    field("TDUSRTIMER_DAYS", T::BL), field("TDUSRTIMER_MS", T::BL),
    field("CECOLOR", T::CMC),
    custom("HANDSEED", readHandleSeed),
    field("CLAYER", T::H), field("TEXTSTYLE", T::H), field("CELTYPE", T::H),
    field("CMATERIAL", T::H).since(R::R2007),
    field("DIMSTYLE", T::H), field("CMLSTYLE", T::H),
    field("PSVPSCALE", T::BD).since(R::R2000),
};

// The settings of one space, paper (names with a leading P) or model.
#define TESSARO_SPACE_SETTINGS(P)                                                                              \
    field(P "INSBASE", T::P3BD), field(P "EXTMIN", T::P3BD), field(P "EXTMAX", T::P3BD),                       \
        field(P "LIMMIN", T::P2RD), field(P "LIMMAX", T::P2RD), field(P "ELEVATION", T::BD),                   \
        field(P "UCSORG", T::P3BD), field(P "UCSXDIR", T::P3BD), field(P "UCSYDIR", T::P3BD),                  \
        field(P "UCSNAME", T::H), field(P "UCSORTHOREF", T::H).since(R::R2000),                                \
        field(P "UCSORTHOVIEW", T::BS).since(R::R2000), field(P "UCSBASE", T::H).since(R::R2000),              \
        field(P "UCSORGTOP", T::P3BD).since(R::R2000), field(P "UCSORGBOTTOM", T::P3BD).since(R::R2000),       \
        field(P "UCSORGLEFT", T::P3BD).since(R::R2000), field(P "UCSORGRIGHT", T::P3BD).since(R::R2000),       \
        field(P "UCSORGFRONT", T::P3BD).since(R::R2000), field(P "UCSORGBACK", T::P3BD).since(R::R2000)

constexpr FieldSpec kSpaces[] = {
    TESSARO_SPACE_SETTINGS("P"),
    TESSARO_SPACE_SETTINGS(""),
};

#undef TESSARO_SPACE_SETTINGS


// The tables' control objects, the root dictionaries and the drawing-wide
// flags, units and identifiers.
constexpr FieldSpec kTablesAndDictionaries[] = {
    field("blockControl", T::H), field("layerControl", T::H), field("styleControl", T::H),
    field("linetypeControl", T::H), field("viewControl", T::H), field("ucsControl", T::H),
    field("vportControl", T::H), field("appidControl", T::H), field("dimstyleControl", T::H),
    field("viewportEntityHeaderControl", T::H).until(R::R2000),
    field("groupDictionary", T::H), field("mlineStyleDictionary", T::H), field("namedObjectsDictionary", T::H),
    field("TSTACKALIGN", T::BS).since(R::R2000), field("TSTACKSIZE", T::BS).since(R::R2000),
    field("HYPERLINKBASE", T::TV).since(R::R2000), field("STYLESHEET", T::TV).since(R::R2000),
    field("layoutDictionary", T::H).since(R::R2000), field("plotSettingsDictionary", T::H).since(R::R2000),
    field("plotStyleDictionary", T::H).since(R::R2000),
    field("materialDictionary", T::H).since(R::R2004), field("colourDictionary", T::H).since(R::R2004),
    field("visualStyleDictionary", T::H).since(R::R2007),
    field("unknownHandle", T::H).since(R::R2013),
    // Line weight, caps, joins, LWDISPLAY (bit 0x200 clear) and more, packed.
    field("flags", T::BL).since(R::R2000),
    field("INSUNITS", T::BS).since(R::R2000), field("CEPSNTYPE", T::BS).since(R::R2000),
    field("CPSNID", T::H).since(R::R2000).when(plotStyleByHandle),
    field("FINGERPRINTGUID", T::TV).since(R::R2000), field("VERSIONGUID", T::TV).since(R::R2000),
    field("SORTENTS", T::RC).since(R::R2004), field("INDEXCTL", T::RC).since(R::R2004),
    field("HIDETEXT", T::RC).since(R::R2004), field("XCLIPFRAME", T::RC).since(R::R2004),
    field("DIMASSOC", T::RC).since(R::R2004), field("HALOGAP", T::RC).since(R::R2004),
    field("OBSCUREDCOLOR", T::BS).since(R::R2004), field("INTERSECTIONCOLOR", T::BS).since(R::R2004),
    field("OBSCUREDLTYPE", T::RC).since(R::R2004), field("INTERSECTIONDISPLAY", T::RC).since(R::R2004),
    field("PROJECTNAME", T::TV).since(R::R2004),
    field("paperSpaceBlock", T::H), field("modelSpaceBlock", T::H),
    field("byLayerLinetype", T::H), field("byBlockLinetype", T::H), field("continuousLinetype", T::H),
};

// Cameras, lofts, the sun's place and 3D display, from 2007 on; four short
// values at the end up to 2004.
constexpr FieldSpec kViewingAndTail[] = {
    field("CAMERADISPLAY", T::B).since(R::R2007),
    field("unknownLong9", T::BL).since(R::R2007), field("unknownLong10", T::BL).since(R::R2007),
    field("unknownReal1", T::BD).since(R::R2007),
    field("STEPSPERSEC", T::BD).since(R::R2007), field("STEPSIZE", T::BD).since(R::R2007),
    field("3DDWFPREC", T::BD).since(R::R2007), field("LENSLENGTH", T::BD).since(R::R2007),
    field("CAMERAHEIGHT", T::BD).since(R::R2007),
    field("SOLIDHIST", T::RC).since(R::R2007), field("SHOWHIST", T::RC).since(R::R2007),
    field("PSOLWIDTH", T::BD).since(R::R2007), field("PSOLHEIGHT", T::BD).since(R::R2007),
    field("LOFTANG1", T::BD).since(R::R2007), field("LOFTANG2", T::BD).since(R::R2007),
    field("LOFTMAG1", T::BD).since(R::R2007), field("LOFTMAG2", T::BD).since(R::R2007),
    field("LOFTPARAM", T::BS).since(R::R2007), field("LOFTNORMALS", T::RC).since(R::R2007),
    field("LATITUDE", T::BD).since(R::R2007), field("LONGITUDE", T::BD).since(R::R2007),
    field("NORTHDIRECTION", T::BD).since(R::R2007), field("TIMEZONE", T::BL).since(R::R2007),
    field("LIGHTGLYPHDISPLAY", T::RC).since(R::R2007), field("TILEMODELIGHTSYNCH", T::RC).since(R::R2007),
    field("DWFFRAME", T::RC).since(R::R2007), field("DGNFRAME", T::RC).since(R::R2007),
    field("unknownBit", T::B).since(R::R2007),
    field("INTERFERECOLOR", T::CMC).since(R::R2007),
    field("INTERFEREOBJVS", T::H).since(R::R2007), field("INTERFEREVPVS", T::H).since(R::R2007),
    field("DRAGVS", T::H).since(R::R2007),
    field("CSHADOW", T::RC).since(R::R2007), field("SHADOWPLANELOCATION", T::BD).since(R::R2007),
    field("unknownShort1", T::BS).until(R::R2004), field("unknownShort2", T::BS).until(R::R2004),
    field("unknownShort3", T::BS).until(R::R2004), field("unknownShort4", T::BS).until(R::R2004),
};

} // namespace

HeaderVariables readHeaderVariables(const Container& c)
{
    FramedSection frame = openFramedSection(c.header, kHeaderSentinel, c.release, c.maintenance, "header");
    BitReader data(c.header.data() + frame.dataStart, frame.dataSize, c.release);
    BitReader strings = data;
    BitReader handles = data;
    const bool ownStreams = c.release >= Release::R2007;
    if (ownStreams) {
        // The data's size in bits comes first. The strings end there, and
        // the handles follow.
        std::size_t endBit = static_cast<std::uint32_t>(data.readRL());
        if (endBit > frame.dataSize * 8)
            throw DecodeError("the header's data of " + std::to_string(endBit) + " bits runs past its " +
                              std::to_string(frame.dataSize) + " bytes");
        std::size_t stringStart = 0;
        strings = stringStreamOf(data, endBit, &stringStart);
        data.setEndBit(stringStart);
        handles.seek(endBit);
    }
    FieldSource source(data, ownStreams ? strings : data, ownStreams ? handles : data, 0);
    HeaderVariables out;
    readFields(kModes, source, out.fields);

    // The rest differs more between releases and maintenance versions. Where
    // it does not fit, its values are not trusted: they keep their defaults.
    Fields rest = out.fields;
    try {
        for (std::span<const FieldSpec> part :
             {std::span<const FieldSpec>(kCurrentSettings), std::span<const FieldSpec>(kSpaces),
              dimensionVariables(), std::span<const FieldSpec>(kTablesAndDictionaries),
              std::span<const FieldSpec>(kViewingAndTail)})
            readFields(part, source, rest);
        // Older releases pad the data to whole bytes (and sometimes one
        // more); newer ones end it exactly where the strings start, and use
        // up every string.
        const bool endsRight = ownStreams ? data.remaining() == 0 && strings.remaining() < 16
                                          : data.remaining() <= 15;
        if (!endsRight)
            throw DecodeError("the header variables end " + std::to_string(data.remaining()) +
                              " bits before the end of their data");
        out.fields = std::move(rest);
        out.complete = true;
    } catch (const DecodeError& e) {
        out.problem = e.what();
    }
    return out;
}

} // namespace cadhost::engine::dwg
