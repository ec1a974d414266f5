// Looking up the program that serves a class identifier.

#include "automation/class_registry.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tessaro::automation {
namespace {

struct RegistryFolder {
    QTemporaryDir dir;

    QString write(const QString& name, const QByteArray& text, QFile::Permissions permissions = {})
    {
        QFile file(dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(text);
        file.close();
        if (permissions)
            file.setPermissions(permissions);
        return file.fileName();
    }
};

const QFile::Permissions kExecutable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

TEST(ClassRegistry, FindsProgramsRelativeToTheFile)
{
    RegistryFolder folder;
    const QString host = folder.write("host", "#!/bin/sh\n", kExecutable);
    folder.write("plain", "not executable\n", QFile::ReadOwner | QFile::WriteOwner);
    const QString registry = folder.write("classes.ini", "[AutoCAD.Application.17]\nProgram=host\n"
                                                         "[AutoCAD.Application]\nProgram=" + host.toUtf8() + "\n"
                                                         "[Other.Class]\nProgram=plain\n"
                                                         "[Missing.Class]\nProgram=nowhere\n"
                                                         "[Empty.Class]\n");
    const ClassRegistry classes(registry);

    struct Case {
        const char* classId;
        QString program;     // empty: an error is expected
        const char* message; // part of the error
    };
    const Case cases[] = {
        {"AutoCAD.Application.17", host, ""},
        {"autocad.application.17", host, ""},
        {"AutoCAD.Application", host, ""},
        {"Other.Class", {}, "cannot be run"},
        {"Missing.Class", {}, "cannot be run"},
        {"Empty.Class", {}, "not registered"},
        {"Unknown.Class", {}, "not registered"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.classId);
        const ClassRegistry::Lookup lookup = classes.programFor(c.classId);
        EXPECT_EQ(lookup.program, c.program);
        if (c.program.isEmpty())
            EXPECT_TRUE(lookup.error.contains(c.message)) << lookup.error.toStdString();
    }
}

TEST(ClassRegistry, MissingRegistryIsAnError)
{
    RegistryFolder folder;
    EXPECT_FALSE(ClassRegistry(folder.dir.filePath("absent.ini")).programFor("AutoCAD.Application").error.isEmpty());
    EXPECT_FALSE(ClassRegistry(QString()).programFor("AutoCAD.Application").error.isEmpty());
}

TEST(ClassRegistry, EnvironmentComesFirstInTheDefaultLookup)
{
    RegistryFolder folder;
    const QString registry = folder.write("mine.ini", "[A.B]\nProgram=x\n");
    qputenv("TESSARO_CLASS_REGISTRY", registry.toUtf8());
    EXPECT_EQ(ClassRegistry::defaultCandidates().front(), registry);
    EXPECT_EQ(ClassRegistry::findDefault(), registry);
    qunsetenv("TESSARO_CLASS_REGISTRY");
    EXPECT_TRUE(ClassRegistry::defaultCandidates().front().endsWith("/automation-classes.ini"));
}

} // namespace
} // namespace tessaro::automation
