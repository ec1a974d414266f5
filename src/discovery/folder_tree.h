#pragma once
// The folder tree pane: every folder from the file-system root down, filling
// its pane. Selecting a folder hands its path on (PathChange).

#include <QObject>
#include <QString>

#include <functional>

class QFileSystemModel;
class QTreeView;
class QWidget;

namespace tessaro::discovery {

class FolderTree : public QObject {
    Q_OBJECT
public:
    // Puts the tree into the pane; pathChange receives the selected folder.
    FolderTree(QWidget* pane, std::function<void(const QString&)> pathChange, QObject* parent = nullptr);

    // Selects the start folder ("/" unless told otherwise) and shows it open.
    void start(const QString& startFolder = QStringLiteral("/"));
    const QString& BrowsePath() const { return browsePath_; }
    QTreeView* view() const { return view_; }

private:
    void selectionChanged();

    QFileSystemModel* folders_;
    QTreeView* view_;
    std::function<void(const QString&)> pathChange_;
    QString browsePath_;
};

} // namespace tessaro::discovery
