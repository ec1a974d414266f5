#pragma once
// The user's plot choices and the rules the plot engine applies to them.

#include <QString>

#include <optional>

namespace tessaro::cad {

struct PlotOptions {
    QString CadPrinter, CadPaper, CadCTB;
    bool Landscape = true;
    qint16 Copies = 0;
};

// A paper or plot style text counts as not chosen when it is empty or still
// holds one of the "Select ..." placeholders. The default "0" is a choice.
bool isNotChosen(const QString& text);
// The same for the device text, which is also not chosen when it is "None".
bool isPrinterNotChosen(const QString& text);

// Whether a character typed into the copies box is kept: digits and backspace.
bool isCopiesCharacter(QChar c);
// The number of copies a copies text stands for, or nothing when the text
// leaves the current number as it is (empty, not a number, not above 0, more
// than 32767). A fractional number goes to the nearest whole one, halves to
// the even neighbour.
std::optional<qint16> copiesFromText(const QString& text);

} // namespace tessaro::cad
