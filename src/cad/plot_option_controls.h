#pragma once
// The main window's plot option controls: the device, paper and plot style
// boxes, the two orientation buttons and the copies box, each writing the
// user's choice into the plot options as it changes.

#include "cad/combo_option_list.h"
#include "cad/plot_options.h"

#include <QObject>

#include <functional>

class QAbstractButton;
class QComboBox;
class QLineEdit;

namespace tessaro::cad {

class CadConnection;

struct PlotOptionWidgets {
    QComboBox* printer = nullptr;
    QComboBox* paper = nullptr;
    QComboBox* plotStyle = nullptr;
    QAbstractButton* portrait = nullptr;
    QAbstractButton* landscape = nullptr;
    QLineEdit* copies = nullptr;
};

class PlotOptionControls : public QObject {
    Q_OBJECT
public:
    // fillPaperList refills the paper list for a device name; beep sounds the
    // system beep (both replaceable so the handlers can be driven alone).
    using PaperFiller = std::function<void(OptionList& papers, const QString& printerName)>;
    using Beep = std::function<void()>;

    PlotOptionControls(const PlotOptionWidgets& widgets, PlotOptions& options, PaperFiller fillPaperList,
                       Beep beep = {}, QObject* parent = nullptr);
    // The usual wiring: the paper list is filled from the host.
    PlotOptionControls(const PlotOptionWidgets& widgets, PlotOptions& options, CadConnection& connection,
                       QObject* parent = nullptr);

    OptionList& printerList() { return printerList_; }
    OptionList& paperList() { return paperList_; }
    OptionList& plotStyleList() { return plotStyleList_; }

    // Fills the three lists from the host unless the device list already
    // holds two entries or more.
    void fillListsIfEmpty(CadConnection& connection);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void printerChanged();
    void landscapeToggled(bool on);
    void portraitToggled(bool on);

    PlotOptionWidgets widgets_;
    PlotOptions& options_;
    PaperFiller fillPaperList_;
    Beep beep_;
    ComboOptionList printerList_;
    ComboOptionList paperList_;
    ComboOptionList plotStyleList_;
    bool printerTextChanged_ = false;
};

} // namespace tessaro::cad
