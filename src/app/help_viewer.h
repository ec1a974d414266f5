#pragma once
#include <QMainWindow>

#include <memory>

class QTextBrowser;

namespace tessaro {

class ChmArchive;

// A help window of the program. It shows a compiled help file from its
// default topic on, follows the links between its pages and shows their
// pictures, all read from the file itself; links to web pages go to the
// desktop's browser. A file that cannot be opened is reported in the window.
class HelpViewer : public QMainWindow {
    Q_OBJECT

public:
    // Shows the help file at its default topic in a window owned by owner;
    // the window already open for that owner and file is reused.
    static HelpViewer* open(QWidget* owner, const QString& chmPath);
    // Closes every help window opened so far.
    static void closeAll();

    ~HelpViewer() override;

    const QString& helpFile() const { return chmPath_; }
    QTextBrowser* browser() const { return browser_; }
    void showDefaultTopic();

private:
    HelpViewer(QWidget* owner, const QString& chmPath);

    QString chmPath_;
    std::unique_ptr<ChmArchive> archive_;
    QTextBrowser* browser_ = nullptr;
};

} // namespace tessaro
