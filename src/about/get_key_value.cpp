#include "about/get_key_value.h"

#include <QByteArray>

namespace tessaro::about {

bool GetKeyValue(KeyValueSource& source, quint32 KeyRoot, const QString& KeyName, const QString& SubKeyRef,
                 QString& KeyVal)
{
    KeyVal.clear();
    KeyValueSource::KeyHandle key = 0;
    if (source.openKey(KeyRoot, KeyName, 0, KeyAccessMask, &key) != KeySuccess)
        return false;

    QByteArray buffer(ValueBufferSize, '\0');
    quint32 type = 0;
    quint32 size = ValueBufferSize;
    if (source.queryValue(key, SubKeyRef, &type, buffer.data(), &size) != KeySuccess) {
        source.closeKey(key);
        return false;
    }

    buffer.truncate(qMin(size, ValueBufferSize));
    if (!buffer.isEmpty() && buffer.back() == '\0')
        buffer.chop(1); // the stored terminator
    if (type == RegSz)
        KeyVal = QString::fromUtf8(buffer);
    source.closeKey(key);
    return true;
}

} // namespace tessaro::about
