#pragma once
// The releases of the drawing file format this reader knows.

#include <optional>
#include <string_view>

namespace cadhost::engine::dwg {

enum class Release { R13, R14, R2000, R2004, R2007, R2010, R2013, R2018 };

// The release named by the six-byte version text at the start of a file.
std::optional<Release> releaseFromVersion(std::string_view version);
// The version text of a release, such as "AC1015".
std::string_view versionText(Release release);
// The name users know it by, such as "2000".
std::string_view releaseName(Release release);

} // namespace cadhost::engine::dwg
