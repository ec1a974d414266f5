#pragma once
// The search for drawings: one folder at a time, its files before the folders
// below it, each match appended to the drawing list, every folder announced
// in the status log, the stop button honoured whenever input is waiting.

#include "discovery/file_type_texts.h"
#include "discovery/row_texts.h"

#include <QRegularExpression>
#include <QString>

namespace tessaro {
class StatusReporter;
class UserInput;
class WindowControl;
struct StopFlag;
} // namespace tessaro

namespace tessaro::discovery {

class DrawingListModel;
class SearchWindow;

// The folder path with one trailing "/".
QString AddBackslash(const QString& folder);

// Whether a file name matches a pattern of "*" and "?" wildcards, ignoring case.
class FilePattern {
public:
    explicit FilePattern(const QString& pattern = {});
    bool matches(const QString& fileName) const { return expression_.match(fileName).hasMatch(); }
    const QString& text() const { return text_; }

private:
    QString text_;
    QRegularExpression expression_;
};

class DrawingSearch {
public:
    enum class RunKind {
        Full,  // clears the list and searches the folder list's path
        Click, // adds to the list, unless that folder was searched last
    };

    DrawingSearch(DrawingListModel& list, SearchWindow& window, StatusReporter& status, WindowControl& pointer,
                  UserInput& input, StopFlag& stop);

    // Searches one folder (and, while sub-folders are included, the folders
    // below it) for files matching the pattern.
    void vFileSearch(const QString& folder, const QString& pattern);
    // One search run around vFileSearch, with its closing log lines.
    void RunSearch(RunKind kind);

    const QString& LastSearchPath() const { return lastSearchPath_; }

private:
    void reportFound();

    DrawingListModel& list_;
    SearchWindow& window_;
    StatusReporter& status_;
    WindowControl& pointer_;
    UserInput& input_;
    StopFlag& stop_;
    QString lastSearchPath_;
    FilePattern pattern_;
    FileTypeTexts types_;
    DateTextFormatter dates_;
};

} // namespace tessaro::discovery
