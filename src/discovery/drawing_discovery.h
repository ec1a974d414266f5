#pragma once
// Everything that finds and lists drawings, put together on the main window's
// controls: the folder tree, the folder list, the search and its triggers,
// and the drawing list with its preview and pop-up menu.

#include "discovery/drawing_list_events.h"
#include "discovery/drawing_list_model.h"
#include "discovery/drawing_list_rows.h"
#include "discovery/drawing_search.h"
#include "discovery/folder_list.h"
#include "discovery/folder_tree.h"
#include "discovery/search_triggers.h"

#include <QObject>

#include <memory>

class QAbstractButton;
class QAbstractItemView;
class QCheckBox;
class QLineEdit;
class QMenu;
class QTableView;

namespace tessaro {
class PreviewTarget;
class StatusReporter;
class UserInput;
class WindowControl;
struct StopFlag;
} // namespace tessaro

namespace tessaro::discovery {

struct DiscoveryWidgets {
    QWidget* folderTreePane = nullptr;       // PicBrowse
    QAbstractItemView* folderList = nullptr; // Dir1
    QLineEdit* pattern = nullptr;            // Text1
    QCheckBox* subFolders = nullptr;         // ChkSubDirs
    QAbstractButton* printAll = nullptr;     // Command2
    QTableView* drawingList = nullptr;       // ListView1
    QMenu* printMenu = nullptr;              // mnuPrint
};

struct DiscoveryServices {
    StatusReporter& status;
    WindowControl& pointer;
    UserInput& input;
    StopFlag& stop;
    PreviewTarget& preview;
};

class DrawingDiscovery : public QObject {
    Q_OBJECT
public:
    DrawingDiscovery(const DiscoveryWidgets& widgets, const DiscoveryServices& services,
                     WidgetSearchWindow::Hooks hooks, QObject* parent = nullptr);
    ~DrawingDiscovery() override;

    // Builds the folder tree in its pane and selects the folder, which hands
    // it to the folder list and so starts the first search.
    void startFolderTree(const QString& folder);
    // Takes the folder tree out of its pane.
    void closeFolderTree();

    DrawingListModel& list() { return list_; }
    const plot::DrawingRows& rows() const { return *rows_; }
    DrawingListEvents& listEvents() { return *listEvents_; }
    FolderList& folders() { return *folders_; }
    DrawingSearch& search() { return *search_; }

private:
    QWidget* folderTreePane_;
    DrawingListModel list_;
    std::unique_ptr<DrawingListEvents> listEvents_;
    std::unique_ptr<DrawingListRows> rows_;
    std::unique_ptr<FolderList> folders_;
    std::unique_ptr<WidgetSearchWindow> searchWindow_;
    std::unique_ptr<DrawingSearch> search_;
    std::unique_ptr<SearchTriggers> triggers_;
    std::unique_ptr<FolderTree> folderTree_;
};

} // namespace tessaro::discovery
