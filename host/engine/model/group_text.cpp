#include "model/group_text.h"

#include <charconv>
#include <cmath>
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

bool GroupCursor::readLine(std::string_view& out)
{
    if (pos_ >= text_.size())
        return false;
    const char* begin = text_.data() + pos_;
    const std::size_t left = text_.size() - pos_;
    const void* nl = std::memchr(begin, '\n', left);
    std::size_t len = nl ? static_cast<const char*>(nl) - begin : left;
    pos_ += nl ? len + 1 : len;
    if (len > 0 && begin[len - 1] == '\r')
        --len;
    out = std::string_view(begin, len);
    ++line_;
    return true;
}

bool GroupCursor::next(Group& group)
{
    error_.clear();
    // Blank lines between groups are tolerated only at the very end.
    const std::size_t start = pos_;
    const std::size_t startLine = line_;
    std::string_view codeLine;
    if (!readLine(codeLine))
        return false;
    std::string_view c = trimmed(codeLine);
    if (c.empty() && pos_ >= text_.size())
        return false;
    int code = 0;
    auto [ptr, ec] = std::from_chars(c.data(), c.data() + c.size(), code);
    if (ec != std::errc() || ptr != c.data() + c.size() || code < -5 || code > 1071) {
        error_ = QStringLiteral("line %1: expected a group code, found \"%2\"")
                     .arg(startLine)
                     .arg(QString::fromLatin1(codeLine.substr(0, 40).data(), qsizetype(std::min<std::size_t>(codeLine.size(), 40))));
        pos_ = start;
        line_ = startLine;
        return false;
    }
    std::string_view value;
    if (!readLine(value)) {
        error_ = QStringLiteral("line %1: the file ends after group code %2 without its value").arg(startLine).arg(code);
        pos_ = start;
        line_ = startLine;
        return false;
    }
    group.code = code;
    group.value = value;
    group.offset = start;
    group.line = startLine;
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
