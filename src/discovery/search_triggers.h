#pragma once
// The events that start a search: the folder list's path changing, the
// sub-folder box being clicked (or Enter pressed on it), and a single click
// in the folder list.

#include "discovery/search_window.h"

#include <QObject>

#include <functional>

class QAbstractButton;
class QCheckBox;
class QLineEdit;

namespace tessaro::discovery {

class DrawingSearch;
class FolderList;

// The search's view of the real window's controls.
class WidgetSearchWindow : public SearchWindow {
public:
    struct Hooks {
        std::function<void()> fillPlotListsIfEmpty;
        std::function<void(const QString&)> widenFolderList;
        std::function<void(const QString&)> widenStatusLog;
    };

    WidgetSearchWindow(FolderList& folders, QLineEdit* pattern, QCheckBox* subFolders, QAbstractButton* printAll,
                       Hooks hooks);

    QString folderPath() const override;
    QString filePattern() const override;
    bool includeSubFolders() const override;
    void fillPlotListsIfEmpty() override;
    void enablePrintAll() override;
    void widenFolderList(const QString& folder) override;
    void widenStatusLog(const QString& folder) override;

private:
    FolderList& folders_;
    QLineEdit* pattern_;
    QCheckBox* subFolders_;
    QAbstractButton* printAll_;
    Hooks hooks_;
};

class SearchTriggers : public QObject {
    Q_OBJECT
public:
    SearchTriggers(DrawingSearch& search, FolderList& folders, QCheckBox* subFolders, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void folderChanged();

    DrawingSearch& search_;
    QCheckBox* subFolders_;
};

} // namespace tessaro::discovery
