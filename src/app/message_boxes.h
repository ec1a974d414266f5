#pragma once
#include <QString>

namespace tessaro {

// Modal message boxes with a title; each caller fixes its icon and buttons.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual void information(const QString& title, const QString& text) = 0;
    virtual void critical(const QString& title, const QString& text) = 0;
    // No icon, OK button only.
    virtual void plain(const QString& title, const QString& text) = 0;
    // Yes and No buttons, no icon, Yes the default; true when Yes was chosen.
    virtual bool askYesNo(const QString& title, const QString& text) = 0;
};

} // namespace tessaro
