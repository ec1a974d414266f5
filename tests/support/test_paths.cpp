#include "support/test_paths.h"

namespace tessaro::testing {

QString binDir()
{
    return qEnvironmentVariable("TESSARO_BIN_DIR", QStringLiteral(TESSARO_TEST_BIN_DIR));
}

} // namespace tessaro::testing
