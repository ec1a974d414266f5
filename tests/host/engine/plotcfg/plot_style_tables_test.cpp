// Plot style tables: the compressed container, reading tables made elsewhere,
// writing and reading back, the shipped tables and their listing.

#include "plotcfg/pia_container.h"
#include "plotcfg/plot_folders.h"
#include "plotcfg/plot_style_table.h"
#include "plotcfg/standard_plot_styles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>
#include <zlib.h>

using namespace cadhost::plotcfg;

namespace {

// A table file assembled by hand: header, the three length fields and the
// zlib stream of the text with its closing NUL.
QByteArray handMadeTable(const char* kind, const QByteArray& text)
{
    QByteArray plain = text;
    plain.append('\0');
    uLongf packedLength = compressBound(uLong(plain.size()));
    QByteArray packed(qsizetype(packedLength), '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &packedLength, reinterpret_cast<const Bytef*>(plain.constData()),
             uLong(plain.size()));
    packed.resize(qsizetype(packedLength));
    QByteArray file = QByteArray("PIAFILEVERSION_2.0,") + kind + ",compress\r\npmzlibcodec";
    EXPECT_EQ(file.size(), 48);
    char field[4];
    qToLittleEndian<quint32>(quint32(adler32(1, reinterpret_cast<const Bytef*>(packed.constData()), uInt(packed.size()))), field);
    file.append(field, 4);
    qToLittleEndian<quint32>(quint32(plain.size()), field);
    file.append(field, 4);
    qToLittleEndian<quint32>(quint32(packed.size()), field);
    file.append(field, 4);
    return file + packed;
}

QString saved(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

// Written the way other programs write them: string values open with a
// quote they never close, pens may be missing, colours carry a type byte.
const char* const kColourTableText =
    "description=\"Site plans\n"
    "aci_table_available=TRUE\n"
    "scale_factor=2.0\n"
    "apply_factor=TRUE\n"
    "custom_lineweight_display_units=0\n"
    "aci_table{\n 0=\"Color_1\n 1=\"Color_2\n}\n"
    "plot_style{\n"
    " 0{\n  name=\"Color_1\n  localized_name=\"Color_1\n  description=\"\n  color=-1023410176\n"
    "  mode_color=-1023410176\n  color_policy=5\n  physical_pen_number=0\n  virtual_pen_number=0\n"
    "  screen=70\n  linepattern_size=0.5\n  linetype=31\n  adaptive_linetype=TRUE\n  lineweight=2\n"
    "  fill_style=73\n  end_style=4\n  join_style=5\n }\n"
    " 1{\n  name=\"Color_2\n  color=-1006632961\n  color_policy=3\n  screen=100\n  lineweight=0\n }\n"
    " 4{\n  name=\"Color_5\n  color=-1023475457\n  color_policy=4\n  lineweight=40\n }\n"
    "}\n"
    "custom_lineweight_table{\n 0=0.00\n 1=0.05\n 2=0.35\n}\n";

} // namespace

TEST(PlotStyleTables, ReadsAColourTableMadeElsewhere)
{
    QTemporaryDir dir;
    QString error;
    const auto table = readPlotStyleTable(saved(dir, QStringLiteral("site.ctb"), handMadeTable("CTBVER1", kColourTableText)), &error);
    ASSERT_TRUE(table) << error.toStdString();
    EXPECT_EQ(table->kind, PlotStyleKind::ColorDependent);
    EXPECT_EQ(table->description, QStringLiteral("Site plans"));
    ASSERT_EQ(table->styles.size(), 255) << "a colour table always has a pen per colour";

    const PlotStyle* red = table->styleForColorIndex(1);
    ASSERT_NE(red, nullptr);
    ASSERT_TRUE(red->color.has_value());
    EXPECT_EQ(*red->color, qRgb(0, 0, 0));
    EXPECT_EQ(red->screen, 70);
    EXPECT_TRUE(red->dither);
    EXPECT_FALSE(red->grayscale);
    // Index 2 of this table's lineweights, with the scale factor applied.
    ASSERT_TRUE(table->lineweightMm(*red).has_value());
    EXPECT_DOUBLE_EQ(*table->lineweightMm(*red), 0.70);

    const PlotStyle* yellow = table->styleForColorIndex(2);
    EXPECT_FALSE(yellow->color.has_value()) << "0xC3FFFFFF is the object's own colour";
    EXPECT_TRUE(yellow->grayscale);
    EXPECT_FALSE(table->lineweightMm(*yellow).has_value()) << "lineweight 0 is the object's own";

    const PlotStyle* magenta = table->styleForColorIndex(5);
    ASSERT_TRUE(magenta->color.has_value());
    EXPECT_EQ(*magenta->color, qRgb(255, 0, 255));
    EXPECT_FALSE(table->lineweightMm(*magenta).has_value()) << "an index past the table is ignored";

    const PlotStyle* missing = table->styleForColorIndex(200);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->name, QStringLiteral("Color_200"));
    EXPECT_FALSE(missing->color.has_value());
    EXPECT_EQ(table->styleForColorIndex(0), nullptr);
    EXPECT_EQ(table->styleForColorIndex(256), nullptr);
}

