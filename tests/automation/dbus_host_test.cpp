// The automation client against real CAD hosts on a private session bus.

#include "automation/bus_contract.h"
#include "automation/dbus_connector.h"
#include "automation/dbus_object.h"
#include "cad/cad_connection.h"
#include "private_session_bus.h"
#include "support/test_paths.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSize>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <signal.h>

namespace tessaro::automation {
namespace {

using tessaro::testing::binDir;

const QString kVersioned = QStringLiteral("AutoCAD.Application.17");
const QString kIndependent = QStringLiteral("AutoCAD.Application");

QDBusConnectionInterface* daemon()
{
    return QDBusConnection::sessionBus().interface();
}

// Waits, with a bound, until nobody owns the bus name.
bool waitUntilUnowned(const QString& service, int ms = 5000)
{
    const QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        if (!daemon()->isServiceRegistered(service).value())
            return true;
        QThread::msleep(20);
    }
    return false;
}

QString serviceOf(const ObjectRef& object)
{
    auto remote = std::dynamic_pointer_cast<DBusObject>(object);
    return remote ? remote->service() : QString();
}

QString pathOf(const ObjectRef& object)
{
    auto remote = std::dynamic_pointer_cast<DBusObject>(object);
    return remote ? remote->path() : QString();
}

void killOwner(const QString& service)
{
    const QDBusReply<uint> pid = daemon()->servicePid(service);
    if (pid.isValid())
        ::kill(pid_t(pid.value()), SIGKILL);
    waitUntilUnowned(service);
}

class BusHostTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { busError_ = testing::usePrivateSessionBus(); }

    void SetUp() override
    {
        ASSERT_TRUE(busError_.isEmpty()) << busError_.toStdString();
        ASSERT_TRUE(QFile::exists(binDir() + "/cadhost")) << "cadhost not built in " << binDir().toStdString();
    }

    // Every host a test started, whichever way, ends with the test.
    void TearDown() override
    {
        for (const QString& id : cad::CadConnection::attachOrder())
            killOwner(bus::serviceNameFor(id));
    }

    ObjectRef startHost()
    {
        const Result created = connector.create(kVersioned);
        EXPECT_TRUE(created.ok()) << created.description().toStdString();
        return created.object();
    }

    DBusConnector connector{binDir() + "/automation-classes.ini"};

private:
    static QString busError_;
};

QString BusHostTest::busError_;

TEST_F(BusHostTest, CreatedHostIsFoundByAttachAndBySecondClient)
{
    const ObjectRef app = startHost();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(pathOf(app), "/Application");
    EXPECT_FALSE(get(app, "Name").string().isEmpty());

    for (const QString& id : {kVersioned, kIndependent}) {
        const Result attached = connector.attach(id);
        ASSERT_TRUE(attached.ok()) << id.toStdString();
        EXPECT_EQ(serviceOf(attached.object()), serviceOf(app));
    }

    // Another connection reaches the host by its well-known name.
    {
        QDBusConnection second = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "second-client");
        DBusObject secondApp(second, bus::serviceNameFor(kIndependent), bus::kApplicationPath);
        const Result documents = secondApp.get("Documents");
        ASSERT_TRUE(documents.ok()) << documents.description().toStdString();
        EXPECT_TRUE(pathOf(documents.object()).startsWith('/'));
    }
    QDBusConnection::disconnectFromBus("second-client");
}

TEST_F(BusHostTest, ValuesAndObjectsTravelBothWays)
{
    const ObjectRef app = startHost();
    const ObjectRef documents = get(app, "Documents").object();
    ASSERT_NE(documents, nullptr);
    const ObjectRef document = call(documents, "Add").object();
    ASSERT_NE(document, nullptr);

    EXPECT_EQ(get(document, "Name").string(), "Drawing1.dwg");
    EXPECT_EQ(get(document, "Path").string(), "");
    EXPECT_EQ(get(documents, "Count").integer(), 1);
    EXPECT_TRUE(call(document, "SetVariable", {"SDI", 1}).ok());
    EXPECT_EQ(call(document, "GetVariable", {"sdi"}).integer(), 1);
    EXPECT_TRUE(put(app, "Visible", true).ok());
    EXPECT_TRUE(get(app, "visible").boolean());

    // The same object keeps its path; collections enumerate as objects.
    const QList<ObjectRef> items = call(documents, "Items").objects();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(pathOf(items.front()), pathOf(document));
    EXPECT_EQ(pathOf(get(app, "ActiveDocument").object()), pathOf(document));

    // A method without a result gives an empty value.
    const Result regen = call(document, "Regen", {1});
    EXPECT_TRUE(regen.ok());
    EXPECT_FALSE(regen.value().isValid());

    // An object passed back arrives as the host's object (and is the wrong
    // type for Item).
    const Result byObject = call(documents, "Item", {QVariant::fromValue(document)});
    EXPECT_EQ(byObject.errorNumber(), 13);
    EXPECT_EQ(byObject.description(), "Type mismatch: text expected");

    // Values the bus cannot carry fail before they are sent.
    struct Foreign : Dispatch {
        Result get(const QString&) override { return {}; }
        Result put(const QString&, const QVariant&) override { return {}; }
        Result call(const QString&, const QVariantList&) override { return {}; }
    };
    EXPECT_EQ(call(documents, "Item", {QVariant::fromValue(ObjectRef(std::make_shared<Foreign>()))}).errorNumber(),
              ErrTypeMismatch);
    EXPECT_EQ(put(app, "Visible", QVariant::fromValue(QSize(1, 2))).errorNumber(), ErrTypeMismatch);
}

