#include "model/drawing.h"

namespace cadhost::engine {

std::shared_ptr<Drawing> Drawing::createNew()
{
    return std::make_shared<Drawing>();
}

} // namespace cadhost::engine
