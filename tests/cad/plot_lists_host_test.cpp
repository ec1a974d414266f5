// The plot option lists filled by a real CAD host on a private session bus.

#include "automation/bus_contract.h"
#include "automation/dbus_connector.h"
#include "cad/cad_connection.h"
#include "cad/combo_option_list.h"
#include "cad/plot_lists.h"
#include "host_test_fixture.h"
#include "private_session_bus.h"
#include "quiet_shell.h"
#include "support/test_paths.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QFile>

#include <gtest/gtest.h>


namespace tessaro::testing {
namespace {

class PlotListsFromHost : public HostOnPrivateBus {
protected:
    void SetUp() override
    {
        HostOnPrivateBus::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (qEnvironmentVariableIsEmpty("CADHOST_DATA_DIR") && !QFile::exists(binDir() + "/../share/cadhost/plotters"))
            GTEST_SKIP() << "the host's device configurations are not built";
    }
    automation::DBusConnector connector{binDir() + "/automation-classes.ini"};
    QuietShell shell;
    cad::CadConnection connection{connector, shell, shell, shell, shell};
};

TEST_F(PlotListsFromHost, ListsHoldTheHostsDevicesPapersAndTables)
{
    QComboBox printer, paper, plotStyle;
    for (QComboBox* box : {&printer, &paper, &plotStyle})
        box->setEditable(true);
    cad::ComboOptionList printers(&printer), papers(&paper), plotStyles(&plotStyle);
    cad::FillPlotLists(connection, printers, papers, plotStyles);
    ASSERT_TRUE(shell.messages.isEmpty()) << shell.messages.join("; ").toStdString();

    EXPECT_GE(printer.count(), 1);
    EXPECT_EQ(printer.currentText(), "Select a Printer");
    ASSERT_GE(paper.count(), 4);
    EXPECT_EQ(paper.itemText(3), "A4");
    EXPECT_EQ(paper.currentText(), "Select a Paper");
    EXPECT_GE(plotStyle.count(), 1);
    EXPECT_EQ(plotStyle.currentText(), "Select Plot Style Table");

    // A device's own paper list: localised names, no shortcuts.
    const int pdf = printer.findText("PDF", Qt::MatchContains);
    ASSERT_GE(pdf, 0) << "no PDF device";
    cad::FillPaperList(connection, papers, printer.itemText(pdf));
    EXPECT_GE(paper.count(), 1);
    EXPECT_EQ(paper.findText("A0"), -1);
    EXPECT_EQ(paper.currentText(), "Select a Paper");
}

} // namespace
} // namespace tessaro::testing
