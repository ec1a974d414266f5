#include "app/open_windows.h"

#include <QCloseEvent>

#include <gtest/gtest.h>

namespace tessaro::testing {
namespace {

struct ClosingWindow : QWidget {
    QStringList* closed;
    ClosingWindow(const QString& name, QStringList* log) : closed(log) { setObjectName(name); }
    void closeEvent(QCloseEvent* event) override
    {
        closed->push_back(objectName());
        QWidget::closeEvent(event);
    }
};

TEST(OpenWindows, ClosesTheOthersNewestFirst)
{
    OpenWindows tracker;
    QStringList closed;
    ClosingWindow main("main", &closed), about("about", &closed), help("help", &closed), hidden("hidden", &closed);
    main.show();
    help.show();
    about.show();
    hidden.show();
    hidden.hide();
    help.hide();
    help.show();
    // Deleted before the program closes: simply gone from the list.
    auto* transient = new ClosingWindow("transient", &closed);
    transient->show();
    delete transient;

    tracker.closeAllBut(&main);
    EXPECT_EQ(closed, (QStringList{"help", "about"}));
    EXPECT_TRUE(main.isVisible());
}

} // namespace
} // namespace tessaro::testing
