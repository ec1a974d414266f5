#pragma once
// From 2007 on, the texts of an object or section sit in their own stream
// at the end of its data, found by walking back from the data's end.

#include "bit_reader.h"

namespace cadhost::engine::dwg {

// A reader of the string stream of data that ends at endBit (a position in
// `data`). When the data has no strings, the reader is empty (reading from it
// fails). Throws DecodeError when the stream's size does not fit. Also sets
// *stringStart, when given, to where the stream starts (endBit - 1 without one).
BitReader stringStreamOf(const BitReader& data, std::size_t endBit, std::size_t* stringStart = nullptr);

} // namespace cadhost::engine::dwg
