// Every DWG of the drawing corpus in a release the reader knows is read. Its
// reading is checked against the DXF export of the same drawing where one
// stands beside it (layers, blocks, layouts, external references, entities of
// each kind per block) and against the CAD application's property dump
// (.txt) where there is one. A table of agreement per release is printed.

#include "dwg/dwg_reader.h"
#include "dxf/dxf_reader.h"
#include "support/corpus.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>

namespace cadhost::engine {
namespace {

using tessaro::testing::corpusFiles;

std::shared_ptr<const std::string> fileBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return nullptr;
    QByteArray all = f.readAll();
    return std::make_shared<const std::string>(all.constData(), std::size_t(all.size()));
}

QString releaseOf(const std::string& bytes)
{
    static const std::map<std::string, QString> kNames = {
        {"AC1012", "R13"},  {"AC1014", "R14"},  {"AC1015", "2000"}, {"AC1018", "2004"},
        {"AC1021", "2007"}, {"AC1024", "2010"}, {"AC1027", "2013"}, {"AC1032", "2018"},
    };
    auto it = kNames.find(bytes.substr(0, 6));
    return it == kNames.end() ? QString() : it->second;
}

// Anonymous blocks ("*D12", "*Paper_Space4") are numbered by whoever writes
// the file; only their prefix is compared.
QString blockKey(const QString& name)
{
    static const QRegularExpression anonymous(QStringLiteral("^(\\*[A-Z_]+)[0-9]+$"));
    QString upper = name.toUpper();
    auto m = anonymous.match(upper);
    return m.hasMatch() ? m.captured(1) + "#" : upper;
}

// A point to six significant digits.
template <class P>
QString pointText(const P& p)
{
    QStringList xyz{QString::number(p.x, 'g', 6), QString::number(p.y, 'g', 6)};
    if constexpr (requires { p.z; })
        xyz << QString::number(p.z, 'g', 6);
    return "(" + xyz.join(',') + ")";
}

// What both readings of a drawing must share.
QStringList summary(const Drawing& d)
{
    QStringList out;
    const Header& h = d.header;
    out << QStringLiteral("header tilemode %1 fillmode %2 psltscale %3 pdmode %4 pdsize %5 ltscale %6 celtscale %7 "
                          "textsize %8 shows %9")
               .arg(h.tileMode)
               .arg(h.fillMode)
               .arg(h.psLtScale)
               .arg(h.pdMode)
               .arg(h.pdSize)
               .arg(h.ltScale)
               .arg(h.celtScale)
               .arg(h.textSize)
               .arg(h.activeLayoutName);
    // The extents and the next handle are left out: the export was made
    // after the drawing was regenerated and edited.
    out << QStringLiteral("header insbase %1 limits %2 %3 paper limits %4 %5 insunits %6 lwdisplay %7 textstyle %8")
               .arg(pointText(h.insBase), pointText(h.limMin), pointText(h.limMax), pointText(h.paperLimMin),
                    pointText(h.paperLimMax))
               .arg(h.insUnits)
               .arg(h.lwDisplay)
               .arg(h.textStyle.toUpper());
    for (const Layer& l : d.layers)
        out << QStringLiteral("layer %1 colour %2 linetype %3 weight %4%5%6%7")
                   .arg(l.name.toUpper())
                   .arg(l.color.index)
                   .arg(l.linetype.toUpper())
                   .arg(l.lineweight)
                   .arg(l.on ? "" : " off", l.frozen ? " frozen" : "", l.locked ? " locked" : "");
    for (const Block& b : d.blocks) {
        const QString key = blockKey(b.name);
        out << "block " + key;
        if (b.isXref())
            out << "xref " + key + " " + b.xrefPath;
        std::map<QString, int> kinds;
        for (const Entity& e : b.entities)
            ++kinds[QStringLiteral("%1 on %2 colour %3 linetype %4 weight %5")
                        .arg(entityTypeName(e), e.properties.layer.toUpper())
                        .arg(e.properties.color.index)
                        .arg(e.properties.linetype.toUpper())
                        .arg(e.properties.lineweight)];
        for (const auto& [kind, n] : kinds)
            out << QStringLiteral("entities %1 %2 %3").arg(key, kind).arg(n);
    }
    for (const Layout& l : d.layouts)
        out << "layout " + l.name + " " + blockKey(l.blockName);
    for (const MLineStyle& s : d.mlineStyles) {
        QStringList elements;
        for (const MLineStyle::Element& e : s.elements)
            elements << QStringLiteral("%1 colour %2 linetype %3")
                            .arg(e.offset)
                            .arg(e.color.index)
                            .arg(e.linetype.isEmpty() ? QStringLiteral("BYLAYER") : e.linetype.toUpper());
        out << QStringLiteral("mlinestyle %1 flags %2 fill %3: %4")
                   .arg(s.name.toUpper())
                   .arg(s.flags)
                   .arg(s.fillColor.index)
                   .arg(elements.join(", "));
    }
    // Application names are left out: an export registers those whose data it writes.
    for (const SymbolTable& t : d.tables)
        if (t.name != "APPID")
            for (const SymbolRecord& r : t.records)
                out << "table " + t.name + " entry " + r.name.toUpper();
    out.sort();
    return out;
}

// Both lists are sorted; entries may repeat (several "*D" blocks).
QString firstDifference(QStringList a, QStringList b)
{
    for (const QString& s : QStringList(a)) {
        if (b.removeOne(s))
            a.removeOne(s);
    }
    if (!a.isEmpty())
        return "only in DWG: " + a.first();
    if (!b.isEmpty())
        return "only in DXF: " + b.first();
    return {};
}

// The property dump: name = value lines of one object.
struct Dump {
    QString objectName;
    Handle handle = 0;
    std::map<QString, QString> values;

