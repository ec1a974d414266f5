#include "discovery/drawing_search.h"

#include "app/status_reporter.h"
#include "app/user_input.h"
#include "app/window_control.h"
#include "discovery/drawing_list_model.h"
#include "discovery/folder_listing.h"
#include "discovery/search_window.h"

#include <QFile>

#include <sys/stat.h>

#include <optional>

namespace tessaro::discovery {

namespace {

QString searchingLine(const QString& folder)
{
    return QStringLiteral("Searching ... ") + folder + QStringLiteral(" ...");
}

// "*" and "?" are the only wildcards; everything else stands for itself.
QRegularExpression wildcardExpression(const QString& pattern)
{
    QString expression;
    expression.reserve(pattern.size() * 2 + 4);
    for (QChar c : pattern) {
        if (c == QLatin1Char('*'))
            expression += QStringLiteral(".*");
        else if (c == QLatin1Char('?'))
            expression += QLatin1Char('.');
        else
            expression += QRegularExpression::escape(QString(c));
    }
    return QRegularExpression(QRegularExpression::anchoredPattern(expression),
                              QRegularExpression::CaseInsensitiveOption |
                                  QRegularExpression::DotMatchesEverythingOption);
}

struct FileProperties {
    qint64 size = 0;
    QDateTime modified;
};

// Size and last-modified time from one status call; nothing when the file
// is gone.
std::optional<FileProperties> fileProperties(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    const qint64 milliseconds = qint64(status.st_mtim.tv_sec) * 1000 + status.st_mtim.tv_nsec / 1000000;
    return FileProperties{status.st_size, QDateTime::fromMSecsSinceEpoch(milliseconds)};
}

} // namespace

QString AddBackslash(const QString& folder)
{
    if (folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('/');
}

FilePattern::FilePattern(const QString& pattern) : text_(pattern), expression_(wildcardExpression(pattern))
{
    expression_.optimize();
}

DrawingSearch::DrawingSearch(DrawingListModel& list, SearchWindow& window, StatusReporter& status,
                             WindowControl& pointer, UserInput& input, StopFlag& stop)
    : list_(list), window_(window), status_(status), pointer_(pointer), input_(input), stop_(stop)
{
}

void DrawingSearch::vFileSearch(const QString& folder, const QString& pattern)
{
    if (stop_.requested)
        return;
    if (pattern != pattern_.text())
        pattern_ = FilePattern(pattern);

    // One listing gives both the matching files and the folders to enter
    // afterwards; linked folders are not followed, so that a link back up the
    // tree cannot send the search round in circles.
    const QString base = AddBackslash(folder);
    const FolderListing listing = listFolder(base, window_.includeSubFolders(),
                                             [this](const QString& name) { return pattern_.matches(name); });

    status_.addStatusLine(searchingLine(base));
    status_.repaintStatusStrip();

    for (const QString& name : listing.files) {
        if (stopAfterPendingInput(input_, stop_))
            return;
        if (const std::optional<FileProperties> file = fileProperties(base + name)) {
            DrawingRow row{name, base, types_.forFileName(name), sizeText(file->size), dates_.text(file->modified)};
            input_.processEvents();
            list_.appendRow(std::move(row));
        }
        if (stopAfterPendingInput(input_, stop_))
            return;
    }

    for (const QString& name : listing.subFolders) {
        if (stopAfterPendingInput(input_, stop_))
            return;
        status_.addStatusLine(searchingLine(base + name));
        vFileSearch(base + name, pattern);
        if (stop_.requested)
            return;
    }

    window_.widenFolderList(base);
    window_.widenStatusLog(base);
}

void DrawingSearch::RunSearch(RunKind kind)
{
    pointer_.setBusyPointer(true);
    if (kind == RunKind::Full) {
        list_.removeAllRows();
        window_.fillPlotListsIfEmpty();
        status_.setStopCaption(kStopSearchCaption);
        status_.repaintStatusStrip();
        stop_.requested = false;
        vFileSearch(window_.folderPath(), window_.filePattern());
    } else {
        window_.fillPlotListsIfEmpty();
        const QString folder = window_.folderPath();
        list_.flushPendingRows();
        if (list_.rowCount() >= 1 && list_.row(0).Path.contains(folder))
            lastSearchPath_ = folder;
        if (folder != lastSearchPath_) {
            lastSearchPath_ = folder;
            stop_.requested = false;
            vFileSearch(folder, window_.filePattern());
        }
    }
    reportFound();
    pointer_.setBusyPointer(false);
}

void DrawingSearch::reportFound()
{
    list_.flushPendingRows();
    const int found = list_.rowCount();
    if (found == 0) {
        status_.addStatusLine(QStringLiteral("No Files Found. Try Again"));
        return;
    }
    status_.addStatusLine(QStringLiteral("Found ") + QString::number(found) + QStringLiteral(" Darwings in ") +
                          window_.folderPath());
    status_.addStatusLine(
        QStringLiteral("Press Shift + Mouse Button or Ctrl + Mouse Button to select multiple files "));
    status_.addStatusLine(QStringLiteral("Right Click the mouse button on selected drawings for options to print."));
    window_.enablePrintAll();
}

} // namespace tessaro::discovery
