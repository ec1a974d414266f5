#include "model/handle.h"

namespace cadhost::engine {

QString handleText(Handle handle)
{
    return QString::number(handle, 16).toUpper();
}

Handle parseHandle(std::string_view text)
{
    Handle value = 0;
    int digits = 0;
    for (char c : text) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else if (c == ' ' || c == '\t')
            continue;
        else
            return 0;
        if (++digits > 16)
            return 0;
        value = value << 4 | Handle(d);
    }
    return value;
}

} // namespace cadhost::engine
