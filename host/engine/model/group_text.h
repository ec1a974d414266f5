#pragma once
// The text form of records: DXF group-code and value lines.
//
// Raw records (model/raw_record.h) are kept in this form. GroupCursor walks
// such text one group at a time without allocating; the append functions make
// it. Code lines are right-aligned in three columns, as CAD applications write
// them.

#include "model/raw_record.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace cadhost::engine {

struct Group {
    int code = 0;
    std::string_view value;       // without the line end
    std::size_t offset = 0;       // where the group's code line starts in the text
    std::size_t line = 0;         // 1-based line number of the code line
};

class GroupCursor {
public:
    explicit GroupCursor(std::string_view text, std::size_t firstLine = 1) : text_(text), line_(firstLine) {}

    // Reads the next group. Returns false at the end of the text, or when the
    // text is malformed; then error() says why (it stays empty at a clean end).
    // After an error the cursor does not move.
    bool next(Group& group);
    const QString& error() const { return error_; }
    std::size_t offset() const { return pos_; }
    std::size_t line() const { return line_; }
    bool atEnd() const { return pos_ >= text_.size(); }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t line_ = 1;
    QString error_;
};

// All groups of a record's text. Malformed text ends the list.
std::vector<Group> groupsOf(std::string_view text);

// Appends one group in text form.
void appendGroup(std::string& out, int code, std::string_view value, std::string_view lineEnding);
void appendGroup(std::string& out, int code, double value, std::string_view lineEnding);
void appendGroupInt(std::string& out, int code, long long value, std::string_view lineEnding);

// Copies a record's text group by group. For each group, edit decides: it
// returns false to drop the group, or true to keep it, after optionally
// putting a new value into *value.
std::string rewriteGroups(std::string_view text, std::string_view lineEnding,
                          const std::function<bool(const Group& group, std::string* value)>& edit);

// Number text as DXF writes it: shortest form that reads back to the same value.
std::string numberText(double value);

// Reading values. Leading and trailing blanks are ignored; text that is not a
// number gives the fallback.
double toDouble(std::string_view text, double fallback = 0.0);
long long toInteger(std::string_view text, long long fallback = 0);
// Colours of objects: an index (0 by block, 256 by layer; out of range
// counts as by layer) and a true colour 0xRRGGBB.
std::int16_t colorIndexOf(std::string_view text);
std::uint32_t trueColorOf(std::string_view text);
std::string_view trimmed(std::string_view text);

} // namespace cadhost::engine
