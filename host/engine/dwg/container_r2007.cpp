// The container of release 2007.

#include "bit_reader.h"
#include "container.h"

namespace cadhost::engine::dwg {

Container readContainerR2007(const std::uint8_t*, std::size_t, Release)
{
    throw DecodeError("drawings saved in the 2007 format (AC1021) cannot be read yet");
}

} // namespace cadhost::engine::dwg
