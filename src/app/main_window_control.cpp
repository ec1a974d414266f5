#include "app/main_window_control.h"

#include "app/main_window.h"

#include <QApplication>

namespace tessaro {

MainWindowControl::~MainWindowControl()
{
    setBusyPointer(false);
}

void MainWindowControl::hideMainWindow()
{
    window_.hide();
}

void MainWindowControl::showMainWindow()
{
    window_.show();
}

void MainWindowControl::unloadAndEnd()
{
    window_.unload();
    window_.hide();
    ended_ = true;
    QCoreApplication::exit(1);
}

void MainWindowControl::setBusyPointer(bool busy)
{
    if (busy == busy_)
        return;
    busy_ = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

} // namespace tessaro
