#pragma once
// The pending-input check on Qt.
//
// Qt has no public way to peek at the window system's input queue (the
// platform plugins read it on their own and keep it private). So the check
// lets Qt deliver whatever is waiting, once, and reports whether keyboard or
// mouse input was among it: an application-wide event filter counts input
// events as they are delivered. A stop click waiting in the queue has thus
// reached its button when the check answers true, and the caller's event pass
// that follows finds nothing more to do.

#include "app/user_input.h"

#include <QObject>

namespace tessaro {

class QtUserInput : public QObject, public UserInput {
    Q_OBJECT
public:
    explicit QtUserInput(QObject* parent = nullptr);
    ~QtUserInput() override;

    bool inputPending() override;
    void processEvents() override;

    static bool isUserInput(int eventType);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    quint64 inputEvents_ = 0;
};

} // namespace tessaro
