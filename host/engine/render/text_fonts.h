#pragma once
// Text of drawings on paper: the font a text style names where the machine has
// it, otherwise a metric-compatible stand-in (Liberation for the common
// TrueType faces, DejaVu for the CAD stroke fonts); the codes drawings embed in
// text (%%d, \P, {\fArial;...}) turned into plain characters; text widths.

#include "model/tables.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QString>
#include <QStringList>

namespace cadhost::render {

struct FontChoice {
    QString family;
    bool bold = false;
    bool italic = false;
};

class TextFonts {
public:
    // The face for a text style (null: the drawing's default text).
    FontChoice fontFor(const engine::TextStyle* style);
    // Width of the text set at the given height (cap height) and width factor.
    double textWidth(const QString& text, const FontChoice& font, double height, double widthFactor);
    // Pixel size that gives a cap height of 1 in this face.
    double emPerCapHeight(const FontChoice& font);

private:
    QFont fontAtReference(const FontChoice& font) const;
    const QFontMetricsF& metrics(const FontChoice& font);
    QHash<QString, FontChoice> byFile_;
    QHash<QString, QFontMetricsF> metrics_;
    QHash<QString, double> emPerCap_;
    QStringList families_;
};

// A single-line text with its %% codes replaced: %%d degree, %%p plus-minus,
// %%c diameter, %%% percent, %%nnn character number; %%o and %%u (over- and
// underline switches) are dropped.
QString plainText(const QString& value);

// A paragraph text as plain lines: formatting groups and codes removed,
// \P and line breaks split lines, \~ is a non-breaking space, \\ \{ \} literals.
QStringList plainParagraphs(const QString& value);

} // namespace cadhost::render
