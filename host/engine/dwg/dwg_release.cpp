#include "dwg_release.h"

namespace cadhost::engine::dwg {

namespace {
struct ReleaseName {
    Release release;
    std::string_view version;
    std::string_view name;
};
constexpr ReleaseName kReleases[] = {
    {Release::R13, "AC1012", "R13"},   {Release::R14, "AC1014", "R14"},   {Release::R2000, "AC1015", "2000"},
    {Release::R2004, "AC1018", "2004"}, {Release::R2007, "AC1021", "2007"}, {Release::R2010, "AC1024", "2010"},
    {Release::R2013, "AC1027", "2013"}, {Release::R2018, "AC1032", "2018"},
};
} // namespace

std::optional<Release> releaseFromVersion(std::string_view version)
{
    for (const auto& r : kReleases)
        if (r.version == version)
            return r.release;
    return std::nullopt;
}

std::string_view versionText(Release release)
{
    for (const auto& r : kReleases)
        if (r.release == release)
            return r.version;
    return {};
}

std::string_view releaseName(Release release)
{
    for (const auto& r : kReleases)
        if (r.release == release)
            return r.name;
    return {};
}

} // namespace cadhost::engine::dwg
