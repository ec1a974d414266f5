#pragma once
#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

namespace tessaro {
class MessageBoxes;
}

namespace tessaro::about {

// The About box: program title, version and description, a legal warning, the
// logo, OK and "System Info...". Shown modeless.
class frmAbout : public QDialog {
    Q_OBJECT

public:
    // startSysInfo runs when the user asks for the system information.
    frmAbout(std::function<void()> startSysInfo, QWidget* parent = nullptr);

private:
    std::function<void()> startSysInfo_;
};

// Shows the About box of owner without blocking it, raising the one already
// open. Its System Info button looks for the desktop's system information
// tool and reports through boxes when there is none; boxes must live as long
// as owner.
frmAbout* showAboutBox(QWidget* owner, MessageBoxes& boxes);

} // namespace tessaro::about
