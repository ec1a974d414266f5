#include "discovery/search_triggers.h"

#include "discovery/drawing_search.h"
#include "discovery/folder_list.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace tessaro::discovery {

WidgetSearchWindow::WidgetSearchWindow(FolderList& folders, QLineEdit* pattern, QCheckBox* subFolders,
                                       QAbstractButton* printAll, Hooks hooks)
    : folders_(folders), pattern_(pattern), subFolders_(subFolders), printAll_(printAll), hooks_(std::move(hooks))
{
}

QString WidgetSearchWindow::folderPath() const
{
    return folders_.path();
}

QString WidgetSearchWindow::filePattern() const
{
    return pattern_->text();
}

bool WidgetSearchWindow::includeSubFolders() const
{
    return subFolders_->isChecked();
}

void WidgetSearchWindow::fillPlotListsIfEmpty()
{
    if (hooks_.fillPlotListsIfEmpty)
        hooks_.fillPlotListsIfEmpty();
}

void WidgetSearchWindow::enablePrintAll()
{
    printAll_->setEnabled(true);
}

void WidgetSearchWindow::widenFolderList(const QString& folder)
{
    if (hooks_.widenFolderList)
        hooks_.widenFolderList(folder);
}

void WidgetSearchWindow::widenStatusLog(const QString& folder)
{
    if (hooks_.widenStatusLog)
        hooks_.widenStatusLog(folder);
}

SearchTriggers::SearchTriggers(DrawingSearch& search, FolderList& folders, QCheckBox* subFolders, QObject* parent)
    : QObject(parent), search_(search), subFolders_(subFolders)
{
    connect(&folders, &FolderList::pathChanged, this, &SearchTriggers::folderChanged);
    connect(&folders, &FolderList::entryClicked, this, [this] { search_.RunSearch(DrawingSearch::RunKind::Click); });
    // Programmatic changes count as clicks too, as when a new folder clears the box.
    connect(subFolders_, &QCheckBox::toggled, this, [this] { search_.RunSearch(DrawingSearch::RunKind::Full); });
    subFolders_->installEventFilter(this);
}

void SearchTriggers::folderChanged()
{
    // A new folder is searched without its sub-folders. Clearing a ticked box
    // runs that box's own full search first.
    subFolders_->setChecked(false);
    search_.RunSearch(DrawingSearch::RunKind::Full);
}

bool SearchTriggers::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == subFolders_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            search_.RunSearch(DrawingSearch::RunKind::Full);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tessaro::discovery
