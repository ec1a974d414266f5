#pragma once
// The one connection to the CAD host that the whole program shares: attach to a
// running host (preferring particular releases), start one when none runs, tell
// whether it still answers, reconnect, and give up after too many tries.

#include "app/message_boxes.h"
#include "app/status_reporter.h"
#include "app/user_input.h"
#include "app/window_control.h"
#include "automation/dispatch.h"

#include <QStringList>

namespace tessaro::cad {

class CadConnection {
public:
    CadConnection(automation::Connector& connector, StatusReporter& status, MessageBoxes& messages,
                  WindowControl& window, UserInput& input);

    // Attaches to or starts the host and prepares it; may end the program.
    void ConnectAutoCAD();
    // False only when the host has gone away.
    bool IsAutoCADAlive();
    // Closes the host application and drops the application object.
    void QuitAutoCAD();
    // The guard every host-using operation runs first.
    void EnsureAutoCAD();
    // The same guard, with the try counter reset before a reconnect that
    // follows a failed alive check.
    void EnsureAutoCADResetting();

    const automation::ObjectRef& AcadApp() const { return acadApp_; }
    void setAcadApp(automation::ObjectRef app) { acadApp_ = std::move(app); }
    bool StartedAutoCAD() const { return startedAutoCAD_; }
    qint16 ConnectTries() const { return connectTries_; }
    // True once a failed connection has unloaded the window and ended the program.
    bool programEnded() const { return programEnded_; }

    // AcadApp.Application: the start of every call chain.
    automation::ObjectRef application();

    static const QStringList& attachOrder();
    static const QStringList& startOrder();
    static const QString kArchitecturalInterface;

private:
    bool attachPhase();
    bool startPhase();
    void prepareHost();
    void giveUp(const QString& text);

    automation::Connector& connector_;
    StatusReporter& status_;
    MessageBoxes& messages_;
    WindowControl& window_;
    UserInput& input_;

    automation::ObjectRef acadApp_;
    bool startedAutoCAD_ = false;
    qint16 connectTries_ = 0;
    bool programEnded_ = false;
};

} // namespace tessaro::cad
