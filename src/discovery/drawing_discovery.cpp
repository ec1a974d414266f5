#include "discovery/drawing_discovery.h"

#include <QDir>
#include <QTableView>
#include <QTreeView>

namespace tessaro::discovery {

DrawingDiscovery::DrawingDiscovery(const DiscoveryWidgets& widgets, const DiscoveryServices& services,
                                   WidgetSearchWindow::Hooks hooks, QObject* parent)
    : QObject(parent), folderTreePane_(widgets.folderTreePane)
{
    listEvents_ = std::make_unique<DrawingListEvents>(widgets.drawingList, list_, services.preview,
                                                      widgets.printMenu);
    rows_ = std::make_unique<DrawingListRows>(list_, *widgets.drawingList->selectionModel());
    folders_ = std::make_unique<FolderList>(widgets.folderList, QDir::currentPath());
    searchWindow_ = std::make_unique<WidgetSearchWindow>(*folders_, widgets.pattern, widgets.subFolders,
                                                         widgets.printAll, std::move(hooks));
    search_ = std::make_unique<DrawingSearch>(list_, *searchWindow_, services.status, services.pointer,
                                              services.input, services.stop);
    triggers_ = std::make_unique<SearchTriggers>(*search_, *folders_, widgets.subFolders);
}

DrawingDiscovery::~DrawingDiscovery() = default;

void DrawingDiscovery::startFolderTree(const QString& folder)
{
    if (!folderTree_) {
        // Errors of the new path (a folder that cannot be opened) are passed over.
        folderTree_ = std::make_unique<FolderTree>(folderTreePane_,
                                                   [this](const QString& path) { folders_->setPath(path); });
    }
    folderTree_->start(folder);
}

void DrawingDiscovery::closeFolderTree()
{
    if (!folderTree_)
        return;
    delete folderTree_->view();
    folderTree_.reset();
}

} // namespace tessaro::discovery
