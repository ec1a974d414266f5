#pragma once
// A session bus of the test process's own. Tests that start CAD hosts run in
// parallel; each process on its own bus keeps their hosts' names apart.
// The bus daemon dies with the test process, and hosts on it quit when it
// goes.

#include <QString>

namespace tessaro::testing {

// Starts the private bus once per process and makes it the session bus.
// Must run before anything in the process has used the session bus; returns
// an empty text on success, otherwise what went wrong.
QString usePrivateSessionBus();

// Starts a further bus daemon, for tests that take a bus away. Returns its
// address and process id, or an empty address on failure.
struct BusDaemon {
    QString address;
    qint64 pid = 0;
};
BusDaemon startBusDaemon();

} // namespace tessaro::testing
