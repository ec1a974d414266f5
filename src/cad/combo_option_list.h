#pragma once
// An editable drop-down box as an option list. Filling it changes nothing but
// its entries: only setText() reaches the box's text-change handlers.

#include "cad/option_list.h"

class QComboBox;

namespace tessaro::cad {

class ComboOptionList : public OptionList {
public:
    explicit ComboOptionList(QComboBox* box) : box_(box) {}
    void clear() override;
    void addItem(const QString& text) override;
    void setText(const QString& text) override;
    int count() const override;

private:
    QComboBox* box_;
};

} // namespace tessaro::cad
