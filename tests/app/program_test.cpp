#include "app/program.h"

#include "shell_fakes.h"

#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tessaro::testing {
namespace {

struct RunningProgram {
    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
    FakeHost host{log, 1};
    ScriptedConnector connector{log};
    QTemporaryDir dir;
    QString settingsPath = dir.filePath("Tessaro.conf");
    std::unique_ptr<Program> program;

    explicit RunningProgram(bool attach)
    {
        const auto answer = [this] { return Result::fromValue(objectValue(host.app)); };
        if (attach)
            connector.onAttach("AutoCAD.Application", answer);
        else
            connector.onCreate("AutoCAD.Application", answer);
        program = std::make_unique<Program>(connector, settingsPath);
    }
    QStringList logLines() const
    {
        QStringList lines;
        QListWidget* list = program->window().LstStatus();
        for (int i = 0; i < list->count(); ++i)
            lines << list->item(i)->text();
        return lines;
    }
};

TEST(Program, StartsWithTheWelcomeLinesAndLandscape)
{
    RunningProgram p(false);
    QString treeFolder;
    QObject::connect(p.program.get(), &Program::folderTreeStartRequested, [&](const QString& f) { treeFolder = f; });
    ASSERT_TRUE(p.program->start());
    Form1& form = p.program->window();
    EXPECT_TRUE(form.isVisible());
    // The folder tree's first selection searches its folder right after these.
    EXPECT_EQ(p.logLines().mid(0, 3), (QStringList{"Opening Autocad in Background. Please Wait... ",
                                         "Please use the Directroy list to Select your drawing's Folder.",
                                         "During the Search, Press 'Stop Search' to stop searching the files."}));
    EXPECT_FALSE(form.Command2()->isEnabled());
    EXPECT_TRUE(form.ChkLandScape()->isChecked());
    EXPECT_TRUE(form.plotOptions().Landscape);
    EXPECT_EQ(form.plotOptions().CadPrinter, "0");
    EXPECT_TRUE(form.helpFile().endsWith("/help.chm"));
    EXPECT_FALSE(treeFolder.isEmpty());
    EXPECT_TRUE(p.program->connection().StartedAutoCAD());
    form.close();
}

TEST(Program, ClosingTheWindowClosesTheAttachedHostsDrawingsAndSaves)
{
    RunningProgram p(true);
    ASSERT_TRUE(p.program->start());
    Form1& form = p.program->window();
    form.plotOptions().CadPaper = "A4";
    p.log->clear();

    form.close();
    EXPECT_TRUE(form.unloaded());
    EXPECT_TRUE(form.StopRequested().requested);
    EXPECT_TRUE(p.log->entries.contains("drawing1.Call Close(false)"));
    EXPECT_FALSE(p.log->entries.contains("app.Call Quit()"));
    EXPECT_EQ(QSettings(p.settingsPath, QSettings::IniFormat).value("Settings/CadPaper").toString(), "A4");
    p.program->end();
    EXPECT_EQ(p.program->connection().AcadApp(), nullptr);
}

TEST(Program, ExitButtonQuitsTheStartedHostOnce)
{
    RunningProgram p(false);
    ASSERT_TRUE(p.program->start());
    p.log->clear();

    p.program->window().Command3()->click();
    EXPECT_FALSE(p.program->window().isVisible());
    EXPECT_EQ(p.log->matching("drawing1.Call Close").size(), 1);
    EXPECT_EQ(p.log->matching("app.Call Quit").size(), 1);
    EXPECT_EQ(p.program->connection().AcadApp(), nullptr);
}

} // namespace
} // namespace tessaro::testing
