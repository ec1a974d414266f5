#include "app/preview_target.h"
#include "discovery/drawing_list_events.h"
#include "discovery/drawing_list_model.h"
#include "discovery/drawing_preview.h"
#include "discovery/drawing_selection.h"
#include "discovery/row_texts.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTableView>

#include <gtest/gtest.h>

namespace tessaro::testing {
namespace {

using discovery::DrawingListModel;
using discovery::DrawingRow;

struct RecordedPreview : PreviewTarget {
    QString file = QStringLiteral("/old/drawing.dwg");
    QString tip = QStringLiteral("/old/drawing.dwg");
    QString drawingFileName() const override { return file; }
    QString hint() const override { return tip; }
    void setDrawingFileName(const QString& path) override { file = path; }
    void setHint(const QString& text) override { tip = text; }
};

DrawingRow row(const QString& name, const QString& size, const QString& path = QStringLiteral("/dwg/"))
{
    return DrawingRow{name, path, QStringLiteral("drawing"), size, QStringLiteral("12/1/26")};
}

QStringList column(const DrawingListModel& model, int c)
{
    QStringList out;
    for (int i = 0; i < model.rowCount(); ++i)
        out.push_back(model.index(i, c).data().toString());
    return out;
}

void fill(DrawingListModel& model)
{
    model.appendRow(row("b.dwg", "2 KB"));
    model.appendRow(row("a.dwg", "10.5 KB"));
    model.appendRow(row("C.dwg", "1 KB"));
    model.flushPendingRows();
}

TEST(RowTexts, SizeInKilobytes)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    struct Case {
        qint64 bytes;
        const char* text;
    };
    const Case cases[] = {
        {0, "0 KB"},         {1536, "1.5 KB"},     {2048, "2 KB"},      {10752, "10.5 KB"},
        {256, "0.2 KB"},     {768, "0.8 KB"},      {51, "0 KB"},        {52, "0.1 KB"},
        {1048576, "1024 KB"}, {2146304, "2096 KB"}, {1023, "1 KB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(discovery::sizeText(c.bytes, english), c.text) << c.bytes;
    EXPECT_EQ(discovery::sizeText(1536, QLocale(QLocale::German, QLocale::Germany)), "1,5 KB");
}

TEST(RowTexts, DateWithTimeUnlessMidnight)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QDate day(2026, 12, 13);
    EXPECT_EQ(discovery::dateText(QDateTime(day, QTime(14, 5, 9)), english), "12/13/26 2:05:09 PM");
    EXPECT_EQ(discovery::dateText(QDateTime(day, QTime(0, 0, 0)), english), "12/13/26");
    EXPECT_EQ(discovery::dateText(QDateTime(day, QTime(0, 0, 1)), english), "12/13/26 12:00:01 AM");
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(discovery::dateText(QDateTime(day, QTime(14, 5, 9)), german), "13.12.26 14:05:09");
}

TEST(DrawingListModel, ColumnsInOrderWithTheirAlignment)
{
    DrawingListModel model;
    const QStringList titles{"File Name", "Path", "File Type", "Size", "Last Modified Date"};
    ASSERT_EQ(model.columnCount(), titles.size());
    for (int c = 0; c < model.columnCount(); ++c) {
        EXPECT_EQ(model.headerData(c, Qt::Horizontal).toString(), titles.at(c));
        const auto alignment = model.headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>();
        EXPECT_EQ(alignment & Qt::AlignHorizontal_Mask, c >= 3 ? Qt::AlignRight : Qt::AlignLeft) << c;
    }
}

TEST(DrawingListModel, RowsStayInTheOrderAddedUntilAHeaderIsClicked)
{
    DrawingListModel model;
    fill(model);
    EXPECT_EQ(column(model, 0), (QStringList{"b.dwg", "a.dwg", "C.dwg"}));
    EXPECT_FALSE(model.isSorted());
}

TEST(DrawingListModel, HeaderClicksSortAsText)
{
    struct Step {
        int column;
        QStringList names;
    };
    // The first click on "File Name" reverses, because that column is the
    // initial sort column; sizes sort as text, so 10.5 KB comes before 2 KB.
    const std::vector<Step> steps{
        {0, {"C.dwg", "b.dwg", "a.dwg"}},
        {0, {"a.dwg", "b.dwg", "C.dwg"}},
        {3, {"C.dwg", "a.dwg", "b.dwg"}},
        {3, {"b.dwg", "a.dwg", "C.dwg"}},
        {0, {"a.dwg", "b.dwg", "C.dwg"}},
    };
    DrawingListModel model;
    fill(model);
    for (const Step& step : steps) {
        model.headerClicked(step.column);
        EXPECT_EQ(column(model, 0), step.names) << "after a click on column " << step.column;
    }
}

TEST(DrawingListModel, FirstClickOnAnotherHeaderSortsAscending)
{
    DrawingListModel model;
    fill(model);
    model.headerClicked(3);
    EXPECT_EQ(model.sortOrder(), Qt::AscendingOrder);
    EXPECT_EQ(column(model, 3), (QStringList{"1 KB", "10.5 KB", "2 KB"}));
}

TEST(DrawingListModel, RowsAddedAfterSortingTakeTheirPlace)
{
    DrawingListModel model;
    fill(model);
    model.headerClicked(3);
    model.appendRow(row("d.dwg", "15 KB"));
    model.appendRow(row("e.dwg", "0 KB"));
    model.flushPendingRows();
    EXPECT_EQ(column(model, 3), (QStringList{"0 KB", "1 KB", "10.5 KB", "15 KB", "2 KB"}));
}

TEST(DrawingListModel, SelectionFollowsItsRowWhenSorted)
{
    DrawingListModel model;
    fill(model);
    QItemSelectionModel selection(&model);
    selection.select(model.index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection.setCurrentIndex(model.index(0, 0), QItemSelectionModel::NoUpdate);
    model.headerClicked(1);
    model.headerClicked(0);
    const QList<int> selected = discovery::selectedRows(selection);
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(model.row(selected.first()).FileName, "b.dwg");
    EXPECT_EQ(model.row(selection.currentIndex().row()).FileName, "b.dwg");
}

TEST(DrawingListModel, RowsReachTheViewInBatches)
{
    DrawingListModel model;
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    const int total = 3 * DrawingListModel::kBatchRows + 5;
    for (int i = 0; i < total; ++i)
        model.appendRow(row(QString::number(i) + ".dwg", "1 KB"));
    EXPECT_LT(model.rowCount(), total);
    model.flushPendingRows();
    EXPECT_EQ(model.rowCount(), total);
    EXPECT_LE(inserted.count(), 4 + total / 100);
    EXPECT_EQ(model.row(total - 1).FileName, QString::number(total - 1) + ".dwg");
}

TEST(DrawingListModel, RemoveAllRowsDropsQueuedRowsToo)
{
    DrawingListModel model;
    fill(model);
    model.appendRow(row("queued.dwg", "1 KB"));
    model.removeAllRows();
    model.flushPendingRows();
    EXPECT_EQ(model.rowCount(), 0);
}

TEST(DrawingSelection, SelectAllRowsKeepsSelectedRowsAndIgnoresAnEmptyList)
{
    DrawingListModel model;
    QItemSelectionModel selection(&model);
    QSignalSpy changed(&selection, &QItemSelectionModel::selectionChanged);
    discovery::SelectAllRows(selection);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(discovery::selectedRows(selection).isEmpty());

    fill(model);
    selection.select(model.index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    discovery::SelectAllRows(selection);
    EXPECT_EQ(discovery::selectedRows(selection), (QList<int>{0, 1, 2}));
    for (int c = 0; c < model.columnCount(); ++c)
        EXPECT_TRUE(selection.isSelected(model.index(2, c)));
}

TEST(DrawingSelection, SelectedRowsInListOrder)
{
    DrawingListModel model;
    fill(model);
    QItemSelectionModel selection(&model);
    selection.select(model.index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection.select(model.index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(discovery::selectedRows(selection), (QList<int>{0, 2}));
}

TEST(UpdatePreview, ShowsTheCurrentRowOrNothing)
{
    DrawingListModel model;
    model.appendRow(row("a.dwg", "1 KB", "/home/u/dwg/"));
    model.flushPendingRows();
    QItemSelectionModel selection(&model);
    RecordedPreview preview;

    discovery::UpdatePreview(preview, model, selection);
    EXPECT_EQ(preview.file, "");
    EXPECT_EQ(preview.tip, "");

    selection.setCurrentIndex(model.index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    discovery::UpdatePreview(preview, model, selection);
    EXPECT_EQ(preview.file, "/home/u/dwg/a.dwg");
    EXPECT_EQ(preview.tip, "/home/u/dwg/a.dwg");
}

// The list in its view, as the window shows it.
struct ListInView {
    QTableView view;
    DrawingListModel model;
    RecordedPreview preview;
    QMenu menu;
    discovery::DrawingListEvents events{&view, model, preview, &menu};

    void key(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent event(type, key, modifiers);
        QApplication::sendEvent(&view, &event);
    }
};

TEST(DrawingListEvents, CtrlASelectsEveryRow)
{
    ListInView list;
    list.key(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    EXPECT_FALSE(list.view.selectionModel()->hasSelection());
    fill(list.model);
    list.key(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(discovery::selectedRows(*list.view.selectionModel()), (QList<int>{0, 1, 2}));
}

TEST(DrawingListEvents, ArrowKeysShowTheOldRowOnPressAndTheNewOnRelease)
{
    ListInView list;
    fill(list.model);
    list.view.selectionModel()->setCurrentIndex(list.model.index(0, 0),
                                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    list.key(QEvent::KeyPress, Qt::Key_Down);
    // The press is seen before the view moves on.
    EXPECT_EQ(list.preview.file, "/dwg/b.dwg");
    list.key(QEvent::KeyRelease, Qt::Key_Down);
    EXPECT_EQ(list.preview.file, "/dwg/a.dwg");
}

TEST(DrawingListEvents, HeaderClickSortsAndClickWithoutCurrentRowClearsPreview)
{
    ListInView list;
    fill(list.model);
    emit list.view.horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(column(list.model, 0), (QStringList{"C.dwg", "b.dwg", "a.dwg"}));
    list.events.UpdatePreview();
    EXPECT_EQ(list.preview.file, "");
}

TEST(DrawingListEvents, RightClickOpensTheMenu)
{
    ListInView list;
    list.menu.addAction("&Print All Drawings");
    list.view.resize(300, 200);
    list.view.show();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), list.view.viewport()->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(list.view.viewport(), &event);
    EXPECT_TRUE(list.menu.isVisible());
    list.menu.close();
}

} // namespace
} // namespace tessaro::testing
