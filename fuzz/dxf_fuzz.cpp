// Feeds arbitrary bytes to the DXF reader: it must answer with a drawing or
// an error, never crash, hang or run out of memory. A drawing it accepts is
// written back and read again, which must succeed as well.

#include "dxf/dxf_reader.h"
#include "dxf/dxf_writer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace cadhost::engine;
    auto bytes = std::make_shared<const std::string>(reinterpret_cast<const char*>(data), size);
    const dxf::ReadResult first = dxf::readDxf(bytes);
    if (!first.drawing)
        return 0;
    QString error;
    const std::string text = dxf::writeDxf(*first.drawing, &error);
    if (!error.isEmpty())
        return 0;
    const dxf::ReadResult second = dxf::readDxf(std::make_shared<const std::string>(text));
    if (!second.drawing)
        std::abort(); // what the writer makes must read back
    return 0;
}