TEST(PlotStyleTables, ReadsANamedTableMadeElsewhere)
{
    QTemporaryDir dir;
    const QByteArray text = "description=\"\naci_table_available=FALSE\nscale_factor=1.0\napply_factor=FALSE\n"
                            "plot_style{\n 0{\n  name=\"Normal\n  color=-1006632961\n }\n"
                            " 1{\n  name=\"Heavy Red\n  color=-1023475712\n  lineweight=3\n }\n}\n";
    QString error;
    const auto table = readPlotStyleTable(saved(dir, QStringLiteral("office.stb"), handMadeTable("STBVER1", text)), &error);
    ASSERT_TRUE(table) << error.toStdString();
    EXPECT_EQ(table->kind, PlotStyleKind::Named);
    ASSERT_EQ(table->styles.size(), 2);
    const PlotStyle* heavy = table->styleNamed(QStringLiteral("heavy red"));
    ASSERT_NE(heavy, nullptr);
    EXPECT_EQ(*heavy->color, qRgb(255, 0, 0));
    EXPECT_EQ(table->lineweights, standardLineweights()) << "a table without its own list uses the standard one";
    EXPECT_DOUBLE_EQ(*table->lineweightMm(*heavy), 0.10);
    EXPECT_EQ(table->styleNamed(QStringLiteral("Missing")), nullptr);
}

