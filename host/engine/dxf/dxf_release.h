#pragma once
// Releases of the DXF format, as $ACADVER names them: "AC1009" is R12,
// "AC1012" R13, "AC1015" 2000 ... "AC1032" 2018. The oldest releases use
// other forms ("AC2.10").

#include <QString>

namespace cadhost::engine::dxf {

// The number of an "AC10nn" name; 0 for older or unknown forms.
inline int releaseNumber(const QString& version)
{
    if (version.size() != 6 || !version.startsWith(QLatin1String("AC10")))
        return 0;
    bool ok = false;
    const int n = version.mid(2).toInt(&ok);
    return ok ? n : 0;
}

// R13 brought handles everywhere, subclass markers, block records and the
// OBJECTS section.
inline bool hasSubclassMarkers(const QString& version) { return releaseNumber(version) >= 1012; }

// From release 2007 on, text is UTF-8.
inline bool usesUtf8(const QString& version) { return releaseNumber(version) >= 1021; }

} // namespace cadhost::engine::dxf
