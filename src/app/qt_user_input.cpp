#include "app/qt_user_input.h"

#include <QCoreApplication>
#include <QEvent>

namespace tessaro {

QtUserInput::QtUserInput(QObject* parent) : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
}

QtUserInput::~QtUserInput()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool QtUserInput::isUserInput(int eventType)
{
    switch (eventType) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

bool QtUserInput::inputPending()
{
    const quint64 before = inputEvents_;
    QCoreApplication::processEvents();
    return inputEvents_ != before;
}

void QtUserInput::processEvents()
{
    QCoreApplication::processEvents();
}

bool QtUserInput::eventFilter(QObject* watched, QEvent* event)
{
    if (isUserInput(event->type()))
        ++inputEvents_;
    return QObject::eventFilter(watched, event);
}

} // namespace tessaro
