#include "dxf/header_parser.h"

#include "model/group_text.h"

namespace cadhost::engine::dxf {

namespace {

void setCoord(Vec3& p, const Group& g)
{
    const double v = toDouble(g.value);
    if (g.code == 10)
        p.x = v;
    else if (g.code == 20)
        p.y = v;
    else if (g.code == 30)
        p.z = v;
}

void setCoord(Vec2& p, const Group& g)
{
    const double v = toDouble(g.value);
    if (g.code == 10)
        p.x = v;
    else if (g.code == 20)
        p.y = v;
}

QString latin1(std::string_view v)
{
    v = trimmed(v);
    return QString::fromLatin1(v.data(), qsizetype(v.size()));
}

void apply(Header& h, std::string_view name, const Group& g)
{
    auto i16 = [&] { return std::int16_t(toInteger(g.value)); };
    if (name == "$ACADVER") h.version = latin1(g.value);
    else if (name == "$DWGCODEPAGE") h.codepage = latin1(g.value);
    else if (name == "$INSBASE") setCoord(h.insBase, g);
    else if (name == "$EXTMIN") setCoord(h.extMin, g);
    else if (name == "$EXTMAX") setCoord(h.extMax, g);
    else if (name == "$LIMMIN") setCoord(h.limMin, g);
    else if (name == "$LIMMAX") setCoord(h.limMax, g);
    else if (name == "$PEXTMIN") setCoord(h.paperExtMin, g);
    else if (name == "$PEXTMAX") setCoord(h.paperExtMax, g);
    else if (name == "$PLIMMIN") setCoord(h.paperLimMin, g);
    else if (name == "$PLIMMAX") setCoord(h.paperLimMax, g);
    else if (name == "$INSUNITS") h.insUnits = i16();
    else if (name == "$MEASUREMENT") h.measurement = i16();
    else if (name == "$LTSCALE") h.ltScale = toDouble(g.value, 1.0);
    else if (name == "$CELTSCALE") h.celtScale = toDouble(g.value, 1.0);
    else if (name == "$PSLTSCALE") h.psLtScale = i16() != 0;
    else if (name == "$PDMODE") h.pdMode = i16();
    else if (name == "$PDSIZE") h.pdSize = toDouble(g.value);
    else if (name == "$TEXTSIZE") h.textSize = toDouble(g.value, 0.2);
    else if (name == "$TEXTSTYLE") h.textStyle = latin1(g.value);
    else if (name == "$TILEMODE") h.tileMode = i16() != 0;
    else if (name == "$LWDISPLAY") h.lwDisplay = i16() != 0;
    else if (name == "$FILLMODE") h.fillMode = i16();
    else if (name == "$HANDSEED") h.handSeed = parseHandle(trimmed(g.value));
}

} // namespace

void readHeaderVariables(Header& header, std::string_view sectionBody)
{
    GroupCursor cursor(sectionBody);
    Group g;
    std::string_view name;
    while (cursor.next(g)) {
        if (g.code == 9)
            name = trimmed(g.value);
        else if (!name.empty())
            apply(header, name, g);
    }
    header.activeLayoutName = header.tileMode ? QStringLiteral("Model") : QString();
}

std::string headerSectionBody(const Header& header, std::string_view eol)
{
    std::string out;
    const std::string seed = handleText(header.handSeed).toStdString();
    if (!header.raw.empty()) {
        out.reserve(header.raw.text.size() + 16);
        GroupCursor cursor(header.raw.text);
        Group g;
        bool inSeed = false;
        std::size_t copied = 0;
        while (cursor.next(g)) {
            if (g.code == 9) {
                inSeed = trimmed(g.value) == "$HANDSEED";
                continue;
            }
            if (inSeed && g.code == 5 && header.handSeed != 0) {
                out.append(header.raw.text.substr(copied, g.offset - copied));
                appendGroup(out, 5, seed, eol);
                copied = cursor.offset();
                inSeed = false;
            }
        }
        out.append(header.raw.text.substr(copied));
        return out;
    }
    auto var = [&](const char* name) { appendGroup(out, 9, std::string_view(name), eol); };
    auto text = [&](const char* name, const QString& v) {
        var(name);
        appendGroup(out, 1, v.toStdString(), eol);
    };
    auto point3 = [&](const char* name, const Vec3& p) {
        var(name);
        appendGroup(out, 10, p.x, eol);
        appendGroup(out, 20, p.y, eol);
        appendGroup(out, 30, p.z, eol);
    };
    auto point2 = [&](const char* name, const Vec2& p) {
        var(name);
        appendGroup(out, 10, p.x, eol);
        appendGroup(out, 20, p.y, eol);
    };
    auto i16 = [&](const char* name, int v) {
        var(name);
        appendGroupInt(out, 70, v, eol);
    };
    auto real = [&](const char* name, double v) {
        var(name);
        appendGroup(out, 40, v, eol);
    };
    text("$ACADVER", header.version);
    var("$DWGCODEPAGE");
    appendGroup(out, 3, header.codepage.toStdString(), eol);
    point3("$INSBASE", header.insBase);
    point3("$EXTMIN", header.extMin);
    point3("$EXTMAX", header.extMax);
    point2("$LIMMIN", header.limMin);
    point2("$LIMMAX", header.limMax);
    real("$LTSCALE", header.ltScale);
    real("$TEXTSIZE", header.textSize);
    i16("$PDMODE", header.pdMode);
    real("$PDSIZE", header.pdSize);
    i16("$TILEMODE", header.tileMode ? 1 : 0);
    i16("$INSUNITS", header.insUnits);
    i16("$MEASUREMENT", header.measurement);
    var("$HANDSEED");
    appendGroup(out, 5, seed, eol);
    return out;
}

} // namespace cadhost::engine::dxf
