// Tessaro: prints CAD drawings in batches through a CAD host it attaches to or
// starts.

#include "app/program.h"
#include "automation/dbus_connector.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Tessaro"));
    QCoreApplication::setApplicationName(QStringLiteral("Tessaro"));

    tessaro::automation::DBusConnector connector;
    tessaro::Program program(connector);
    return program.run();
}
