#include "plotcfg/plot_style_table.h"

#include "plotcfg/pia_container.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <map>

namespace cadhost::plotcfg {

namespace {

// One line of the text: a leaf "key=value" or a group "key{ ... }".
struct Node {
    QString key;
    QString value;
    bool group = false;
    QList<Node> children;

    const Node* child(const QString& name) const
    {
        for (const Node& c : children) {
            if (c.key == name)
                return &c;
        }
        return nullptr;
    }
    QString text(const QString& name, const QString& fallback = {}) const
    {
        const Node* c = child(name);
        return c && !c->group ? c->value : fallback;
    }
};

// String values open with a quote that is never closed; tolerate a closing one.
QString unquote(QString value)
{
    if (value.startsWith(QLatin1Char('"'))) {
        value.remove(0, 1);
        if (value.endsWith(QLatin1Char('"')))
            value.chop(1);
    }
    return value;
}

bool parseTree(const QByteArray& text, Node& root, QString* error)
{
    QList<Node*> stack{&root};
    const QList<QByteArray> lines = text.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = QString::fromUtf8(lines[i]).trimmed();
        if (line.isEmpty())
            continue;
        if (line == QLatin1String("}")) {
            if (stack.size() == 1) {
                if (error)
                    *error = QStringLiteral("line %1: unbalanced '}'").arg(i + 1);
                return false;
            }
            stack.pop_back();
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        if (line.endsWith(QLatin1Char('{')) && (eq < 0 || eq > line.indexOf(QLatin1Char('{')))) {
            Node group;
            group.key = line.chopped(1).trimmed();
            group.group = true;
            stack.back()->children.push_back(group);
            stack.push_back(&stack.back()->children.back());
            continue;
        }
        if (eq <= 0) {
            if (error)
                *error = QStringLiteral("line %1: expected key=value").arg(i + 1);
            return false;
        }
        Node leaf;
        leaf.key = line.left(eq).trimmed();
        leaf.value = unquote(line.mid(eq + 1));
        stack.back()->children.push_back(leaf);
    }
    if (stack.size() != 1) {
        if (error)
            *error = QStringLiteral("a group is not closed");
        return false;
    }
    return true;
}

bool isTrue(const QString& v)
{
    return v.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
}

int toInt(const QString& v, int fallback)
{
    bool ok = false;
    const int n = v.toInt(&ok);
    return ok ? n : fallback;
}

double toDouble(const QString& v, double fallback)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : fallback;
}

// Colours are 32-bit values: a type byte (0xC2 or 0xC3) over RGB. 0xC3FFFFFF
// and -1 mean the object's own colour.
constexpr quint32 kObjectColor = 0xC3FFFFFFu;
constexpr quint32 kExplicitColorType = 0xC2000000u;

std::optional<QRgb> colorFromValue(const QString& text)
{
    bool ok = false;
    const qint64 raw = text.toLongLong(&ok);
    if (!ok || raw == -1)
        return std::nullopt;
    const quint32 value = quint32(raw);
    if (value == kObjectColor)
        return std::nullopt;
    return qRgb(int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF));
}

qint32 colorValue(const std::optional<QRgb>& color)
{
    if (!color)
        return qint32(kObjectColor);
    return qint32(kExplicitColorType | (quint32(qRed(*color)) << 16) | (quint32(qGreen(*color)) << 8)
                  | quint32(qBlue(*color)));
}

PlotStyle styleFromNode(const Node& n)
{
    PlotStyle s;
    s.name = n.text(QStringLiteral("name"));
    s.localizedName = n.text(QStringLiteral("localized_name"), s.name);
    s.description = n.text(QStringLiteral("description"));
    s.color = colorFromValue(n.text(QStringLiteral("color"), QStringLiteral("-1")));
    const int policy = toInt(n.text(QStringLiteral("color_policy")), 1);
    s.dither = policy & 1;
    s.grayscale = policy & 2;
    s.physicalPen = toInt(n.text(QStringLiteral("physical_pen_number")), 0);
    s.virtualPen = toInt(n.text(QStringLiteral("virtual_pen_number")), 0);
    s.screen = qBound(0, toInt(n.text(QStringLiteral("screen")), 100), 100);
    s.linePatternSize = toDouble(n.text(QStringLiteral("linepattern_size")), 0.5);
    s.linetype = toInt(n.text(QStringLiteral("linetype")), kObjectLinetype);
    s.adaptiveLinetype = isTrue(n.text(QStringLiteral("adaptive_linetype"), QStringLiteral("TRUE")));
    s.lineweight = toInt(n.text(QStringLiteral("lineweight")), 0);
    s.fillStyle = toInt(n.text(QStringLiteral("fill_style")), kObjectFillStyle);
    s.endStyle = toInt(n.text(QStringLiteral("end_style")), kObjectEndStyle);
    s.joinStyle = toInt(n.text(QStringLiteral("join_style")), kObjectJoinStyle);
    return s;
}

