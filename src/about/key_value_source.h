#pragma once
#include <QString>

namespace tessaro::about {

// Root of the machine-wide keys.
constexpr quint32 HKeyLocalMachine = 0x80000002;
// Query and set values, create and enumerate sub-keys, notify, create links,
// read control.
constexpr quint32 KeyAccessMask = 0x2003F;
// Value type of a NUL-terminated string.
constexpr quint32 RegSz = 1;
// Result code of a call that worked.
constexpr long KeySuccess = 0;
// Result code of a query whose value does not fit the buffer.
constexpr long KeyMoreData = 234;
// Bytes of the buffer a value is read into.
constexpr quint32 ValueBufferSize = 1024;

// A store of named values under hierarchical keys, read the way the system
// information lookup reads it: open a key, query one value, close the key.
class KeyValueSource {
public:
    using KeyHandle = quintptr;

    virtual ~KeyValueSource() = default;
    // KeySuccess and the opened key in *key, or any other code.
    virtual long openKey(quint32 root, const QString& keyName, quint32 options, quint32 accessMask,
                         KeyHandle* key) = 0;
    // Copies the value into buffer, whose size *size gives on entry.
    // KeySuccess with the value's type in *type and the number of bytes
    // written in *size, or any other code.
    virtual long queryValue(KeyHandle key, const QString& valueName, quint32* type, char* buffer,
                            quint32* size) = 0;
    virtual void closeKey(KeyHandle key) = 0;
};

} // namespace tessaro::about
