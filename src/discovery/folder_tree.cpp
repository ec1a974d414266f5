#include "discovery/folder_tree.h"

#include <QFileSystemModel>
#include <QHeaderView>
#include <QTreeView>
#include <QVBoxLayout>

namespace tessaro::discovery {

FolderTree::FolderTree(QWidget* pane, std::function<void(const QString&)> pathChange, QObject* parent)
    : QObject(parent), folders_(new QFileSystemModel(this)), view_(new QTreeView(pane)),
      pathChange_(std::move(pathChange))
{
    folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    folders_->setReadOnly(true);
    folders_->setRootPath(QStringLiteral("/"));

    view_->setObjectName(QStringLiteral("FolderTree"));
    view_->setModel(folders_);
    view_->setHeaderHidden(true);
    for (int column = 1; column < folders_->columnCount(); ++column)
        view_->hideColumn(column);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);

    // The pane's layout keeps the tree filling it whenever the pane is resized.
    auto* layout = pane->layout() ? pane->layout() : new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);

    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this, &FolderTree::selectionChanged);
}

void FolderTree::start(const QString& startFolder)
{
    const QModelIndex index = folders_->index(startFolder);
    view_->expand(index);
    view_->setCurrentIndex(index);
    view_->scrollTo(index);
}

void FolderTree::selectionChanged()
{
    const QModelIndex current = view_->currentIndex();
    if (!current.isValid())
        return;
    const QString path = folders_->filePath(current);
    if (path.isEmpty())
        return;
    browsePath_ = path;
    pathChange_(browsePath_);
}

} // namespace tessaro::discovery