// Groups keyed by number, in numeric order.
std::map<int, const Node*> numbered(const Node* group)
{
    std::map<int, const Node*> out;
    if (!group)
        return out;
    for (const Node& c : group->children) {
        bool ok = false;
        const int index = c.key.toInt(&ok);
        if (ok && index >= 0)
            out[index] = &c;
    }
    return out;
}

QString boolText(bool v)
{
    return v ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

QString colorName(int index)
{
    return QStringLiteral("Color_%1").arg(index);
}

} // namespace

QList<double> standardLineweights()
{
    return {0.00, 0.05, 0.09, 0.10, 0.13, 0.15, 0.18, 0.20, 0.25, 0.30, 0.35, 0.40, 0.45, 0.50,
            0.53, 0.60, 0.65, 0.70, 0.80, 0.90, 1.00, 1.06, 1.20, 1.40, 1.58, 2.00, 2.11};
}

const PlotStyle* PlotStyleTable::styleForColorIndex(int colorIndex) const
{
    if (kind != PlotStyleKind::ColorDependent || colorIndex < 1 || colorIndex > styles.size())
        return nullptr;
    return &styles[colorIndex - 1];
}

const PlotStyle* PlotStyleTable::styleNamed(const QString& name) const
{
    for (const PlotStyle& s : styles) {
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    }
    return nullptr;
}

std::optional<double> PlotStyleTable::lineweightMm(const PlotStyle& style) const
{
    if (style.lineweight <= 0 || style.lineweight >= lineweights.size())
        return std::nullopt;
    const double mm = lineweights[style.lineweight];
    return applyFactor ? mm * scaleFactor : mm;
}

std::optional<PlotStyleTable> parsePlotStyleText(const QByteArray& text, PlotStyleKind kind, QString* error)
{
    Node root;
    if (!parseTree(text, root, error))
        return std::nullopt;
    const Node* styles = root.child(QStringLiteral("plot_style"));
    if (!styles || !styles->group) {
        if (error)
            *error = QStringLiteral("no plot_style group");
        return std::nullopt;
    }

    PlotStyleTable table;
    table.kind = kind;
    table.description = root.text(QStringLiteral("description"));
    table.scaleFactor = toDouble(root.text(QStringLiteral("scale_factor")), 1.0);
    table.applyFactor = isTrue(root.text(QStringLiteral("apply_factor")));
    table.lineweightDisplayUnits = toInt(root.text(QStringLiteral("custom_lineweight_display_units")), 0);

    const auto entries = numbered(styles);
    if (kind == PlotStyleKind::ColorDependent) {
        // Always 255 pens; a missing entry keeps the object's properties.
        for (int i = 0; i < 255; ++i) {
            auto it = entries.find(i);
            PlotStyle s = it != entries.end() ? styleFromNode(*it->second) : PlotStyle{};
            if (s.name.isEmpty())
                s.name = s.localizedName = colorName(i + 1);
            table.styles.push_back(s);
        }
    } else {
        for (const auto& [index, node] : entries) {
            PlotStyle s = styleFromNode(*node);
            if (!s.name.isEmpty())
                table.styles.push_back(s);
        }
        if (table.styles.isEmpty()) {
            if (error)
                *error = QStringLiteral("the named table has no styles");
            return std::nullopt;
        }
    }

    for (const auto& [index, node] : numbered(root.child(QStringLiteral("custom_lineweight_table")))) {
        if (index >= table.lineweights.size())
            table.lineweights.resize(index + 1);
        table.lineweights[index] = toDouble(node->value, 0.0);
    }
    if (table.lineweights.isEmpty())
        table.lineweights = standardLineweights();
    return table;
}

