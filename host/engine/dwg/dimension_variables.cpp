#include "dimension_variables.h"

namespace cadhost::engine::dwg {

namespace {

using T = FieldType;
using R = Release;

constexpr FieldSpec kDimensionVariables[] = {
    field("DIMPOST", T::TV).since(R::R2000), field("DIMAPOST", T::TV).since(R::R2000),
    // R13 and R14 keep the switches and small numbers in their own order.
    field("DIMTOL", T::B).until(R::R14), field("DIMLIM", T::B).until(R::R14), field("DIMTIH", T::B).until(R::R14),
    field("DIMTOH", T::B).until(R::R14), field("DIMSE1", T::B).until(R::R14), field("DIMSE2", T::B).until(R::R14),
    field("DIMALT", T::B).until(R::R14), field("DIMTOFL", T::B).until(R::R14), field("DIMSAH", T::B).until(R::R14),
    field("DIMTIX", T::B).until(R::R14), field("DIMSOXD", T::B).until(R::R14),
    field("DIMALTD", T::RC).until(R::R14), field("DIMZIN", T::RC).until(R::R14),
    field("DIMSD1", T::B).until(R::R14), field("DIMSD2", T::B).until(R::R14),
    field("DIMTOLJ", T::RC).until(R::R14), field("DIMJUST", T::RC).until(R::R14),
    field("DIMFIT", T::RC).until(R::R14), field("DIMUPT", T::B).until(R::R14),
    field("DIMTZIN", T::RC).until(R::R14), field("DIMALTZ", T::RC).until(R::R14),
    field("DIMALTTZ", T::RC).until(R::R14), field("DIMTAD", T::RC).until(R::R14),
    field("DIMUNIT", T::BS).until(R::R14), field("DIMAUNIT", T::BS).until(R::R14),
    field("DIMDEC", T::BS).until(R::R14), field("DIMTDEC", T::BS).until(R::R14),
    field("DIMALTU", T::BS).until(R::R14), field("DIMALTTD", T::BS).until(R::R14),
    field("DIMTXSTY", T::H).until(R::R14),
    // Every release.
    field("DIMSCALE", T::BD), field("DIMASZ", T::BD), field("DIMEXO", T::BD), field("DIMDLI", T::BD),
    field("DIMEXE", T::BD), field("DIMRND", T::BD), field("DIMDLE", T::BD), field("DIMTP", T::BD),
    field("DIMTM", T::BD),
    field("DIMFXL", T::BD).since(R::R2007), field("DIMJOGANG", T::BD).since(R::R2007),
    field("DIMTFILL", T::BS).since(R::R2007), field("DIMTFILLCLR", T::CMC).since(R::R2007),
    field("DIMTOL", T::B).since(R::R2000), field("DIMLIM", T::B).since(R::R2000),
    field("DIMTIH", T::B).since(R::R2000), field("DIMTOH", T::B).since(R::R2000),
    field("DIMSE1", T::B).since(R::R2000), field("DIMSE2", T::B).since(R::R2000),
    field("DIMTAD", T::BS).since(R::R2000), field("DIMZIN", T::BS).since(R::R2000),
    field("DIMAZIN", T::BS).since(R::R2000), field("DIMARCSYM", T::BS).since(R::R2007),
    field("DIMTXT", T::BD), field("DIMCEN", T::BD), field("DIMTSZ", T::BD), field("DIMALTF", T::BD),
    field("DIMLFAC", T::BD), field("DIMTVP", T::BD), field("DIMTFAC", T::BD), field("DIMGAP", T::BD),
    field("DIMPOST", T::TV).until(R::R14), field("DIMAPOST", T::TV).until(R::R14),
    field("DIMBLK", T::TV).until(R::R14), field("DIMBLK1", T::TV).until(R::R14),
    field("DIMBLK2", T::TV).until(R::R14),
    field("DIMALTRND", T::BD).since(R::R2000), field("DIMALT", T::B).since(R::R2000),
    field("DIMALTD", T::BS).since(R::R2000), field("DIMTOFL", T::B).since(R::R2000),
    field("DIMSAH", T::B).since(R::R2000), field("DIMTIX", T::B).since(R::R2000),
    field("DIMSOXD", T::B).since(R::R2000),
    field("DIMCLRD", T::CMC), field("DIMCLRE", T::CMC), field("DIMCLRT", T::CMC),
    field("DIMADEC", T::BS).since(R::R2000), field("DIMDEC", T::BS).since(R::R2000),
    field("DIMTDEC", T::BS).since(R::R2000), field("DIMALTU", T::BS).since(R::R2000),
    field("DIMALTTD", T::BS).since(R::R2000), field("DIMAUNIT", T::BS).since(R::R2000),
    field("DIMFRAC", T::BS).since(R::R2000), field("DIMLUNIT", T::BS).since(R::R2000),
    field("DIMDSEP", T::BS).since(R::R2000), field("DIMTMOVE", T::BS).since(R::R2000),
    field("DIMJUST", T::BS).since(R::R2000), field("DIMSD1", T::B).since(R::R2000),
    field("DIMSD2", T::B).since(R::R2000), field("DIMTOLJ", T::BS).since(R::R2000),
    field("DIMTZIN", T::BS).since(R::R2000), field("DIMALTZ", T::BS).since(R::R2000),
    field("DIMALTTZ", T::BS).since(R::R2000), field("DIMUPT", T::B).since(R::R2000),
    field("DIMATFIT", T::BS).since(R::R2000),
    field("DIMFXLON", T::B).since(R::R2007),
    field("DIMTXTDIRECTION", T::B).since(R::R2010), field("DIMALTMZF", T::BD).since(R::R2010),
    field("DIMALTMZS", T::TV).since(R::R2010), field("DIMMZF", T::BD).since(R::R2010),
    field("DIMMZS", T::TV).since(R::R2010),
    field("DIMTXSTY", T::H).since(R::R2000), field("DIMLDRBLK", T::H).since(R::R2000),
    field("DIMBLK", T::H).since(R::R2000), field("DIMBLK1", T::H).since(R::R2000),
    field("DIMBLK2", T::H).since(R::R2000),
    field("DIMLTYPE", T::H).since(R::R2007), field("DIMLTEX1", T::H).since(R::R2007),
    field("DIMLTEX2", T::H).since(R::R2007),
    field("DIMLWD", T::BS).since(R::R2000), field("DIMLWE", T::BS).since(R::R2000),
};

} // namespace

std::span<const FieldSpec> dimensionVariables() { return kDimensionVariables; }

} // namespace cadhost::engine::dwg
