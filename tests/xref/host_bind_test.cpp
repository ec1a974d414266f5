// The bind job against the real CAD host on a private session bus: a drawing
// whose reference was saved under another root is repaired, bound and saved;
// a reference whose file is nowhere is reported and left alone.

#include "generated_drawings.h"
#include "host_job_fixture.h"

#include "xref/batch_commands.h"

namespace tessaro::testing {
namespace {

using BindJobWithHost = JobsWithHost;

TEST_F(BindJobWithHost, RepairsBindsAndSavesAndReportsTheUnresolvedReference)
{
    // Seven one-letter folders spend the repair's folder walk before it could
    // climb out of the test's folder.
    const QString folder = dir.path() + "/a/b/c/d/e/f/g/Jobs";
    const QString drawing = folder + "/plan.dxf";
    writeTextFile(folder + "/xref/part.dxf", drawingText({}));
    writeTextFile(drawing, drawingText({{"PART", "C:\\Old\\Jobs\\xref\\part.dxf"}, {"GHOST", "C:\\Old\\ghost.dxf"}}));
    shell.rows = {{folder + "/", "plan.dxf", true}};

    xref::BatchCommands commands(context);
    commands.bind.mnuBindAll_Click();

    EXPECT_EQ(log->matching("log "),
              (QStringList{"log The selected drawing will be processed now ... ",
                           "log During this process you can press the 'stop binding' button to interupt this "
                           "procedure...",
                           "log Opening Drawing " + drawing + " ...",
                           "log Binding External references in Drawing " + drawing + " ...",
                           "log Could not process 1 of 2 external References in " + drawing,
                           "log Closing Drawing " + drawing + " ...",
                           "log The external References were bound in these drawings Successfully: ",
                           "log 1 -  " + drawing, "log Ready"}));

    // The saved drawing holds the part itself; the missing reference is still one.
    automation::ObjectRef documents = automation::get(connection.application(), "Documents").object();
    automation::ObjectRef reopened = automation::call(documents, "Open", {drawing, true}).object();
    ASSERT_TRUE(reopened);
    automation::ObjectRef blocks = automation::get(reopened, "Blocks").object();
    EXPECT_FALSE(automation::get(automation::call(blocks, "Item", {"PART"}).object(), "IsXRef").boolean());
    EXPECT_TRUE(automation::get(automation::call(blocks, "Item", {"GHOST"}).object(), "IsXRef").boolean());
}

} // namespace
} // namespace tessaro::testing
