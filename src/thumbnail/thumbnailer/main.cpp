// Desktop thumbnailer: file managers run it as
//   tessaro-thumbnailer -s SIZE INPUT OUTPUT.png
// to show the preview a drawing carries.

#include "thumbnail/thumbnail_file.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

namespace {

constexpr int largestSize = 4096;

int fail(const QString& message, int code)
{
    QTextStream(stderr) << "tessaro-thumbnailer: " << message << '\n';
    return code;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("tessaro-thumbnailer");

    QCommandLineParser parser;
    parser.setApplicationDescription("Writes the preview that a DWG or DXF drawing carries as a PNG file.");
    parser.addHelpOption();
    const QCommandLineOption sizeOption("s", "Largest width and height of the thumbnail, in pixels.", "size");
    parser.addOption(sizeOption);
    parser.addPositionalArgument("input", "The drawing file.");
    parser.addPositionalArgument("output", "The PNG file to write.");
    if (!parser.parse(app.arguments()))
        return fail(parser.errorText(), 2);
    if (parser.isSet("help"))
        parser.showHelp(0);

    const QStringList files = parser.positionalArguments();
    if (files.size() != 2)
        return fail("expected an input drawing and an output file; see --help", 2);
    bool isNumber = false;
    const int size = parser.isSet(sizeOption) ? parser.value(sizeOption).toInt(&isNumber) : 0;
    if (!isNumber || size <= 0 || size > largestSize)
        return fail(QString("-s needs a size from 1 to %1 pixels").arg(largestSize), 2);

    switch (tessaro::thumbnail::writeThumbnail(files[0], files[1], size)) {
    case tessaro::thumbnail::ThumbnailOutcome::Written:
        return 0;
    case tessaro::thumbnail::ThumbnailOutcome::NoPreview:
        return fail(QString("%1 carries no preview").arg(files[0]), 1);
    case tessaro::thumbnail::ThumbnailOutcome::WriteFailed:
        return fail(QString("cannot write %1").arg(files[1]), 1);
    }
    return 1;
}
