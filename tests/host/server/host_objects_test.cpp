// The host's application, documents and document objects, called directly
// as the bus adapter calls them.

#include "server/application.h"
#include "server/object_registry.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace cadhost::server {
namespace {

struct HostFixture : ::testing::Test {
    int quitRequests = 0;
    std::shared_ptr<Application> app = Application::create([this] { ++quitRequests; });

    ObjectPtr object(const QVariant& value) { return value.value<ObjectPtr>(); }
    ObjectPtr documents() { return object(app->get("Documents")); }
    ObjectPtr addDocument() { return object(documents()->call("Add", {})); }
    QString nameOf(const ObjectPtr& document) { return document->get("Name").toString(); }
    QString activeName() { return nameOf(object(app->get("ActiveDocument"))); }
};

// The number of the HostError the action throws, 0 when it throws none.
template <typename Action>
long errorOf(Action&& action, QString* description = nullptr)
{
    try {
        action();
    } catch (const HostError& e) {
        if (description)
            *description = e.description();
        return e.number();
    }
    return 0;
}

TEST_F(HostFixture, AddedDrawingsAreNumberedAndBecomeActive)
{
    EXPECT_EQ(documents()->get("Count").toInt(), 0);
    const ObjectPtr first = addDocument();
    const ObjectPtr second = addDocument();
    EXPECT_EQ(nameOf(first), "Drawing1.dwg");
    EXPECT_EQ(nameOf(second), "Drawing2.dwg");
    EXPECT_EQ(documents()->get("Count").toInt(), 2);
    EXPECT_EQ(activeName(), "Drawing2.dwg");
    EXPECT_EQ(second->get("Path").toString(), "");
    EXPECT_FALSE(second->get("ReadOnly").toBool());

    const auto items = documents()->call("Items", {}).value<QList<ObjectPtr>>();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items.at(0), first);
    EXPECT_EQ(items.at(1), second);

    first->call("Activate", {});
    EXPECT_EQ(activeName(), "Drawing1.dwg");
}

TEST_F(HostFixture, ItemFindsByIndexOrNameAndRejectsOthers)
{
    addDocument();
    const ObjectPtr second = addDocument();
    EXPECT_EQ(object(documents()->call("Item", {1})), second);
    EXPECT_EQ(object(documents()->call("Item", {"drawing2.DWG"})), second);
    EXPECT_EQ(object(documents()->call("Item", {qlonglong(1)})), second);

    QString description;
    EXPECT_EQ(errorOf([&] { documents()->call("Item", {2}); }, &description), ErrNotFound);
    EXPECT_EQ(description, "There is no document at index 2 (2 open)");
    EXPECT_EQ(errorOf([&] { documents()->call("Item", {-1}); }), ErrNotFound);
    EXPECT_EQ(errorOf([&] { documents()->call("Item", {"Drawing3.dwg"}); }, &description), ErrNotFound);
    EXPECT_EQ(description, "No open document is named 'Drawing3.dwg'");
}

