#pragma once
// The class section: the kinds of object whose type numbers the drawing
// assigns itself (500 and up).

#include "container.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cadhost::engine::dwg {

struct DwgClass {
    int number = 0;               // the object type number it stands for
    int proxyFlags = 0;
    std::string appName;
    std::string cppName;
    std::string dxfName;          // "LWPOLYLINE", "LAYOUT" ...
    bool wasZombie = false;
    bool isEntity = false;
};

// Reads the classes; throws DecodeError when the section is damaged.
std::vector<DwgClass> readClasses(const Container& container);

} // namespace cadhost::engine::dwg
