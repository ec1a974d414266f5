#pragma once
// Device configuration files (.pc3) of the CAD host.
//
// The content is this host's own UTF-8 text format, one setting per line:
//
//   # comment                     lines starting with '#' and blank lines are ignored
//   format=cadhost-pc3 1          required, first setting; names the format and its version
//   driver=pdf                    required: pdf, png, jpg, dwf or hpgl
//   description=Free text         optional
//   dpi=300                       optional raster resolution (default 150)
//   media-group=iso-full-bleed    adds a catalogue group (see media.h); repeatable
//   media=Stem;W;H;unit[;L;T;R;B] adds one paper; unit is mm, in or px;
//                                 L T R B are the unprintable border; repeatable
//   default-media=ISO_full_bleed_A4_(297.00_x_210.00_MM)
//
// Papers appear in the order of the lines that add them. The device is named
// after the file ("DWG To PDF.pc3").

#include "plotcfg/plot_device.h"

#include <QString>

#include <optional>

namespace cadhost::plotcfg {

struct Pc3ReadResult {
    std::optional<PlotDevice> device;
    QString error; // names the file and the line when reading failed
};

Pc3ReadResult parsePc3(const QByteArray& content, const QString& fileName);
Pc3ReadResult readPc3(const QString& path);

} // namespace cadhost::plotcfg
