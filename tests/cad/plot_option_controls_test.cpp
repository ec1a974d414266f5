#include "cad/plot_option_controls.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QWidget>

#include <gtest/gtest.h>

namespace tessaro::testing {
namespace {

// The main window's plot option controls, with the paper refills and beeps
// counted instead of reaching the host and the speaker.
struct Controls {
    QWidget window;
    QComboBox* printer = new QComboBox(&window);
    QComboBox* paper = new QComboBox(&window);
    QComboBox* plotStyle = new QComboBox(&window);
    QWidget* orientation = new QWidget(&window);
    QRadioButton* portrait = new QRadioButton(orientation);
    QRadioButton* landscape = new QRadioButton(orientation);
    QLineEdit* copies = new QLineEdit(&window);
    cad::PlotOptions options{"0", "0", "0", true, 0};
    QStringList paperFills;
    int beeps = 0;
    std::unique_ptr<cad::PlotOptionControls> controls;

    Controls()
    {
        printer->setEditable(true);
        printer->setEditText("Select A Printer");
        controls = std::make_unique<cad::PlotOptionControls>(
            cad::PlotOptionWidgets{printer, paper, plotStyle, portrait, landscape, copies}, options,
            [this](cad::OptionList& papers, const QString& name) {
                paperFills.push_back(name);
                papers.clear();
                papers.setText("Select a Paper");
                papers.addItem("paper of " + name);
            },
            [this] { ++beeps; });
    }

    void type(QWidget* target, int key, const QString& text)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
    }
};

TEST(PlotOptionControls, FillLeavesListsFilledAndFieldsHoldingPlaceholders)
{
    Controls c;
    cad::OptionList& printers = c.controls->printerList();
    printers.clear();
    printers.setText("Select a Printer");
    printers.addItem("None");
    printers.addItem("PDF writer.pc3");
    cad::OptionList& papers = c.controls->paperList();
    papers.clear();
    papers.setText("Select a Paper");
    papers.addItem("A0");
    cad::OptionList& styles = c.controls->plotStyleList();
    styles.clear();
    styles.setText("Select Plot Style Table");
    styles.addItem("acad.ctb");

    EXPECT_EQ(c.printer->count(), 2);
    EXPECT_EQ(c.printer->currentText(), "Select a Printer");
    EXPECT_EQ(c.paper->currentText(), "Select a Paper");
    EXPECT_EQ(c.plotStyle->currentText(), "Select Plot Style Table");
    EXPECT_EQ(c.options.CadPrinter, "Select a Printer");
    EXPECT_EQ(c.options.CadPaper, "Select a Paper");
    EXPECT_EQ(c.options.CadCTB, "Select Plot Style Table");
    // Neither the placeholder nor the entries added behind it refilled the papers.
    EXPECT_TRUE(c.paperFills.isEmpty());
}

TEST(PlotOptionControls, ChoosingAPrinterRefillsThePaperList)
{
    Controls c;
    c.controls->printerList().addItem("DWF6 ePlot.pc3");
    c.controls->printerList().addItem("PDF writer.pc3");
    // A pick from the list: the text changes, then the entry is activated.
    c.printer->setCurrentIndex(0);
    emit c.printer->activated(0);
    EXPECT_EQ(c.options.CadPrinter, "DWF6 ePlot.pc3");
    EXPECT_EQ(c.paperFills, QStringList{"DWF6 ePlot.pc3"});
    // Picking the entry already shown asks again.
    emit c.printer->activated(0);
    EXPECT_EQ(c.paperFills, (QStringList{"DWF6 ePlot.pc3", "DWF6 ePlot.pc3"}));
    c.paperFills.clear();
    EXPECT_EQ(c.options.CadPaper, "Select a Paper");
    c.paper->setCurrentIndex(0);
    EXPECT_EQ(c.options.CadPaper, "paper of DWF6 ePlot.pc3");
}

TEST(PlotOptionControls, InitialPrinterTextStillAsksForPapers)
{
    // "Select A Printer" is not the fill's "Select a Printer".
    Controls c;
    emit c.printer->activated(0);
    EXPECT_EQ(c.paperFills, QStringList{"Select A Printer"});
}

TEST(PlotOptionControls, TypedCharacterRunsPrinterHandlerBeforeAndAfterTheChange)
{
    Controls c;
    c.controls->printerList().addItem("PDF writer.pc3");
    c.printer->setEditText("PD");
    c.paperFills.clear();
    c.type(c.printer->lineEdit(), Qt::Key_F, "F");
    EXPECT_EQ(c.paperFills, (QStringList{"PD", "PDF"}));
    EXPECT_EQ(c.options.CadPrinter, "PDF");
}

TEST(PlotOptionControls, CopiesBoxKeepsOnlyDigitsAndBackspace)
{
    Controls c;
    c.type(c.copies, Qt::Key_4, "4");
    c.type(c.copies, Qt::Key_X, "x");
    c.type(c.copies, Qt::Key_Period, ".");
    c.type(c.copies, Qt::Key_2, "2");
    EXPECT_EQ(c.copies->text(), "42");
    EXPECT_EQ(c.beeps, 2);
    EXPECT_EQ(c.options.Copies, 42);
    c.type(c.copies, Qt::Key_Backspace, "\b");
    EXPECT_EQ(c.copies->text(), "4");
    EXPECT_EQ(c.options.Copies, 4);
    EXPECT_EQ(c.beeps, 2);
}

TEST(PlotOptionControls, CopiesTextConversions)
{
    struct Case {
        const char* text;
        qint16 expected;
    };
    const Case cases[] = {
        {"5", 5},       {"0", 7},     {"40000", 7}, {"32767", 32767}, {"", 7}, {"abc", 7},
        {"-3", 7},      {"2.5", 2},   {"3.5", 4},   {"1.4", 1},       {"32767.4", 32767},
        {"32767.5", 7},
    };
    for (const Case& c : cases) {
        Controls controls;
        controls.options.Copies = 7;
        controls.copies->setText(c.text);
        EXPECT_EQ(controls.options.Copies, c.expected) << "text " << c.text;
    }
}

TEST(PlotOptionControls, OrientationButtonsExcludeEachOther)
{
    for (bool autoExclusive : {true, false}) {
        Controls c;
        c.portrait->setAutoExclusive(autoExclusive);
        c.landscape->setAutoExclusive(autoExclusive);
        c.landscape->setChecked(true);
        c.portrait->click();
        EXPECT_FALSE(c.options.Landscape);
        EXPECT_FALSE(c.landscape->isChecked());
        c.landscape->click();
        EXPECT_TRUE(c.options.Landscape);
        EXPECT_TRUE(c.landscape->isChecked());
        EXPECT_FALSE(c.portrait->isChecked());
    }
}

TEST(PlotOptions, NotChosenRules)
{
    struct Case {
        const char* text;
        bool notChosen;
        bool printerNotChosen;
    };
    const Case cases[] = {
        {"", true, true},
        {"Select a Paper", true, true},
        {"Select A Printer", true, true},
        {"None", false, true},
        {"0", false, false},
        {"PDF writer.pc3", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cad::isNotChosen(c.text), c.notChosen) << c.text;
        EXPECT_EQ(cad::isPrinterNotChosen(c.text), c.printerNotChosen) << c.text;
    }
}

} // namespace
} // namespace tessaro::testing
