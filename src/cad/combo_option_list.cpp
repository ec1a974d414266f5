#include "cad/combo_option_list.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace tessaro::cad {

void ComboOptionList::clear()
{
    const QSignalBlocker quiet(box_);
    const QString shown = box_->currentText();
    box_->clear();
    box_->setEditText(shown);
}

void ComboOptionList::addItem(const QString& text)
{
    const QSignalBlocker quiet(box_);
    const QString shown = box_->currentText();
    const bool wasEmpty = box_->count() == 0;
    box_->addItem(text);
    // A box that gets its first entry selects it; keep the text shown instead.
    if (wasEmpty) {
        box_->setCurrentIndex(-1);
        box_->setEditText(shown);
    }
}

void ComboOptionList::setText(const QString& text)
{
    {
        const QSignalBlocker quiet(box_);
        box_->setCurrentIndex(-1);
    }
    box_->setEditText(text);
}

int ComboOptionList::count() const
{
    return box_->count();
}

} // namespace tessaro::cad
