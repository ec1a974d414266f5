// Names on the automation bus and how failures travel.

#include "automation/bus_contract.h"
#include "automation/dbus_object.h"

#include <gtest/gtest.h>

namespace tessaro::automation {
namespace {

TEST(BusContract, ServiceNamesOfClassIdentifiers)
{
    struct Case {
        const char* classId;
        const char* service;      // empty: not a valid identifier
        const char* independent;  // the version-independent identifier
    };
    const Case cases[] = {
        {"AutoCAD.Application.17", "org.tessaro.Automation.AutoCAD_Application_17", "AutoCAD.Application"},
        {"AutoCAD.Application.16.2", "org.tessaro.Automation.AutoCAD_Application_16_2", "AutoCAD.Application"},
        {"AutoCAD.Application", "org.tessaro.Automation.AutoCAD_Application", "AutoCAD.Application"},
        {"Plain", "org.tessaro.Automation.Plain", "Plain"},
        {"", "", ""},
        {"17.Application", "", "17.Application"},
        {"AutoCAD..Application", "", "AutoCAD..Application"},
        {"AutoCAD.Application.", "", "AutoCAD.Application."},
        {"Auto-CAD.Application", "", "Auto-CAD.Application"},
        {"AutoCAD Application", "", "AutoCAD Application"},
        {"AutoCAD/Application", "", "AutoCAD/Application"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.classId);
        EXPECT_EQ(bus::serviceNameFor(c.classId), QString(c.service));
        EXPECT_EQ(bus::versionIndependentId(c.classId), QString(c.independent));
    }
    EXPECT_TRUE(bus::serviceNameFor(QString(300, u'A')).isEmpty());
}

TEST(BusContract, ErrorNamesCarryTheNumber)
{
    for (long number : {0L, 5L, 438L, 1002L, 2147483647L, -2147467259L}) {
        SCOPED_TRACE(number);
        EXPECT_EQ(bus::errorNumberOf(bus::errorNameFor(number)), number);
    }
    EXPECT_EQ(bus::errorNameFor(1005), "org.tessaro.Automation.Error.E1005");
    for (const char* other : {"org.freedesktop.DBus.Error.Failed", "org.tessaro.Automation.Error.E",
                              "org.tessaro.Automation.Error.E12x", "org.tessaro.Automation.Error.E99999999999999999999"})
        EXPECT_EQ(bus::errorNumberOf(other), std::nullopt) << other;
}

TEST(BusContract, BusErrorsBecomeResults)
{
    struct Case {
        const char* name;
        const char* message;
        long number;
        const char* description;
    };
    const Case cases[] = {
        {"org.tessaro.Automation.Error.E1005", "No database", 1005, "No database"},
        {"org.freedesktop.DBus.Error.ServiceUnknown", "The name :1.4 was not provided", ErrServerGone,
         "The automation server does not exist or has stopped running"},
        {"org.freedesktop.DBus.Error.NoReply", "Message recipient disconnected", ErrServerGone,
         "The automation server does not exist or has stopped running"},
        {"org.freedesktop.DBus.Error.Disconnected", "Not connected", ErrServerGone,
         "The automation server does not exist or has stopped running"},
        {"org.freedesktop.DBus.Error.AccessDenied", "Refused", ErrAutomation, "Refused"},
        {"org.freedesktop.DBus.Error.UnknownMethod", "", ErrAutomation, "org.freedesktop.DBus.Error.UnknownMethod"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result result = errorResult(c.name, c.message);
        EXPECT_EQ(result.errorNumber(), c.number);
        EXPECT_EQ(result.description(), QString(c.description));
    }
}

} // namespace
} // namespace tessaro::automation
