#pragma once
// The THUMBNAILIMAGE section: the embedded preview as hexadecimal chunks.

#include <QByteArray>

#include <string>
#include <string_view>

namespace cadhost::engine::dxf {

// The preview bytes of the section's text (groups 90 and 310).
QByteArray previewBytes(std::string_view sectionBody);
// The section's text for the bytes.
std::string previewSectionBody(const QByteArray& bytes, std::string_view lineEnding);

} // namespace cadhost::engine::dxf