TEST(PlotStyleTables, DamagedFilesAreRefusedWithAReason)
{
    QTemporaryDir dir;
    const QByteArray good = handMadeTable("CTBVER1", kColourTableText);
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* reason;
    };
    QByteArray lyingLength = good;
    qToLittleEndian<quint32>(quint32(good.size()), lyingLength.data() + 56);
    QByteArray corrupt = good;
    corrupt[70] = char(corrupt[70] ^ 0x55);
    const Case cases[] = {
        {"empty.ctb", QByteArray(), "header missing"},
        {"text.ctb", QByteArray("description=\"plain text, not packed\n"), "header missing"},
        {"cut.ctb", good.left(good.size() / 2), "truncated"},
        {"long.ctb", lyingLength, "truncated"},
        {"corrupt.ctb", corrupt, "damaged"},
        {"other.ctb", handMadeTable("PC3VER1", "x=1\n"), "neither"},
        {"nostyles.ctb", handMadeTable("CTBVER1", "description=\"x\n"), "no plot_style"},
        {"unbalanced.ctb", handMadeTable("CTBVER1", "plot_style{\n 0{\n}\n}\n}\n"), "unbalanced"},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_FALSE(readPlotStyleTable(saved(dir, QString::fromLatin1(c.name), c.bytes), &error)) << c.name;
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.reason))) << c.name << ": " << error.toStdString();
    }
    QString error;
    EXPECT_FALSE(readPlotStyleTable(dir.filePath(QStringLiteral("absent.ctb")), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(PlotStyleTables, WrittenTablesReadBackAsWritten)
{
    QTemporaryDir dir;
    PlotStyleTable table;
    table.kind = PlotStyleKind::Named;
    table.description = QStringLiteral("Ämter und Büros");
    table.scaleFactor = 1.5;
    table.applyFactor = true;
    table.lineweights = standardLineweights();
    PlotStyle a;
    a.name = a.localizedName = QStringLiteral("Normal");
    PlotStyle b;
    b.name = b.localizedName = QStringLiteral("Cut lines");
    b.description = QStringLiteral("section cuts");
    b.color = qRgb(12, 34, 56);
    b.grayscale = true;
    b.dither = false;
    b.screen = 40;
    b.lineweight = 12;
    b.linetype = 3;
    b.adaptiveLinetype = false;
    b.endStyle = 1;
    table.styles = {a, b};

    const QString path = dir.filePath(QStringLiteral("round.stb"));
    QString error;
    ASSERT_TRUE(writePlotStyleTable(table, path, &error)) << error.toStdString();
    const auto back = readPlotStyleTable(path, &error);
    ASSERT_TRUE(back) << error.toStdString();
    EXPECT_EQ(back->kind, table.kind);
    EXPECT_EQ(back->description, table.description);
    EXPECT_DOUBLE_EQ(back->scaleFactor, 1.5);
    EXPECT_TRUE(back->applyFactor);
    ASSERT_EQ(back->styles.size(), 2);
    const PlotStyle& r = back->styles[1];
    EXPECT_EQ(r.name, b.name);
    EXPECT_EQ(r.description, b.description);
    EXPECT_EQ(r.color, b.color);
    EXPECT_EQ(r.grayscale, b.grayscale);
    EXPECT_EQ(r.dither, b.dither);
    EXPECT_EQ(r.screen, b.screen);
    EXPECT_EQ(r.lineweight, b.lineweight);
    EXPECT_EQ(r.linetype, b.linetype);
    EXPECT_EQ(r.adaptiveLinetype, b.adaptiveLinetype);
    EXPECT_EQ(r.endStyle, b.endStyle);
    EXPECT_FALSE(back->styles[0].color.has_value());
    EXPECT_EQ(back->lineweights, table.lineweights);
}

TEST(PlotStyleTables, ShippedTablesAreBuiltListedAndMeanWhatTheirNamesSay)
{
    const QString folder = sharedDataDir() + QStringLiteral("/plotstyles");
    const QStringList names = listPlotStyleTables({folder});
    for (const NamedTable& t : standardPlotStyleTables()) {
        ASSERT_TRUE(names.contains(t.fileName)) << t.fileName.toStdString();
        QString error;
        const auto read = readPlotStyleTable(QDir(folder).filePath(t.fileName), &error);
        ASSERT_TRUE(read) << error.toStdString();
        EXPECT_EQ(read->kind, t.table.kind);
        EXPECT_EQ(read->styles.size(), t.table.styles.size());
    }
    QString error;
    const auto mono = readPlotStyleTable(QDir(folder).filePath(QStringLiteral("monochrome.ctb")), &error);
    ASSERT_TRUE(mono);
    for (int i = 1; i <= 255; ++i)
        ASSERT_EQ(mono->styleForColorIndex(i)->color, std::optional<QRgb>(qRgb(0, 0, 0))) << i;
    const auto grey = readPlotStyleTable(QDir(folder).filePath(QStringLiteral("grayscale.stb")), &error);
    ASSERT_TRUE(grey);
    EXPECT_TRUE(grey->styleNamed(QStringLiteral("Normal"))->grayscale);
}

TEST(PlotStyleTables, ListingMergesFoldersAndFindsTheUsersCopyFirst)
{
    QTemporaryDir shipped, user;
    for (const char* n : {"b.ctb", "A.stb", "notes.txt", "c.CTB"})
        saved(shipped, QString::fromLatin1(n), "x");
    for (const char* n : {"B.ctb", "mine.stb"})
        saved(user, QString::fromLatin1(n), "x");
    const QStringList folders{shipped.path(), user.path()};
    EXPECT_EQ(listPlotStyleTables(folders),
              (QStringList{QStringLiteral("A.stb"), QStringLiteral("b.ctb"), QStringLiteral("c.CTB"), QStringLiteral("mine.stb")}));
    EXPECT_EQ(findPlotStyleTable(folders, QStringLiteral("b.ctb")), QDir(user.path()).filePath(QStringLiteral("B.ctb")));
    EXPECT_EQ(findPlotStyleTable(folders, QStringLiteral("c.ctb")), QDir(shipped.path()).filePath(QStringLiteral("c.CTB")));
    EXPECT_TRUE(findPlotStyleTable(folders, QStringLiteral("notes.txt")).isEmpty());
    EXPECT_TRUE(findPlotStyleTable(folders, QStringLiteral("../b.ctb")).isEmpty());
    EXPECT_TRUE(findPlotStyleTable(folders, QStringLiteral("none.ctb")).isEmpty());
}
