#include "about/desktop_system_info.h"
#include "about/start_sys_info.h"
#include "fake_key_values.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tessaro::about;
using namespace tessaro::testing;

namespace {

const QString unavailable = "plain|Tessaro|System Information Is Unavailable At This Time";

class SysInfo : public ::testing::Test {
protected:
    FakeKeyValues source;
    FakeStarter starter;
    FakeMessageBoxes boxes;
};

class FixedLocator : public SystemToolLocator {
public:
    explicit FixedLocator(QString path) : path_(std::move(path)) {}
    QString locate() const override { return path_; }

private:
    QString path_;
};

} // namespace

TEST_F(SysInfo, StartsTheProgramOfTheFirstLocationWithoutLookingFurther)
{
    source.putString(SysInfoPathKey, "PATH", "/opt/info/sysinfo");
    source.putString(SysInfoFolderKey, "MSINFO", "/opt/other");
    starter.startable << "/opt/info/sysinfo";
    StartSysInfo(source, starter, boxes);
    EXPECT_EQ(starter.started, QStringList({"/opt/info/sysinfo"}));
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_FALSE(source.calls.join('\n').contains("Shared Tools Location"));
}

TEST_F(SysInfo, FirstLocationThatCannotStartIsReported)
{
    source.putString(SysInfoPathKey, "PATH", "/opt/info/gone");
    source.putString(SysInfoFolderKey, "MSINFO", "/opt/other");
    starter.existing << "/opt/other/MSINFO32.EXE";
    starter.startable << "/opt/other/MSINFO32.EXE";
    StartSysInfo(source, starter, boxes);
    EXPECT_TRUE(starter.started.isEmpty());
    EXPECT_EQ(boxes.shown, QStringList({unavailable}));
}

TEST_F(SysInfo, SecondLocationStartsTheProgramFileInItsFolder)
{
    struct Case {
        const char* what;
        bool exists;
        bool startable;
        bool started;
    };
    for (const Case& c : {Case{"file there", true, true, true}, Case{"file missing", false, true, false},
                          Case{"file there but will not start", true, false, false}}) {
        SCOPED_TRACE(c.what);
        FakeKeyValues source;
        FakeStarter starter;
        FakeMessageBoxes boxes;
        source.putString(SysInfoFolderKey, "MSINFO", "/opt/info");
        if (c.exists)
            starter.existing << "/opt/info/MSINFO32.EXE";
        if (c.startable)
            starter.startable << "/opt/info/MSINFO32.EXE";
        StartSysInfo(source, starter, boxes);
        EXPECT_EQ(starter.started, c.started ? QStringList({"/opt/info/MSINFO32.EXE"}) : QStringList());
        EXPECT_EQ(boxes.shown, c.started ? QStringList() : QStringList({unavailable}));
    }
}

TEST_F(SysInfo, NoLocationAtAllIsReported)
{
    StartSysInfo(source, starter, boxes);
    EXPECT_EQ(boxes.shown, QStringList({unavailable}));
}

TEST_F(SysInfo, DesktopSourceOffersTheLocatedTool)
{
    FixedLocator locator("/usr/bin/kinfocenter");
    DesktopKeyValueSource desktop(locator);
    starter.startable << "/usr/bin/kinfocenter";
    StartSysInfo(desktop, starter, boxes);
    EXPECT_EQ(starter.started, QStringList({"/usr/bin/kinfocenter"}));
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(SysInfo, DesktopSourceWithoutToolOrWithAPathTooLongIsReported)
{
    for (const QString& path : {QString(), "/" + QString(1100, 'p')}) {
        FixedLocator locator(path);
        DesktopKeyValueSource desktop(locator);
        FakeMessageBoxes boxes;
        StartSysInfo(desktop, starter, boxes);
        EXPECT_TRUE(starter.started.isEmpty());
        EXPECT_EQ(boxes.shown, QStringList({unavailable}));
    }
}

TEST(PathToolLocator, FindsTheFirstKnownExecutableTool)
{
    QTemporaryDir dir;
    const auto place = [&](const QString& name, bool executable) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.close();
        file.setPermissions(executable ? QFile::ReadOwner | QFile::ExeOwner : QFile::ReadOwner);
    };
    const PathToolLocator locator({dir.path()});
    EXPECT_TRUE(locator.locate().isEmpty());

    place("gnome-system-monitor", true);
    place("hardinfo", false); // not executable: passed over
    place("some-other-tool", true);
    EXPECT_EQ(locator.locate(), dir.filePath("gnome-system-monitor"));

    place("kinfocenter", true); // earlier in the list
    EXPECT_EQ(locator.locate(), dir.filePath("kinfocenter"));
}
