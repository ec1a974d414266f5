#include "about/get_key_value.h"
#include "fake_key_values.h"

#include <gtest/gtest.h>

using namespace tessaro::about;
using tessaro::testing::FakeKeyValues;

namespace {

const QString key = "SOFTWARE\\Vendor\\Tool";

} // namespace

TEST(GetKeyValue, TrimsTheValueAsTheQueryReportsIt)
{
    struct Case {
        const char* what;
        FakeKeyValues::Value value;
        QString expected;
    };
    const Case cases[] = {
        {"terminator dropped", {RegSz, QByteArray("/usr/bin/tool\0", 14), 14}, "/usr/bin/tool"},
        {"no terminator keeps the last character", {RegSz, "/usr/bin/tool", 13}, "/usr/bin/tool"},
        {"cut at the reported size", {RegSz, QByteArray("/usr/bin/tool\0", 14), 4}, "/usr"},
        {"empty string", {RegSz, QByteArray("\0", 1), 1}, ""},
        {"nothing written", {RegSz, "", 0}, ""},
        {"only the last NUL is dropped", {RegSz, QByteArray("ab\0\0", 4), 4}, QString::fromUtf8("ab\0", 3)},
        {"reported size past the buffer", {RegSz, QByteArray(1024, 'x'), 5000}, QString(1024, 'x')},
        {"number value", {4, QByteArray("\x2a\0\0\0", 4), 4}, ""},
        {"expandable string is not read as text", {2, QByteArray("%HOME%\0", 7), 7}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeKeyValues source;
        source.put(key, "Path", c.value);
        QString text = "left over";
        EXPECT_TRUE(GetKeyValue(source, HKeyLocalMachine, key, "Path", text));
        EXPECT_EQ(text, c.expected);
        EXPECT_EQ(source.calls,
                  QStringList({"open 80000002 " + key + " 0 2003f", "query 7 Path 1024", "close 7"}));
    }
}

TEST(GetKeyValue, FailureGivesFalseAndAnEmptyText)
{
    FakeKeyValues source;
    source.putString(key, "Other", "x");

    QString text = "left over";
    EXPECT_FALSE(GetKeyValue(source, HKeyLocalMachine, "SOFTWARE\\Missing", "Path", text));
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(source.calls, QStringList({"open 80000002 SOFTWARE\\Missing 0 2003f"}));

    source.calls.clear();
    text = "left over";
    EXPECT_FALSE(GetKeyValue(source, HKeyLocalMachine, key, "Path", text));
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(source.calls, QStringList({"open 80000002 " + key + " 0 2003f", "query 7 Path 1024", "close 7"}));
}
