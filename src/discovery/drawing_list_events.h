#pragma once
// The drawing list's behaviour in its view: header clicks sort, a click or
// the Up and Down keys show the current drawing in the preview, Ctrl+A selects
// every row, and a right click opens the print menu.

#include <QObject>

class QMenu;
class QTableView;

namespace tessaro {
class PreviewTarget;
}

namespace tessaro::discovery {

class DrawingListModel;

class DrawingListEvents : public QObject {
    Q_OBJECT
public:
    // Puts the model into the view and takes over the view's events. The
    // menu is shown on a right click; it may be null.
    DrawingListEvents(QTableView* view, DrawingListModel& model, PreviewTarget& preview, QMenu* menu,
                      QObject* parent = nullptr);

    void UpdatePreview();
    void SelectAllRows();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void headerClicked(int column);

    QTableView* view_;
    DrawingListModel& model_;
    PreviewTarget& preview_;
    QMenu* menu_;
};

} // namespace tessaro::discovery
