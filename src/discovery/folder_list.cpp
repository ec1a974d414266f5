#include "discovery/folder_list.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardItemModel>
#include <QStyle>

namespace tessaro::discovery {

namespace {

constexpr int kPathRole = Qt::UserRole + 1;
const QString kIndentStep = QStringLiteral("  ");

QStandardItem* entry(const QString& text, const QString& path, int depth, const QIcon& icon)
{
    auto* item = new QStandardItem(icon, kIndentStep.repeated(depth) + text);
    item->setData(path, kPathRole);
    item->setEditable(false);
    item->setToolTip(path);
    return item;
}

} // namespace

FolderList::FolderList(QAbstractItemView* view, const QString& startPath, QObject* parent)
    : QObject(parent), view_(view), entries_(new QStandardItemModel(this))
{
    view_->setModel(entries_);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(view_, &QAbstractItemView::clicked, this, &FolderList::entryClicked);
    connect(view_, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { setPath(index.data(kPathRole).toString()); });
    if (!setPath(startPath))
        setPath(QDir::rootPath());
}

bool FolderList::setPath(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo folder(path);
    if (!folder.isDir())
        return false;
    const QString cleaned = QDir::cleanPath(folder.absoluteFilePath());
    if (cleaned == path_)
        return true;
    path_ = cleaned;
    showEntries();
    emit pathChanged(path_);
    return true;
}

QStringList FolderList::entryPaths() const
{
    QStringList paths;
    for (int i = 0; i < entries_->rowCount(); ++i)
        paths.push_back(entries_->item(i)->data(kPathRole).toString());
    return paths;
}

void FolderList::showEntries()
{
    entries_->clear();
    const QIcon openIcon = QApplication::style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = QApplication::style()->standardIcon(QStyle::SP_DirClosedIcon);

    // The chain from the root down to the folder itself.
    const QStringList parts = path_.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString above = QDir::rootPath();
    entries_->appendRow(entry(above, above, 0, openIcon));
    for (int i = 0; i < parts.size(); ++i) {
        above = QDir::cleanPath(above + QLatin1Char('/') + parts.at(i));
        entries_->appendRow(entry(parts.at(i), above, i + 1, openIcon));
    }
    const QModelIndex current = entries_->index(entries_->rowCount() - 1, 0);

    const QDir folder(path_);
    const QStringList inside = folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : inside)
        entries_->appendRow(entry(name, folder.filePath(name), static_cast<int>(parts.size()) + 1, closedIcon));

    view_->setCurrentIndex(current);
}

} // namespace tessaro::discovery