    std::vector<double> numbers(const QString& name) const
    {
        std::vector<double> out;
        auto it = values.find(name);
        if (it == values.end())
            return out;
        static const QRegularExpression number(QStringLiteral("-?[0-9]*\\.?[0-9]+(e[-+]?[0-9]+)?"));
        auto m = number.globalMatch(it->second);
        while (m.hasNext())
            out.push_back(m.next().captured().toDouble());
        return out;
    }
};

Dump readDump(const QString& path)
{
    Dump d;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return d;
    static const QRegularExpression line(QStringLiteral("^;\\s+(\\w+)( \\(RO\\))? = (.*)$"));
    for (const QString& text : QString::fromLatin1(f.readAll()).split('\n')) {
        auto m = line.match(text.trimmed());
        if (!m.hasMatch())
            continue;
        QString value = m.captured(3).trimmed();
        if (value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        d.values[m.captured(1)] = value;
    }
    d.objectName = d.values["ObjectName"];
    d.handle = parseHandle(d.values["Handle"].toStdString());
    return d;
}

// Six significant digits, as the dump prints them.
bool same(double read, double printed)
{
    return std::fabs(read - printed) <= 6e-6 * std::max(std::fabs(read), std::fabs(printed)) + 1e-9;
}

const Entity* findEntity(const Drawing& d, Handle handle)
{
    for (const Block& b : d.blocks)
        for (const Entity& e : b.entities)
            if (e.properties.handle == handle)
                return &e;
    return nullptr;
}

// Compares the values the dump lists (as many as it prints) with read ones.
QString compareValues(const QString& what, const std::vector<double>& read, const std::vector<double>& printed)
{
    if (printed.empty())
        return {};
    for (std::size_t i = 0; i < printed.size(); ++i) {
        if (i >= read.size())
            return QStringLiteral("%1: %2 values read, the dump has more").arg(what).arg(read.size());
        if (!same(read[i], printed[i]))
            return QStringLiteral("%1[%2]: read %3, dump %4").arg(what).arg(i).arg(read[i], 0, 'g', 9).arg(printed[i]);
    }
    return {};
}

std::vector<double> xyz(const Vec3& v) { return {v.x, v.y, v.z}; }

QString compareWithDump(const Drawing& d, const Dump& dump)
{
    const Entity* e = findEntity(d, dump.handle);
    if (!e)
        return QStringLiteral("no entity with handle %1").arg(handleText(dump.handle));
    if (e->properties.layer != dump.values.at("Layer"))
        return QStringLiteral("layer %1, dump %2").arg(e->properties.layer, dump.values.at("Layer"));
    if (entityObjectName(*e) != dump.objectName && !std::holds_alternative<UnknownEntity>(e->geometry))
        return QStringLiteral("kind %1, dump %2").arg(entityObjectName(*e), dump.objectName);
    QString diff;
    auto check = [&](const QString& name, const std::vector<double>& read) {
        if (diff.isEmpty())
            diff = compareValues(name, read, dump.numbers(name));
    };
    if (const auto* c = e->as<Circle>()) {
        check("Center", xyz(c->center));
        check("Radius", {c->radius});
    } else if (const auto* a = e->as<Arc>()) {
        check("Center", xyz(a->center));
        check("Radius", {a->radius});
        check("StartAngle", {a->startAngle});
        check("EndAngle", {a->endAngle});
    } else if (const auto* l = e->as<Line>()) {
        check("StartPoint", xyz(l->start));
        check("EndPoint", xyz(l->end));
    } else if (const auto* p = e->as<Point>()) {
        check("Coordinates", xyz(p->position));
    } else if (const auto* el = e->as<Ellipse>()) {
        check("Center", xyz(el->center));
        check("MajorAxis", xyz(el->majorAxis));
        check("RadiusRatio", {el->ratio});
    } else if (const auto* r = e->as<Ray>()) {
        check("BasePoint", xyz(r->base));
        check("DirectionVector", xyz(r->direction));
    } else if (const auto* x = e->as<XLine>()) {
        check("BasePoint", xyz(x->base));
        check("DirectionVector", xyz(x->direction));
    } else if (const auto* pl = e->as<LwPolyline>()) {
        std::vector<double> coords;
        for (const PolyVertex& v : pl->vertices)
            coords.insert(coords.end(), {v.position.x, v.position.y});
        check("Coordinates", coords);
    } else if (const auto* p3 = e->as<Polyline>()) {
        std::vector<double> coords;
        for (const Polyline::Vertex& v : p3->vertices)
            coords.insert(coords.end(), {v.position.x, v.position.y, v.position.z});
        check("Coordinates", coords);
    } else if (const auto* s = e->as<Spline>()) {
        std::vector<double> control, fit;
        for (const Vec3& v : s->controlPoints)
            control.insert(control.end(), {v.x, v.y, v.z});
        for (const Vec3& v : s->fitPoints)
            fit.insert(fit.end(), {v.x, v.y, v.z});
        check("ControlPoints", control);
        check("FitPoints", fit);
    } else if (const auto* ml = e->as<MLine>()) {
        std::vector<double> coords;
        for (const MLine::Vertex& v : ml->vertices)
            coords.insert(coords.end(), {v.position.x, v.position.y, v.position.z});
        check("Coordinates", coords);
        check("MLineScale", {ml->scale});
    } else if (const auto* m = e->as<MText>()) {
        check("InsertionPoint", xyz(m->insertion));
        check("Height", {m->height});
    } else if (const auto* t = e->as<Text>()) {
        check("InsertionPoint", xyz(t->insertion));
        check("Height", {t->height});
    }
    return diff;
}

struct Tally {
    int files = 0, opened = 0, dxfCompared = 0, dxfAgree = 0, dumpCompared = 0, dumpAgree = 0;
    int objects = 0, kept = 0, misread = 0; // misread: objects, and header sections, that did not fit
    QStringList problems;
};

TEST(DwgCorpus, EveryDrawingOpensAndAgreesWithItsExportAndDump)
{
    TESSARO_REQUIRE_CORPUS();
    std::map<QString, Tally> tally;
    for (const QString& path : corpusFiles({".dwg"})) {
        auto bytes = fileBytes(path);
        ASSERT_TRUE(bytes) << path.toStdString();
        const QString release = releaseOf(*bytes);
        if (release.isEmpty())
            continue; // releases before R13 are not read here
        Tally& t = tally[release];
        ++t.files;
        dwg::ReadResult read = dwg::readDwg(*bytes);
        const QString name = QFileInfo(path).fileName();
        if (!read.drawing) {
            t.problems << name + ": " + read.error;
            continue;
        }
        ++t.opened;
        t.objects += read.stats.objects;
        t.kept += read.stats.unknown;
        t.misread += read.stats.misread;
        if (read.stats.misread > 0)
            t.problems << name + QStringLiteral(": %1 objects did not fit their tables").arg(read.stats.misread);
        if (!read.stats.headerProblem.isEmpty()) {
            ++t.misread;
            t.problems << name + ": header variables did not fit: " + read.stats.headerProblem;
        }
        const QString base = path.left(path.size() - 4);
        if (QFileInfo::exists(base + ".dxf")) {
            auto dxfBytes = fileBytes(base + ".dxf");
            dxf::ReadResult other = dxf::readDxf(dxfBytes);
            if (other.drawing) {
                ++t.dxfCompared;
                QString diff = firstDifference(summary(*read.drawing), summary(*other.drawing));
                if (diff.isEmpty())
                    ++t.dxfAgree;
                else
                    t.problems << name + " against its DXF: " + diff;
            }
        }
        if (QFileInfo::exists(base + ".txt")) {
            Dump dump = readDump(base + ".txt");
            ++t.dumpCompared;
            QString diff = compareWithDump(*read.drawing, dump);
            if (diff.isEmpty())
                ++t.dumpAgree;
            else
                t.problems << name + " against its dump: " + diff;
        }
    }

    std::printf("\n%-8s %6s %7s %14s %14s %8s %13s %8s\n", "release", "files", "opened", "DXF agrees",
                "dump agrees", "objects", "kept unread", "misread");
    for (const auto& [release, t] : tally)
        std::printf("%-8s %6d %7d %8d of %-3d %8d of %-3d %8d %13d %8d\n", qPrintable(release), t.files, t.opened,
                    t.dxfAgree, t.dxfCompared, t.dumpAgree, t.dumpCompared, t.objects, t.kept, t.misread);
    for (const auto& [release, t] : tally)
        for (const QString& p : t.problems)
            std::printf("  %s: %s\n", qPrintable(release), qPrintable(p));
    std::fflush(stdout);

    for (const auto& [release, t] : tally) {
        EXPECT_EQ(t.opened, t.files) << "release " << release.toStdString();
        EXPECT_EQ(t.dxfAgree, t.dxfCompared) << "release " << release.toStdString();
        EXPECT_EQ(t.dumpAgree, t.dumpCompared) << "release " << release.toStdString();
        EXPECT_EQ(t.misread, 0) << "release " << release.toStdString();
    }
}

// The corpus has the same drawings saved in every release from 2000 on.
// Their header variables must read the same in each, but for the next free
// handle, which must lie above every handle the file uses.
TEST(DwgCorpus, TheSameDrawingReadsTheSameHeaderInEveryRelease)
{
    TESSARO_REQUIRE_CORPUS();
    std::map<QString, std::map<QString, QString>> headers; // drawing name -> release -> header text
    for (const QString& path : corpusFiles({".dwg"})) {
        auto bytes = fileBytes(path);
        ASSERT_TRUE(bytes) << path.toStdString();
        const QString release = releaseOf(*bytes);
        if (release.isEmpty())
            continue;
        dwg::ReadResult read = dwg::readDwg(*bytes);
        ASSERT_TRUE(read.drawing) << path.toStdString() << ": " << read.error.toStdString();
        EXPECT_TRUE(read.stats.headerProblem.isEmpty()) << path.toStdString() << ": "
                                                        << read.stats.headerProblem.toStdString();
        const Drawing& d = *read.drawing;
        const Header& h = d.header;

        Handle highest = 0;
        for (const Block& b : d.blocks) {
            highest = std::max(highest, b.recordHandle);
            for (const Entity& e : b.entities)
                highest = std::max(highest, e.properties.handle);
        }
        for (const Layer& l : d.layers)
            highest = std::max(highest, l.handle);
        for (const ObjectRecord& o : d.objects)
            highest = std::max(highest, o.handle);
        EXPECT_GT(h.handSeed, highest) << path.toStdString();

        headers[QFileInfo(path).fileName().toLower()][release] =
            QStringLiteral("insbase %1 extents %2 %3 limits %4 %5 paper limits %6 %7 insunits %8 textstyle %9")
                .arg(pointText(h.insBase), pointText(h.extMin), pointText(h.extMax), pointText(h.limMin),
                     pointText(h.limMax), pointText(h.paperLimMin), pointText(h.paperLimMax))
                .arg(h.insUnits)
                .arg(h.textStyle.toUpper());
    }
    int compared = 0;
    for (const auto& [name, byRelease] : headers) {
        if (byRelease.size() < 2)
            continue;
        ++compared;
        const auto& [firstRelease, first] = *byRelease.begin();
        for (const auto& [release, text] : byRelease)
            EXPECT_EQ(text.toStdString(), first.toStdString())
                << name.toStdString() << " in " << release.toStdString() << " against " << firstRelease.toStdString();
    }
    EXPECT_GT(compared, 0);
}

} // namespace
} // namespace cadhost::engine
