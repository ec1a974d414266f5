#include "about/about_dialog.h"
#include "about/version_text.h"
#include "fake_key_values.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace tessaro::about;

namespace {

QString labelText(const QWidget& box, const char* name)
{
    const auto* label = box.findChild<QLabel*>(name);
    return label ? label->text() : QString("<no %1>").arg(name);
}

} // namespace

TEST(VersionText, RevisionHasAtLeastTwoDigits)
{
    struct Case {
        int major, minor, revision;
        const char* expected;
    };
    for (const Case& c : {Case{1, 0, 6, "Version 1.0.06"}, Case{1, 0, 12, "Version 1.0.12"},
                          Case{2, 10, 0, "Version 2.10.00"}, Case{1, 0, 123, "Version 1.0.123"}})
        EXPECT_EQ(versionText(c.major, c.minor, c.revision), c.expected);
}

TEST(AboutBox, ShowsTheProgramsTextsAndVersion)
{
    frmAbout box({});
    EXPECT_EQ(box.windowTitle(), "About Tessaro");
    EXPECT_FALSE(box.isModal());
    EXPECT_EQ(labelText(box, "lblVersion"),
              versionText(TESSARO_VERSION_MAJOR, TESSARO_VERSION_MINOR, TESSARO_VERSION_PATCH));
    const QStringList title = labelText(box, "lblTitle").split("\r\n");
    ASSERT_EQ(title.size(), 2);
    EXPECT_EQ(title[0], "Tessaro - AutoCAD Batch Plot Utility");
    EXPECT_FALSE(title[1].isEmpty());
    EXPECT_EQ(labelText(box, "lblDescription"), "This application Opens and Prints Autocad Drawings in Batch Mode.");
    const QString warning = labelText(box, "lblWarning");
    EXPECT_FALSE(warning.contains('\n'));
    EXPECT_EQ(warning.count(". ") + 1, 4);
    EXPECT_FALSE(box.findChild<QLabel*>("Image1")->pixmap().isNull());
    EXPECT_EQ(box.findChildren<QFrame*>("Line1").size(), 2);
    EXPECT_EQ(box.findChild<QPushButton*>("cmdOK")->text(), "OK");
    EXPECT_EQ(box.findChild<QPushButton*>("cmdSysInfo")->text(), "&System Info...");
}

TEST(AboutBox, ButtonsCloseAndStartTheSystemInformation)
{
    int started = 0;
    frmAbout box([&] { ++started; });
    box.show();
    box.findChild<QPushButton*>("cmdSysInfo")->click();
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(box.isVisible());
    box.findChild<QPushButton*>("cmdOK")->click();
    EXPECT_FALSE(box.isVisible());
}

TEST(AboutBox, OneModelessBoxPerOwner)
{
    QWidget owner;
    owner.show();
    tessaro::testing::FakeMessageBoxes boxes;
    QPointer<frmAbout> first = showAboutBox(&owner, boxes);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(first->isModal());
    EXPECT_EQ(showAboutBox(&owner, boxes), first.data());
    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_NE(showAboutBox(&owner, boxes), nullptr);
}
