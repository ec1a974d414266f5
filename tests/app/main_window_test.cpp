#include "app/main_window.h"

#include "app/main_window_layout.h"
#include "app/stop_control.h"
#include "app/twips.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QScrollBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace tessaro::testing {
namespace {

int px(int twips, double dpi)
{
    return int(std::lround(twipsToPixels(twips, dpi)));
}

TEST(MainWindow, EveryControlCarriesItsNameAndSitsAtItsDesignPlace)
{
    Form1 form;
    const double dpi = form.logicalDpiX();
    EXPECT_EQ(form.windowTitle(), "Tessaro - AutoCAD Batch Plot Utility");
    for (const ControlPlace& place : controlPlaces()) {
        SCOPED_TRACE(place.name);
        auto* control = form.findChild<QWidget*>(place.name);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->accessibleName(), place.name);
        EXPECT_EQ(control->geometry(),
                  QRect(px(place.left, dpi), px(place.top, dpi), px(place.width, dpi), px(place.height, dpi)));
    }
    for (const char* name : {"Form1", "sbStatusBar", "MnuFile", "mnuView", "mnuHelp", "mnuPrint"}) {
        auto* widget = form.findChild<QWidget*>(name);
        if (QString(name) == "Form1")
            widget = &form;
        ASSERT_NE(widget, nullptr) << name;
        EXPECT_EQ(widget->accessibleName(), name);
    }
}

TEST(MainWindow, CaptionsAndTooltips)
{
    Form1 form;
    EXPECT_EQ(form.cmdAction()->text(), "S&top Search");
    EXPECT_EQ(form.cmdAction()->toolTip(), "To Stop the search, Press this button");
    EXPECT_EQ(form.Command2()->text(), "Print All &Drawing");
    EXPECT_EQ(form.Command3()->toolTip(), "Press exit to Quit the Program");
    EXPECT_EQ(form.Text1()->text(), "*.DWG");
    EXPECT_EQ(form.cmbPrinter()->currentText(), "Select A Printer");
    EXPECT_EQ(form.CmbPaper()->currentText(), "Select Paper Size");
    EXPECT_EQ(form.CmbCTB()->currentText(), "Select Ctb File");
    EXPECT_EQ(form.CmbCTB()->toolTip(), "Choose the Pen style table file");
    EXPECT_EQ(form.Text2()->text(), "1");
    EXPECT_EQ(form.ChkProtrait()->text(), "Por&trait");
    EXPECT_EQ(form.ChkLandScape()->text(), "Lands&cape");
    EXPECT_EQ(form.ListView1()->toolTip(), "Right click on Single or Multiple drawings to Print");
    EXPECT_EQ(form.ProgressBar1()->toolTip(), "Total Progress of Drawings being printed");
    EXPECT_EQ(form.Status()->text(), "");
    EXPECT_EQ(form.Status()->toolTip(), "This Area will show the actual Function being carried on");
}

TEST(MainWindow, MenuBarShowsFileViewHelpAndKeepsPrintAsPopUp)
{
    Form1 form;
    QStringList titles;
    for (QAction* a : form.menuBar()->actions())
        titles << a->text();
    EXPECT_EQ(titles, (QStringList{"&File", "&View", "&Help"}));
    QStringList printItems;
    for (QAction* a : form.mnuPrint()->actions())
        printItems << a->text();
    EXPECT_EQ(printItems,
              (QStringList{"&Print All Drawings", "Print &Selected Drawings", "&Bind External References"}));
    EXPECT_FALSE(form.mnuViewOptions()->isVisible());
    EXPECT_EQ(form.mnuFileExit()->text(), "E&xit");
    EXPECT_EQ(form.mnuHelpAbout()->text(), "&About ");
}

// A point of the window's own surface that no control covers.
QPoint bareSurfacePoint(Form1& form)
{
    for (int y = 0; y < form.height(); y += 4)
        for (int x = 0; x < form.width(); x += 4)
            if (form.childAt(QPoint(x, y)) == form.centralWidget())
                return {x, y};
    return {-1, -1};
}

TEST(MainWindow, RightPressOnTheBareSurfaceOpensThePrintMenuOnly)
{
    Form1 form;
    form.show();
    const QPoint bare = bareSurfacePoint(form);
    ASSERT_NE(bare, QPoint(-1, -1));
    QTest::mousePress(&form, Qt::LeftButton, {}, bare);
    EXPECT_FALSE(form.mnuPrint()->isVisible());
    QTest::mousePress(&form, Qt::RightButton, {}, bare);
    EXPECT_TRUE(form.mnuPrint()->isVisible());
    form.mnuPrint()->hide();

    QWidget* exitButton = form.findChild<QPushButton*>("Command3");
    ASSERT_NE(exitButton, nullptr);
    QTest::mousePress(&form, Qt::RightButton, {}, exitButton->mapTo(&form, exitButton->rect().center()));
    EXPECT_FALSE(form.mnuPrint()->isVisible());
}

TEST(MainWindow, StatusBarToggleSetsTheMarkFirstAndHidesSecond)
{
    Form1 form;
    form.show();
    const bool expected[] = {true, false, true};
    for (bool visible : expected) {
        form.mnuViewStatusBar()->trigger();
        EXPECT_EQ(form.mnuViewStatusBar()->isChecked(), visible);
        EXPECT_EQ(form.statusBar()->isVisible(), visible);
    }
}