QByteArray formatPlotStyleText(const PlotStyleTable& table)
{
    const bool ctb = table.kind == PlotStyleKind::ColorDependent;
    QStringList out;
    out << QStringLiteral("description=\"%1").arg(table.description);
    out << QStringLiteral("aci_table_available=%1").arg(boolText(ctb));
    out << QStringLiteral("scale_factor=%1").arg(table.scaleFactor, 0, 'f', 1);
    out << QStringLiteral("apply_factor=%1").arg(boolText(table.applyFactor));
    out << QStringLiteral("custom_lineweight_display_units=%1").arg(table.lineweightDisplayUnits);
    if (ctb) {
        out << QStringLiteral("aci_table{");
        for (int i = 0; i < table.styles.size(); ++i)
            out << QStringLiteral(" %1=\"%2").arg(i).arg(colorName(i + 1));
        out << QStringLiteral("}");
    }
    out << QStringLiteral("plot_style{");
    for (int i = 0; i < table.styles.size(); ++i) {
        const PlotStyle& s = table.styles[i];
        const int policy = (s.dither ? 1 : 0) | (s.grayscale ? 2 : 0) | (s.color ? 4 : 0);
        out << QStringLiteral(" %1{").arg(i);
        out << QStringLiteral("  name=\"%1").arg(s.name);
        out << QStringLiteral("  localized_name=\"%1").arg(s.localizedName.isEmpty() ? s.name : s.localizedName);
        out << QStringLiteral("  description=\"%1").arg(s.description);
        out << QStringLiteral("  color=%1").arg(colorValue(s.color));
        if (s.color)
            out << QStringLiteral("  mode_color=%1").arg(colorValue(s.color));
        out << QStringLiteral("  color_policy=%1").arg(policy);
        out << QStringLiteral("  physical_pen_number=%1").arg(s.physicalPen);
        out << QStringLiteral("  virtual_pen_number=%1").arg(s.virtualPen);
        out << QStringLiteral("  screen=%1").arg(s.screen);
        out << QStringLiteral("  linepattern_size=%1").arg(s.linePatternSize);
        out << QStringLiteral("  linetype=%1").arg(s.linetype);
        out << QStringLiteral("  adaptive_linetype=%1").arg(boolText(s.adaptiveLinetype));
        out << QStringLiteral("  lineweight=%1").arg(s.lineweight);
        out << QStringLiteral("  fill_style=%1").arg(s.fillStyle);
        out << QStringLiteral("  end_style=%1").arg(s.endStyle);
        out << QStringLiteral("  join_style=%1").arg(s.joinStyle);
        out << QStringLiteral(" }");
    }
    out << QStringLiteral("}");
    out << QStringLiteral("custom_lineweight_table{");
    for (int i = 0; i < table.lineweights.size(); ++i)
        out << QStringLiteral(" %1=%2").arg(i).arg(table.lineweights[i], 0, 'f', 2);
    out << QStringLiteral("}");
    return (out.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

std::optional<PlotStyleTable> readPlotStyleTable(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    QString why;
    const auto unpacked = unpackPia(file.read(64 * 1024 * 1024), &why);
    if (!unpacked) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, why);
        return std::nullopt;
    }
    PlotStyleKind kind;
    if (unpacked->header.contains("CTBVER"))
        kind = PlotStyleKind::ColorDependent;
    else if (unpacked->header.contains("STBVER"))
        kind = PlotStyleKind::Named;
    else {
        if (error)
            *error = QStringLiteral("%1: neither a colour-dependent nor a named plot style table").arg(path);
        return std::nullopt;
    }
    auto table = parsePlotStyleText(unpacked->text, kind, &why);
    if (!table && error)
        *error = QStringLiteral("%1: %2").arg(path, why);
    return table;
}

bool writePlotStyleTable(const PlotStyleTable& table, const QString& path, QString* error)
{
    const char* kind = table.kind == PlotStyleKind::ColorDependent ? "CTBVER1" : "STBVER1";
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(packPia(piaHeader(kind), formatPlotStyleText(table))) < 0
        || !file.commit()) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace cadhost::plotcfg
