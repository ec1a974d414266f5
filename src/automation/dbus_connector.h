#pragma once
// Finds and starts automation servers on the session bus. A server of a class
// identifier owns the bus name derived from it; attaching finds that name's
// owner, creating starts the program the class registry names and waits,
// for a bounded time, until it owns the name. Either way the result is the
// server's application object, bound to that one server process.

#include "automation/dispatch.h"

#include <chrono>

namespace tessaro::automation {

class DBusConnector : public Connector {
public:
    // An empty registryFile means the default lookup of ClassRegistry.
    explicit DBusConnector(QString registryFile = {});

    Result attach(const QString& classId) override;
    Result create(const QString& classId) override;

    // How long create waits for a started server to own its name.
    void setStartTimeout(std::chrono::milliseconds timeout) { startTimeout_ = timeout; }

private:
    QString registryFile() const;

    QString registryFile_;
    std::chrono::milliseconds startTimeout_{20000};
};

} // namespace tessaro::automation