TEST_F(HostFixture, ClosingTheActiveDocumentActivatesTheNextOne)
{
    struct Case {
        int count;
        int active;
        int closed;
        QString expectedActive; // empty: no document left
    };
    const Case cases[] = {
        {3, 0, 0, "Drawing2.dwg"}, // the one after it
        {3, 2, 2, "Drawing2.dwg"}, // the last closed: the one before it
        {3, 1, 1, "Drawing3.dwg"},
        {3, 2, 0, "Drawing3.dwg"}, // a document that is not active: no change
        {1, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 open, %2 active, %3 closed").arg(c.count).arg(c.active).arg(c.closed).toStdString());
        std::shared_ptr<Application> host = Application::create({});
        std::shared_ptr<Documents> docs = host->documents();
        for (int i = 0; i < c.count; ++i)
            docs->add();
        docs->all().at(c.active)->call("Activate", {});
        const std::shared_ptr<Document> closed = docs->all().at(c.closed);
        closed->call("Close", {false});
        EXPECT_EQ(docs->all().size(), c.count - 1);
        EXPECT_FALSE(closed->alive());
        if (c.expectedActive.isEmpty()) {
            EXPECT_EQ(docs->active(), nullptr);
            EXPECT_EQ(errorOf([&] { host->get("ActiveDocument"); }), ErrNotFound);
        } else {
            EXPECT_EQ(docs->active()->name(), c.expectedActive);
        }
    }
}

TEST_F(HostFixture, NewDrawingNumbersAreNotReusedAfterClose)
{
    addDocument()->call("Close", {false});
    EXPECT_EQ(nameOf(addDocument()), "Drawing2.dwg");
}

TEST_F(HostFixture, ActiveDocumentIsAnErrorWhenNothingIsOpen)
{
    QString description;
    EXPECT_EQ(errorOf([&] { app->get("ActiveDocument"); }, &description), ErrNotFound);
    EXPECT_FALSE(description.isEmpty());
}

TEST_F(HostFixture, SystemVariables)
{
    const ObjectPtr first = addDocument();
    const ObjectPtr second = addDocument();
    EXPECT_EQ(first->call("GetVariable", {"SDI"}).toInt(), 0);
    EXPECT_EQ(first->call("GetVariable", {"BACKGROUNDPLOT"}).toInt(), 2);
    EXPECT_EQ(first->call("GetVariable", {"DBMOD"}).toInt(), 0);

    // SDI belongs to the application: every document sees the change.
    first->call("SetVariable", {"sdi", 1});
    EXPECT_EQ(second->call("GetVariable", {"SDI"}).toInt(), 1);
    second->call("SetVariable", {"SDI", 0});
    EXPECT_EQ(first->call("GetVariable", {"SDI"}).toInt(), 0);

    struct Case {
        const char* name;
        QVariant value;
        long error;
    };
    const Case refused[] = {
        {"SDI", 2, ErrRefused},
        {"BACKGROUNDPLOT", 4, ErrRefused},
        {"DBMOD", 0, ErrRefused},
        {"NOSUCHVAR", 0, ErrInvalidCall},
        {"SDI", QStringList{"x"}, ErrTypeMismatch},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorOf([&] { first->call("SetVariable", {c.name, c.value}); }), c.error);
    }
    EXPECT_EQ(errorOf([&] { first->call("GetVariable", {"NOSUCHVAR"}); }), ErrInvalidCall);
    EXPECT_EQ(first->call("GetVariable", {"SDI"}).toInt(), 0);
}

TEST_F(HostFixture, DbmodCountsChangesOfItsOwnDrawing)
{
    addDocument();
    const auto modified = app->documents()->add();
    modified->markModified();
    modified->markModified();
    EXPECT_EQ(modified->call("GetVariable", {"DBMOD"}).toInt(), 2);
    EXPECT_EQ(app->documents()->all().front()->call("GetVariable", {"DBMOD"}).toInt(), 0);
}

TEST_F(HostFixture, ClosingNeverLosesChangesUnasked)
{
    const auto document = app->documents()->add();
    document->markModified();
    // Without a decision the changes are neither saved nor dropped.
    EXPECT_EQ(errorOf([&] { document->call("Close", {}); }), ErrRefused);
    EXPECT_TRUE(document->alive());
    // A new drawing has no file to save to, so it stays open.
    EXPECT_EQ(errorOf([&] { document->call("Close", {true}); }), ErrFileSave);
    EXPECT_TRUE(document->alive());
    document->call("Close", {false});
    EXPECT_FALSE(document->alive());

    const auto unchanged = app->documents()->add();
    unchanged->call("Close", {});
    EXPECT_FALSE(unchanged->alive());
}

TEST_F(HostFixture, SaveRefusesDocumentsWithoutAWritableFile)
{
    QString description;
    const ObjectPtr document = addDocument();
    EXPECT_EQ(errorOf([&] { document->call("Save", {}); }, &description), ErrFileSave);
    EXPECT_EQ(description, "Drawing1.dwg has never been saved and has no file to save to");
}

