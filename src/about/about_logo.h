#pragma once
#include <QPixmap>

namespace tessaro::about {

// The program's logo: a sheet laid with mosaic tiles, one of them lifted,
// drawn at side x side pixels.
QPixmap tessaroLogo(int side);

} // namespace tessaro::about
