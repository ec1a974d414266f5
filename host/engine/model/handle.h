#pragma once
// Object handles: the hexadecimal identifiers every record of a drawing carries.

#include <QString>

#include <cstdint>
#include <string_view>

namespace cadhost::engine {

// 0 means "no handle" (records of old releases have none).
using Handle = std::uint64_t;

// Upper-case hexadecimal without leading zeros, as drawings store it; "0" for 0.
QString handleText(Handle handle);
// Parses hexadecimal text; 0 when the text is empty or not hexadecimal.
Handle parseHandle(std::string_view text);

} // namespace cadhost::engine