TEST(MainWindow, StopClickRequestsAStopAndLogsOnlyForTheSearch)
{
    struct Case {
        QString caption;
        QStringList lines;
    };
    const Case cases[] = {
        {"S&top Search", {kSearchCancelledLine}},
        {"S&top Printing", {}},
        {"S&top Binding...", {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.caption.toStdString());
        Form1 form;
        form.setStopCaption(k.caption);
        form.cmdAction()->click();
        EXPECT_TRUE(form.StopRequested().requested);
        EXPECT_EQ(form.stopCaption(), k.caption);
        QStringList lines;
        for (int i = 0; i < form.LstStatus()->count(); ++i)
            lines << form.LstStatus()->item(i)->text();
        EXPECT_EQ(lines, k.lines);
    }
}

TEST(MainWindow, AddStatusLineScrollsTheLastLineIntoViewAndAppendDoesNot)
{
    Form1 form;
    form.show();
    QListWidget* log = form.LstStatus();
    for (int i = 0; i < 60; ++i)
        form.appendStatusLine(QStringLiteral("line %1").arg(i));
    const auto lastVisible = [log] {
        return log->viewport()->rect().contains(log->visualItemRect(log->item(log->count() - 1)));
    };
    EXPECT_FALSE(lastVisible());
    form.addStatusLine("found");
    EXPECT_TRUE(lastVisible());
    EXPECT_EQ(log->count(), 61);
}

TEST(MainWindow, LoadStepsOnTheWindow)
{
    Form1 form;
    form.setupDrawingListColumns();
    QAbstractItemModel* model = form.ListView1()->model();
    ASSERT_NE(model, nullptr);
    QStringList titles;
    for (int c = 0; c < model->columnCount(); ++c)
        titles << model->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles, (QStringList{"File Name", "Path", "File Type", "Size", "Last Modified Date"}));
    EXPECT_TRUE(model->headerData(3, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);

    form.placeProgressBar();
    form.placeProgressBar();
    EXPECT_EQ(form.ProgressBar1()->parentWidget()->objectName(), "sbStatusBarPanel2");
    form.setProgress(40);
    form.resetProgressBar();
    EXPECT_EQ(form.ProgressBar1()->value(), 0);
    EXPECT_EQ(form.ProgressBar1()->maximum(), 100);
    EXPECT_EQ(form.ProgressBar1()->palette().color(QPalette::Highlight), QColor(205, 0, 205));

    bool landscapeClicked = false;
    QObject::connect(form.ChkLandScape(), &QRadioButton::clicked, [&] { landscapeClicked = true; });
    form.ChkProtrait()->setChecked(true);
    form.clickLandscape();
    EXPECT_TRUE(landscapeClicked);
    EXPECT_TRUE(form.ChkLandScape()->isChecked());
    EXPECT_FALSE(form.ChkProtrait()->isChecked());

    form.setPositionTwips(QPointF(1500, 3000));
    EXPECT_NEAR(form.positionTwips().x(), 1500, pixelsToTwips(1, form.logicalDpiX()));
    EXPECT_NEAR(form.positionTwips().y(), 3000, pixelsToTwips(1, form.logicalDpiX()));
}

TEST(MainWindow, WidenedExtentsOnlyGrow)
{
    Form1 form;
    form.show();
    const QString longPath = "/home/user/drawings/projects/2026/site plans/phase two/revisions/";
    const QString shortPath = "/home/user/";

    form.WidenStatusLog(longPath);
    const int logExtent = form.LstStatus()->horizontalExtent();
    EXPECT_EQ(logExtent, int(std::nearbyint(form.fontMetrics().horizontalAdvance(longPath) * 1.2)));
    form.WidenStatusLog(shortPath);
    EXPECT_EQ(form.LstStatus()->horizontalExtent(), logExtent);
    EXPECT_GE(form.LstStatus()->horizontalScrollBar()->maximum(),
              logExtent - form.LstStatus()->viewport()->width());

    form.WidenFolderList(longPath);
    const int folderExtent = form.Dir1()->horizontalExtent();
    EXPECT_GT(folderExtent, form.fontMetrics().horizontalAdvance(longPath));
    form.WidenFolderList(shortPath);
    EXPECT_EQ(form.Dir1()->horizontalExtent(), folderExtent);
}

TEST(WidenedExtents, Arithmetic)
{
    struct Case {
        const char* name;
        int current;
        double width;
        std::optional<int> folder;
        std::optional<int> log;
    };
    // At 96 dpi a pixel is 15 twips: the folder list gets width * 15 * 7 / 85.
    const Case cases[] = {
        {"empty lists", 0, 170, 210, 204},
        {"narrower extent grows", 100, 170, 210, 204},
        {"half rounds to even", 0, 42.5, 52, 51},
        {"wide enough stays", 300, 170, std::nullopt, std::nullopt},
        {"log wider than text but folder not", 180, 170, 210, std::nullopt},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(widenedFolderListExtent(k.current, k.width, 96), k.folder);
        EXPECT_EQ(widenedStatusLogExtent(k.current, k.width), k.log);
    }
}

} // namespace
} // namespace tessaro::testing
