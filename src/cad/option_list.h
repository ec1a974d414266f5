#pragma once
// One of the drop-down lists the plot options are chosen from, as the fill
// operations see it.

#include <QString>

namespace tessaro::cad {

class OptionList {
public:
    virtual ~OptionList() = default;
    // Removes every entry; the shown text may stay.
    virtual void clear() = 0;
    // Appends an entry without changing the shown text.
    virtual void addItem(const QString& text) = 0;
    // Sets the shown text; this counts as a change of the text.
    virtual void setText(const QString& text) = 0;
    virtual int count() const = 0;
};

} // namespace tessaro::cad
