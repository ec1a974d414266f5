#include "app/open_windows.h"

#include <QCoreApplication>
#include <QEvent>

namespace tessaro {

OpenWindows::OpenWindows(QObject* parent) : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
}

OpenWindows::~OpenWindows()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool OpenWindows::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        const Qt::WindowType type = widget->windowType();
        if (type == Qt::Window || type == Qt::Dialog) {
            order_.removeAll(QPointer<QWidget>(widget));
            order_.push_back(widget);
        }
    }
    return QObject::eventFilter(watched, event);
}

QList<QWidget*> OpenWindows::windows() const
{
    QList<QWidget*> open;
    for (const QPointer<QWidget>& w : order_)
        if (w && w->isVisible())
            open.push_back(w);
    return open;
}

void OpenWindows::closeAllBut(const QWidget* keep)
{
    // Closing one window may delete another, hence the guarded copies.
    const QList<QPointer<QWidget>> order = order_;
    for (auto it = order.crbegin(); it != order.crend(); ++it) {
        QWidget* window = *it;
        if (window && window != keep && window->isVisible())
            window->close();
    }
}

} // namespace tessaro
