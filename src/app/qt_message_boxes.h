#pragma once
// Message boxes shown modally over the main window.

#include "app/message_boxes.h"

class QWidget;

namespace tessaro {

class QtMessageBoxes : public MessageBoxes {
public:
    explicit QtMessageBoxes(QWidget* parent) : parent_(parent) {}

    void information(const QString& title, const QString& text) override;
    void critical(const QString& title, const QString& text) override;
    void plain(const QString& title, const QString& text) override;
    bool askYesNo(const QString& title, const QString& text) override;

private:
    QWidget* parent_;
};

} // namespace tessaro