TEST_F(BusHostTest, ErrorsArriveWithNumberAndExactText)
{
    const ObjectRef app = startHost();
    const ObjectRef documents = get(app, "Documents").object();
    struct Case {
        const char* what;
        Result result;
        long number;
        const char* description;
    };
    const Case cases[] = {
        {"no active document", get(app, "ActiveDocument"), 1002, "No document is open, so there is no active document"},
        {"unknown member", get(app, "NoSuchThing"), 438, "Application has no property or method named 'NoSuchThing'"},
        {"add-on program", call(app, "GetInterfaceObject", {"AecX.AecArchBaseApplication.5.0"}), 1008,
         "No add-on program 'AecX.AecArchBaseApplication.5.0' is installed in this host"},
        {"bad index", call(documents, "Item", {5}), 1002, "There is no document at index 5 (0 open)"},
        {"argument count", call(app, "Quit", {1}), 450, "Application.Quit takes 0 to 0 arguments, 1 given"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.result.errorNumber(), c.number);
        EXPECT_EQ(c.result.description(), QString(c.description));
    }

    QTemporaryDir dir;
    const QString missing = dir.filePath("missing.dwg");
    const Result open = call(documents, "Open", {missing, true});
    EXPECT_EQ(open.errorNumber(), 1003);
    EXPECT_TRUE(open.description().contains(missing)) << open.description().toStdString();
}

TEST_F(BusHostTest, MalformedRequestsGetErrorReplies)
{
    const ObjectRef app = startHost();
    const QString service = serviceOf(app);
    auto send = [&](const QString& path, const QString& method, const QVariantList& arguments) {
        QDBusMessage request = QDBusMessage::createMethodCall(service, path, bus::kInterface, method);
        request.setArguments(arguments);
        return QDBusConnection::sessionBus().call(request);
    };
    struct Case {
        const char* what;
        QDBusMessage reply;
        const char* errorName;
    };
    const QVariantMap map{{"a", 1}};
    const Case cases[] = {
        {"wrong signature", send("/Application", "Get", {42}), "org.freedesktop.DBus.Error.InvalidArgs"},
        {"missing argument", send("/Application", "Call", {"Quit"}), "org.freedesktop.DBus.Error.InvalidArgs"},
        {"unknown method", send("/Application", "Frobnicate", {}), "org.freedesktop.DBus.Error.UnknownMethod"},
        {"unknown path", send("/Object/424242", "Get", {"Name"}), "org.tessaro.Automation.Error.E1001"},
        {"root path", send("/", "Get", {"Name"}), "org.tessaro.Automation.Error.E1001"},
        {"unsupported value", send("/Application", "Put", {"Visible", QVariant::fromValue(QDBusVariant(map))}),
         "org.tessaro.Automation.Error.E13"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.reply.type(), QDBusMessage::ErrorMessage);
        EXPECT_EQ(c.reply.errorName(), QString(c.errorName)) << c.reply.errorMessage().toStdString();
    }
    EXPECT_TRUE(get(app, "Name").ok());
}

TEST_F(BusHostTest, KilledHostIsGoneAndTheGuardStartsANewOne)
{
    struct QuietShell : StatusReporter, MessageBoxes, WindowControl, UserInput {
        QStringList lines;
        void addStatusLine(const QString& t) override { lines << t; }
        void appendStatusLine(const QString& t) override { lines << t; }
        void setStatusText(const QString&) override {}
        QString statusText() const override { return {}; }
        void setProgress(double) override {}
        void setStopCaption(const QString&) override {}
        QString stopCaption() const override { return {}; }
        void information(const QString&, const QString&) override {}
        void critical(const QString& title, const QString&) override { lines << title; }
        void plain(const QString&, const QString&) override {}
        bool askYesNo(const QString&, const QString&) override { return false; }
        void hideMainWindow() override {}
        void showMainWindow() override {}
        void unloadAndEnd() override {}
        void setBusyPointer(bool) override {}
        bool inputPending() override { return false; }
        void processEvents() override {}
    } shell;
    cad::CadConnection connection(connector, shell, shell, shell, shell);

    connection.ConnectAutoCAD();
    ASSERT_NE(connection.AcadApp(), nullptr) << shell.lines.join(" | ").toStdString();
    EXPECT_TRUE(connection.StartedAutoCAD());
    EXPECT_TRUE(shell.lines.contains("Opening Autocad in Background. Please Wait... "));
    EXPECT_TRUE(connection.IsAutoCADAlive());
    const QString firstHost = serviceOf(connection.AcadApp());

    killOwner(firstHost);
    const Result gone = get(connection.AcadApp(), "Application");
    EXPECT_EQ(gone.errorNumber(), ErrServerGone);
    EXPECT_TRUE(gone.description().contains("does not exist")) << gone.description().toStdString();
    EXPECT_FALSE(connection.IsAutoCADAlive());

    connection.EnsureAutoCAD();
    ASSERT_NE(connection.AcadApp(), nullptr);
    EXPECT_NE(serviceOf(connection.AcadApp()), firstHost);
    EXPECT_TRUE(connection.IsAutoCADAlive());
    // The new host was prepared: it holds one new drawing.
    EXPECT_EQ(get(get(connection.AcadApp(), "Documents").object(), "Count").integer(), 1);
}

