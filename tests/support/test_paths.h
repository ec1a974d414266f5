#pragma once
#include <QString>

namespace tessaro::testing {

// Folder of the built programs (cadhost, tessaro, automation-classes.ini):
// $TESSARO_BIN_DIR when set, otherwise the build tree's bin folder.
QString binDir();

} // namespace tessaro::testing
