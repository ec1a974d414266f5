#include "discovery/drawing_list_events.h"

#include "discovery/drawing_list_model.h"
#include "discovery/drawing_preview.h"
#include "discovery/drawing_selection.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTableView>

namespace tessaro::discovery {

DrawingListEvents::DrawingListEvents(QTableView* view, DrawingListModel& model, PreviewTarget& preview,
                                     QMenu* menu, QObject* parent)
    : QObject(parent), view_(view), model_(model), preview_(preview), menu_(menu)
{
    view_->setModel(&model_);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setSortingEnabled(false);
    QHeaderView* header = view_->horizontalHeader();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(false);
    connect(header, &QHeaderView::sectionClicked, this, &DrawingListEvents::headerClicked);

    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (menu_)
            menu_->popup(view_->viewport()->mapToGlobal(at));
    });
    view_->installEventFilter(this);
    view_->viewport()->installEventFilter(this);
}

void DrawingListEvents::UpdatePreview()
{
    discovery::UpdatePreview(preview_, model_, *view_->selectionModel());
}

void DrawingListEvents::SelectAllRows()
{
    discovery::SelectAllRows(*view_->selectionModel());
}

void DrawingListEvents::headerClicked(int column)
{
    model_.headerClicked(column);
    QHeaderView* header = view_->horizontalHeader();
    header->setSortIndicatorShown(true);
    header->setSortIndicator(model_.sortColumn(), model_.sortOrder());
}

bool DrawingListEvents::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        if (watched != view_)
            break;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_A && key->modifiers().testFlag(Qt::ControlModifier)) {
            SelectAllRows();
            return true;
        }
        // Before the view moves on a key press the preview shows the row that
        // was current; on the release it shows the new one.
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)
            UpdatePreview();
        break;
    }
    case QEvent::MouseButtonRelease:
        if (watched == view_->viewport() && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            view_->setFocus(Qt::MouseFocusReason);
            UpdatePreview();
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tessaro::discovery