TEST_F(BusHostTest, QuitEndsTheHostAfterAnswering)
{
    const ObjectRef app = startHost();
    const Result quit = call(app, "Quit");
    EXPECT_TRUE(quit.ok()) << quit.description().toStdString();
    EXPECT_TRUE(waitUntilUnowned(serviceOf(app)));
    EXPECT_TRUE(waitUntilUnowned(bus::serviceNameFor(kIndependent)));
    EXPECT_EQ(get(app, "Name").errorNumber(), ErrServerGone);
}

TEST_F(BusHostTest, AttachAndCreateFailures)
{
    EXPECT_FALSE(connector.attach(kIndependent).description().isEmpty());
    EXPECT_FALSE(connector.attach("not a class").description().isEmpty());

    QTemporaryDir dir;
    auto writeFile = [&](const QString& name, const QByteArray& text) {
        QFile file(dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(text);
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    writeFile("quits", "#!/bin/sh\nexit 3\n");
    writeFile("hangs", "#!/bin/sh\nexec sleep 30\n");
    writeFile("classes.ini", "[Ends.At.Once]\nProgram=quits\n[Never.Serves]\nProgram=hangs\n");
    DBusConnector custom(dir.filePath("classes.ini"));
    custom.setStartTimeout(std::chrono::milliseconds(500));

    struct Case {
        const char* what;
        DBusConnector* connector;
        const char* classId;
        const char* message;
    };
    DBusConnector noRegistry(dir.filePath("absent.ini"));
    const Case cases[] = {
        {"unregistered class", &connector, "Tessaro.Nothing", "not registered"},
        {"invalid class", &connector, "9.Lives", "not a valid class identifier"},
        {"no registry", &noRegistry, "AutoCAD.Application", "cannot be read"},
        {"program ends", &custom, "Ends.At.Once", "ended before it served"},
        {"program never serves", &custom, "Never.Serves", "did not start serving"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Result result = c.connector->create(c.classId);
        EXPECT_EQ(result.errorNumber(), ErrCannotCreate);
        EXPECT_TRUE(result.description().contains(c.message)) << result.description().toStdString();
    }
}

TEST_F(BusHostTest, SecondHostForTheSameNamesExitsWithAMessage)
{
    startHost();
    QProcess second;
    second.start(binDir() + "/cadhost", {"--class-id", kIndependent});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_TRUE(second.readAllStandardError().contains("already owned by another CAD host"));

    QProcess invalid;
    invalid.start(binDir() + "/cadhost", {"--class-id", "Bad Id"});
    ASSERT_TRUE(invalid.waitForFinished(10000));
    EXPECT_EQ(invalid.exitCode(), 1);
    EXPECT_TRUE(invalid.readAllStandardError().contains("not a valid class identifier"));
}

TEST_F(BusHostTest, HostQuitsWhenItsBusGoesAway)
{
    const testing::BusDaemon other = testing::startBusDaemon();
    ASSERT_FALSE(other.address.isEmpty());
    QProcess host;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DBUS_SESSION_BUS_ADDRESS", other.address);
    host.setProcessEnvironment(environment);
    host.start(binDir() + "/cadhost", {});
    ASSERT_TRUE(host.waitForStarted());
    {
        QDBusConnection otherBus = QDBusConnection::connectToBus(other.address, "other-bus");
        const QDeadlineTimer deadline(10000);
        while (!otherBus.interface()->isServiceRegistered(bus::serviceNameFor(kVersioned)).value()
               && !deadline.hasExpired())
            QThread::msleep(20);
        EXPECT_FALSE(deadline.hasExpired());
    }
    QDBusConnection::disconnectFromBus("other-bus");
    ::kill(pid_t(other.pid), SIGTERM);
    EXPECT_TRUE(host.waitForFinished(10000));
    if (host.state() != QProcess::NotRunning) {
        host.kill();
        host.waitForFinished();
    }
}

} // namespace
} // namespace tessaro::automation
