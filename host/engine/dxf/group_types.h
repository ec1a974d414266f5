#pragma once
// What kind of value each DXF group code carries.

namespace cadhost::engine::dxf {

enum class ValueType { Text, Real, Int16, Int32, Int64, Bool, Binary, Handle };

ValueType valueTypeOf(int code);

} // namespace cadhost::engine::dxf
