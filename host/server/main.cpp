// cadhost: the headless CAD host. Serves its application object on the
// session bus under the names of its class identifiers and runs until a
// client asks it to quit or its bus goes away.

#include "server/application.h"
#include "server/bus_adapter.h"
#include "server/object_registry.h"
#include "server/service_names.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QTimer>

#include <cstdio>

using namespace cadhost::server;

namespace {

int fail(const QString& message)
{
    std::fprintf(stderr, "cadhost: %s\n", qPrintable(message));
    return 1;
}

// A round trip to the bus daemon: once it answers, every message sent
// before (the reply to Quit, say) has left this process.
void flushOutgoing(QDBusConnection& connection)
{
    connection.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                   QStringLiteral("/org/freedesktop/DBus"),
                                                   QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping")));
}

} // namespace

int main(int argc, char** argv)
{
    // Plots are drawn with Qt's painting classes, which need the graphics
    // layer; the host has no window, so it runs on the offscreen platform
    // unless told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("cadhost"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TESSARO_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Headless CAD host serving drawings over the D-Bus session bus."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption classId(
        QStringLiteral("class-id"),
        QStringLiteral("Class identifier to serve (repeatable; default %1).").arg(defaultClassIds().join(QStringLiteral(", "))),
        QStringLiteral("id"));
    parser.addOption(classId);
    parser.process(app);

    QStringList ids = parser.values(classId);
    if (ids.isEmpty())
        ids = defaultClassIds();
    const ServiceNames names = serviceNamesFor(ids);
    if (!names.error.isEmpty())
        return fail(names.error);

    QDBusConnection connection = QDBusConnection::sessionBus();
    if (!connection.isConnected())
        return fail(QStringLiteral("cannot connect to the D-Bus session bus: %1").arg(connection.lastError().message()));

    std::shared_ptr<Application> application = Application::create(
        [] { QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection); });
    ObjectRegistry registry(application);
    BusAdapter adapter(registry);
    // Objects are served before the names are taken, so that a client that
    // sees a name owned can call at once.
    if (!connection.registerVirtualObject(QStringLiteral("/"), &adapter, QDBusConnection::SubPath))
        return fail(QStringLiteral("cannot serve objects on the session bus: %1").arg(connection.lastError().message()));
    const QString claimError = claimServiceNames(connection, names.names);
    if (!claimError.isEmpty())
        return fail(claimError);

    // The host has no other way to notice that its bus has gone.
    QTimer busWatch;
    QObject::connect(&busWatch, &QTimer::timeout, &app, [&connection] {
        if (!connection.isConnected())
            QCoreApplication::quit();
    });
    busWatch.start(1000);

    const int status = app.exec();
    flushOutgoing(connection);
    connection.unregisterObject(QStringLiteral("/"));
    return status;
}
