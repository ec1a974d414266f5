#include "cad/plot_option_controls.h"

#include "cad/cad_connection.h"
#include "cad/plot_lists.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include <utility>

namespace tessaro::cad {

namespace {

void prepareBox(QComboBox* box)
{
    box->setEditable(true);
    // Typed texts are plot choices in their own right, never new entries,
    // and are taken as typed: part of a device name stays a part.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
}

// A typed character: a key press that carries text, other than the keys that
// move the focus between controls.
bool isTypedCharacter(const QKeyEvent* key)
{
    return !key->text().isEmpty() && key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab;
}

} // namespace

PlotOptionControls::PlotOptionControls(const PlotOptionWidgets& widgets, PlotOptions& options,
                                       PaperFiller fillPaperList, Beep beep, QObject* parent)
    : QObject(parent), widgets_(widgets), options_(options), fillPaperList_(std::move(fillPaperList)),
      beep_(beep ? std::move(beep) : Beep([] { QApplication::beep(); })), printerList_(widgets.printer),
      paperList_(widgets.paper), plotStyleList_(widgets.plotStyle)
{
    prepareBox(widgets_.printer);
    prepareBox(widgets_.paper);
    prepareBox(widgets_.plotStyle);

    // Picking an entry changes the text first; the pick itself then only
    // counts when it left the text as it was.
    connect(widgets_.printer, &QComboBox::editTextChanged, this, [this] {
        printerTextChanged_ = true;
        printerChanged();
    });
    connect(widgets_.printer, &QComboBox::activated, this, [this] {
        if (!std::exchange(printerTextChanged_, false))
            printerChanged();
    });
    widgets_.printer->lineEdit()->installEventFilter(this);

    const auto paperChanged = [this] { options_.CadPaper = widgets_.paper->currentText(); };
    connect(widgets_.paper, &QComboBox::editTextChanged, this, paperChanged);
    connect(widgets_.paper, &QComboBox::activated, this, paperChanged);
    widgets_.paper->lineEdit()->installEventFilter(this);

    const auto plotStyleChanged = [this] { options_.CadCTB = widgets_.plotStyle->currentText(); };
    connect(widgets_.plotStyle, &QComboBox::editTextChanged, this, plotStyleChanged);
    connect(widgets_.plotStyle, &QComboBox::activated, this, plotStyleChanged);
    widgets_.plotStyle->lineEdit()->installEventFilter(this);

    connect(widgets_.landscape, &QAbstractButton::toggled, this, &PlotOptionControls::landscapeToggled);
    connect(widgets_.portrait, &QAbstractButton::toggled, this, &PlotOptionControls::portraitToggled);

    widgets_.copies->installEventFilter(this);
    connect(widgets_.copies, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (const std::optional<qint16> copies = copiesFromText(text))
            options_.Copies = *copies;
    });
}

PlotOptionControls::PlotOptionControls(const PlotOptionWidgets& widgets, PlotOptions& options,
                                       CadConnection& connection, QObject* parent)
    : PlotOptionControls(
          widgets, options,
          [&connection](OptionList& papers, const QString& printerName) {
              FillPaperList(connection, papers, printerName);
          },
          {}, parent)
{
}

void PlotOptionControls::fillListsIfEmpty(CadConnection& connection)
{
    if (printerList_.count() < 2)
        FillPlotLists(connection, printerList_, paperList_, plotStyleList_);
}

void PlotOptionControls::printerChanged()
{
    options_.CadPrinter = widgets_.printer->currentText();
    if (!options_.CadPrinter.contains(kPrinterPlaceholder))
        fillPaperList_(paperList_, options_.CadPrinter);
}

void PlotOptionControls::landscapeToggled(bool on)
{
    if (!on)
        return;
    options_.Landscape = true;
    widgets_.portrait->setChecked(false);
}

void PlotOptionControls::portraitToggled(bool on)
{
    if (!on)
        return;
    options_.Landscape = false;
    widgets_.landscape->setChecked(false);
}

bool PlotOptionControls::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!isTypedCharacter(key))
        return false;
    if (watched == widgets_.copies) {
        if (isCopiesCharacter(key->text().front()))
            return false;
        beep_();
        return true;
    }
    // A typed character in a box runs its handler with the text as it was
    // before the character, then again for the changed text.
    if (watched == widgets_.printer->lineEdit())
        printerChanged();
    else if (watched == widgets_.paper->lineEdit())
        options_.CadPaper = widgets_.paper->currentText();
    else if (watched == widgets_.plotStyle->lineEdit())
        options_.CadCTB = widgets_.plotStyle->currentText();
    return false;
}

} // namespace tessaro::cad