TEST_F(HostFixture, OpenFailureCarriesTheLoadersDescription)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath("missing.dwg");
    QString description;
    EXPECT_EQ(errorOf([&] { documents()->call("Open", {missing, true}); }, &description), ErrFileOpen);
    EXPECT_TRUE(description.contains(missing)) << description.toStdString();
    EXPECT_EQ(errorOf([&] { documents()->call("Open", {""}); }), ErrFileOpen);
    EXPECT_EQ(documents()->get("Count").toInt(), 0);
}

TEST_F(HostFixture, MalformedCallsAreHostErrors)
{
    const ObjectPtr document = addDocument();
    struct Case {
        const char* what;
        std::function<void()> action;
        long error;
    };
    const Case cases[] = {
        {"unknown member", [&] { app->get("NoSuchMember"); }, ErrUnknownMember},
        {"unknown method", [&] { app->call("NoSuchMethod", {}); }, ErrUnknownMember},
        {"too many arguments", [&] { app->call("Quit", {1}); }, ErrArgumentCount},
        {"too few arguments", [&] { document->call("GetVariable", {}); }, ErrArgumentCount},
        {"wrong argument type", [&] { document->call("Regen", {QStringList{"a"}}); }, ErrTypeMismatch},
        {"argument out of range", [&] { document->call("Regen", {5}); }, ErrInvalidCall},
        {"read-only property", [&] { app->put("Documents", 1); }, ErrInvalidCall},
        {"wrong property type", [&] { app->put("Visible", "yes"); }, ErrTypeMismatch},
        {"add-on program", [&] { app->call("GetInterfaceObject", {"AecX.AecArchBaseApplication.5.0"}); }, ErrNoAddOn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(errorOf(c.action), c.error);
    }
}

TEST_F(HostFixture, MembersAreFoundInAnyCase)
{
    addDocument();
    EXPECT_EQ(documents()->get("count").toInt(), 1);
    EXPECT_EQ(object(app->get("ACTIVEDOCUMENT"))->get("name").toString(), "Drawing1.dwg");
    app->put("visible", true);
    EXPECT_TRUE(app->get("Visible").toBool());
}

TEST_F(HostFixture, MembersOfAClosedDocumentFail)
{
    const ObjectPtr document = addDocument();
    document->call("Close", {false});
    EXPECT_EQ(errorOf([&] { document->get("Name"); }), ErrDeleted);
    EXPECT_EQ(errorOf([&] { document->call("Activate", {}); }), ErrDeleted);
}

TEST_F(HostFixture, ApplicationIsItsOwnApplicationAndQuitOnlyAsks)
{
    EXPECT_EQ(object(app->get("Application")), app);
    app->call("Quit", {});
    EXPECT_EQ(quitRequests, 1);
}

TEST_F(HostFixture, RegistryGivesStablePathsAndDropsClosedDocuments)
{
    ObjectRegistry registry(app);
    EXPECT_EQ(registry.pathFor(app), "/Application");
    const ObjectPtr docs = documents();
    const ObjectPtr document = addDocument();
    const QString docsPath = registry.pathFor(docs);
    const QString documentPath = registry.pathFor(document);
    EXPECT_NE(docsPath, documentPath);
    EXPECT_NE(documentPath, "/Application");
    EXPECT_EQ(registry.pathFor(documents()), docsPath);
    EXPECT_EQ(registry.pathFor(object(documents()->call("Item", {0}))), documentPath);
    EXPECT_EQ(registry.find(documentPath), document);

    document->call("Close", {false});
    EXPECT_FALSE(registry.serves(documentPath));
    EXPECT_EQ(registry.find(documentPath), nullptr);
    EXPECT_EQ(registry.find("/Object/999"), nullptr);
    EXPECT_EQ(registry.find(docsPath), docs);
}

TEST_F(HostFixture, RegistrySweepsClosedDocumentsAsItGrows)
{
    ObjectRegistry registry(app);
    for (int i = 0; i < 200; ++i) {
        const ObjectPtr document = addDocument();
        registry.pathFor(document);
        document->call("Close", {false});
    }
    EXPECT_LT(registry.size(), 100);
}

} // namespace
} // namespace cadhost::server
