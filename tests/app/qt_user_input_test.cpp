#include "app/qt_user_input.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>

#include <gtest/gtest.h>

namespace tessaro::testing {
namespace {

TEST(QtUserInput, ReportsOnlyKeyboardOrMouseInputThatWasWaiting)
{
    QtUserInput input;
    QWidget target;
    EXPECT_FALSE(input.inputPending());

    QCoreApplication::postEvent(&target, new QEvent(QEvent::UpdateRequest));
    EXPECT_FALSE(input.inputPending());

    QCoreApplication::postEvent(&target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    EXPECT_TRUE(input.inputPending());
    EXPECT_FALSE(input.inputPending());
}

TEST(QtUserInput, WaitingStopClickReachesItsButtonBeforeTheFlagIsRead)
{
    QtUserInput input;
    StopFlag stop;
    QPushButton button;
    button.resize(80, 24);
    button.show();
    QObject::connect(&button, &QPushButton::clicked, [&] { stop.requested = true; });

    EXPECT_FALSE(stopAfterPendingInput(input, stop));
    const QPointF centre(40, 12);
    QCoreApplication::postEvent(&button, new QMouseEvent(QEvent::MouseButtonPress, centre, button.mapToGlobal(centre),
                                                         Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(&button, new QMouseEvent(QEvent::MouseButtonRelease, centre,
                                                         button.mapToGlobal(centre), Qt::LeftButton, Qt::NoButton,
                                                         Qt::NoModifier));
    EXPECT_TRUE(stopAfterPendingInput(input, stop));
}

} // namespace
} // namespace tessaro::testing
