#pragma once
#include <QString>

namespace tessaro::about {

// "Version 1.0.06": major, minor, and the revision with at least two digits.
QString versionText(int major, int minor, int revision);

} // namespace tessaro::about
