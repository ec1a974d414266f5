#pragma once
#include "about/key_value_source.h"

namespace tessaro::about {

// Reads the value SubKeyRef of the key KeyName under KeyRoot as text.
// True when the value was read: a string value gives its text without the
// stored terminator; any other type gives an empty text. False with an empty
// text when the key cannot be opened or the value cannot be read.
bool GetKeyValue(KeyValueSource& source, quint32 KeyRoot, const QString& KeyName, const QString& SubKeyRef,
                 QString& KeyVal);

} // namespace tessaro::about
