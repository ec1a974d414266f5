#pragma once
// The folder list: shows the folder to search, the folders above it and the
// folders inside it. A double click opens a folder (the path changes), a
// single click only reports the click.

#include <QObject>
#include <QString>

class QAbstractItemView;
class QStandardItemModel;

namespace tessaro::discovery {

class FolderList : public QObject {
    Q_OBJECT
public:
    // Shows the entries in the view, starting at the given folder.
    FolderList(QAbstractItemView* view, const QString& startPath, QObject* parent = nullptr);

    QString path() const { return path_; }
    // Opens a folder. Gives false and changes nothing when it is not an
    // existing folder; signals pathChanged only when the path really changes.
    bool setPath(const QString& path);
    // The full path of each entry, top to bottom.
    QStringList entryPaths() const;

signals:
    void pathChanged(const QString& path);
    void entryClicked();

private:
    void showEntries();

    QAbstractItemView* view_;
    QStandardItemModel* entries_;
    QString path_;
};

} // namespace tessaro::discovery
