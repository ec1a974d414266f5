#include "model/group_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace cadhost::engine {

std::string_view trimmed(std::string_view text)
{
    std::size_t b = 0;
    std::size_t e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t'))
        ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t' || text[e - 1] == '\r'))
        --e;
    return text.substr(b, e - b);
}

double toDouble(std::string_view text, double fallback)
{
    std::string_view t = trimmed(text);
    if (!t.empty() && t.front() == '+')
        t.remove_prefix(1);
    double v = 0.0;
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || t.empty())
        return fallback;
    (void)ptr;
    return v;
}

std::int16_t colorIndexOf(std::string_view text)
{
    const long long index = toInteger(text);
    return std::int16_t(std::llabs(index) > 257 ? 256 : index);
}

std::uint32_t trueColorOf(std::string_view text)
{
    return std::uint32_t(toInteger(text)) & 0xffffffu;
}

long long toInteger(std::string_view text, long long fallback)
{
    std::string_view t = trimmed(text);
    if (!t.empty() && t.front() == '+')
        t.remove_prefix(1);
    long long v = 0;
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec == std::errc() && ptr == t.data() + t.size() && !t.empty())
        return v;
    // Some writers put reals where integers belong ("1.0").
    double d = toDouble(t, std::nan(""));
    if (std::isfinite(d) && std::fabs(d) < 9.2e18)
        return static_cast<long long>(d);
    return fallback;
}

bool GroupCursor::next(Group& group)
{
    const char* const base = text_.data();
    const char* const end = base + text_.size();
    const char* p = base + pos_;
    if (p >= end)
        return false;
    // The code line: blanks, an optional sign, digits, blanks, the line end.
    const char* q = p;
    while (q < end && (*q == ' ' || *q == '\t'))
        ++q;
    const bool negative = q < end && *q == '-';
    if (negative)
        ++q;
    const char* digits = q;
    int code = 0;
    while (q < end && static_cast<unsigned>(*q - '0') < 10 && q - digits < 5)
        code = code * 10 + (*q++ - '0');
    const bool hasDigits = q != digits;
    while (q < end && (*q == ' ' || *q == '\t' || *q == '\r'))
        ++q;
    if (negative)
        code = -code;
    if (!hasDigits || (q < end && *q != '\n') || code < -5 || code > 1071) {
        // Blank lines after the last group end the text.
        if (!hasDigits && !negative && (q >= end || *q == '\n')) {
            const char* rest = q;
            while (rest < end && (*rest == ' ' || *rest == '\t' || *rest == '\r' || *rest == '\n'))
                ++rest;
            if (rest == end) {
                pos_ = text_.size();
                return false;
            }
        }
        const char* lineEnd = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)));
        std::string_view shown(p, std::size_t((lineEnd ? lineEnd : end) - p));
        shown = trimmed(shown.substr(0, 40));
        error_ = QStringLiteral("line %1: expected a group code, found \"%2\"")
                     .arg(line_)
                     .arg(QString::fromLatin1(shown.data(), qsizetype(shown.size())));
        return false;
    }
    if (q >= end) {
        error_ = QStringLiteral("line %1: the file ends after group code %2 without its value").arg(line_).arg(code);
        return false;
    }
    // The value line.
    const char* v = q + 1;
    if (v > end) {
        error_ = QStringLiteral("line %1: the file ends after group code %2 without its value").arg(line_).arg(code);
        return false;
    }
    const void* nl = std::memchr(v, '\n', std::size_t(end - v));
    const char* valueEnd = nl ? static_cast<const char*>(nl) : end;
    if (!nl && v == end) {
        error_ = QStringLiteral("line %1: the file ends after group code %2 without its value").arg(line_).arg(code);
        return false;
    }
    std::size_t len = std::size_t(valueEnd - v);
    if (len > 0 && v[len - 1] == '\r')
        --len;
    group.code = code;
    group.value = std::string_view(v, len);
    group.offset = pos_;
    group.line = line_;
    line_ += 2;
    pos_ = nl ? std::size_t(valueEnd + 1 - base) : text_.size();
    return true;
}

std::vector<Group> groupsOf(std::string_view text)
{
    std::vector<Group> out;
    GroupCursor cursor(text);
    Group g;
    while (cursor.next(g))
        out.push_back(g);
    return out;
}

void appendGroup(std::string& out, int code, std::string_view value, std::string_view lineEnding)
{
    char buf[16];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, code);
    (void)ec;
    const std::size_t n = end - buf;
    if (n < 3)
        out.append(3 - n, ' ');
    out.append(buf, n);
    out.append(lineEnding);
    out.append(value);
    out.append(lineEnding);
}

std::string rewriteGroups(std::string_view text, std::string_view lineEnding,
                          const std::function<bool(const Group& group, std::string* value)>& edit)
{
    std::string out;
    out.reserve(text.size() + 64);
    GroupCursor cursor(text);
    Group g;
    std::string value;
    while (cursor.next(g)) {
        value.assign(g.value);
        if (!edit(g, &value))
            continue;
        if (value == g.value)
            out.append(text.substr(g.offset, cursor.offset() - g.offset));
        else
            appendGroup(out, g.code, value, lineEnding);
    }
    return out;
}

std::string numberText(double value)
{
    if (!std::isfinite(value))
        value = 0.0;
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    (void)ec;
    std::string s(buf, end);
    if (s.find_first_of(".eEn") == std::string::npos)
        s += ".0";
    return s;
}

void appendGroup(std::string& out, int code, double value, std::string_view lineEnding)
{
    appendGroup(out, code, std::string_view(numberText(value)), lineEnding);
}

void appendGroupInt(std::string& out, int code, long long value, std::string_view lineEnding)
{
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    (void)ec;
    // Integer values are right-aligned in six columns, as the codes are in three.
    const std::size_t n = end - buf;
    std::string v;
    if (n < 6)
        v.append(6 - n, ' ');
    v.append(buf, n);
    appendGroup(out, code, std::string_view(v), lineEnding);
}

} // namespace cadhost::engine
