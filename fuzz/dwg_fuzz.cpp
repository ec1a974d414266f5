// Feeds arbitrary bytes to the DWG reader: it must answer with a drawing or
// an error, never crash, hang or run out of memory.

#include "dwg/dwg_reader.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    cadhost::engine::dwg::ReadResult result =
        cadhost::engine::dwg::readDwg(std::string_view(reinterpret_cast<const char*>(data), size));
    (void)result;
    return 0;
}
