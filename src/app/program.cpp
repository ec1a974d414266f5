#include "app/program.h"

#include "about/about_dialog.h"
#include "app/help_viewer.h"
#include "thumbnail/drawing_thumbnail.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>

namespace tessaro {

Program::Program(automation::Connector& connector, const QString& settingsFile)
    : messages_(&window_), control_(window_),
      settings_(settingsFile.isEmpty() ? std::make_unique<SettingsStore>()
                                       : std::make_unique<SettingsStore>(settingsFile)),
      connection_(connector, window_, messages_, control_, input_),
      startup_(window_, *settings_, connection_, window_, window_.plotOptions(),
               QCoreApplication::applicationDirPath() + QStringLiteral("/help.chm")),
      shutdown_(window_, *settings_, connection_, input_, window_.plotOptions())
{
    window_.setShutdown(&shutdown_);

    plotOptionControls_ = std::make_unique<cad::PlotOptionControls>(
        cad::PlotOptionWidgets{window_.cmbPrinter(), window_.CmbPaper(), window_.CmbCTB(), window_.ChkProtrait(),
                               window_.ChkLandScape(), window_.Text2()},
        window_.plotOptions(), connection_);
    auto* preview = new thumbnail::DrawingThumbnail;
    window_.setPreviewWidget(preview);
    discovery_ = std::make_unique<discovery::DrawingDiscovery>(
        discovery::DiscoveryWidgets{window_.PicBrowse(), window_.Dir1(), window_.Text1(), window_.ChkSubDirs(),
                                    window_.Command2(), window_.ListView1(), window_.mnuPrint()},
        discovery::DiscoveryServices{window_, control_, input_, window_.StopRequested(), *preview},
        discovery::WidgetSearchWindow::Hooks{
            [this] { plotOptionControls_->fillListsIfEmpty(connection_); },
            [this](const QString& folder) { window_.WidenFolderList(folder); },
            [this](const QString& folder) { window_.WidenStatusLog(folder); },
        });
    connect(this, &Program::folderTreeStartRequested, discovery_.get(),
            &discovery::DrawingDiscovery::startFolderTree);
    connect(&window_, &Form1::folderTreeCloseRequested, discovery_.get(),
            &discovery::DrawingDiscovery::closeFolderTree);

    jobContext_ = std::make_unique<plot::JobContext>(plot::JobContext{
        connection_, window_, input_, window_.StopRequested(), messages_, *preview, control_, window_.plotOptions(),
        discovery_->rows(), window_.CurrentDrawingPath(), [this] { return window_.chkLayouts()->isChecked(); },
        [this] { return discovery_->folders().path(); }});
    batchCommands_ = std::make_unique<xref::BatchCommands>(*jobContext_);
    connect(window_.Command2(), &QPushButton::clicked, this, [this] { batchCommands_->print.Command2_Click(); });
    connect(window_.mnuAllPrint(), &QAction::triggered, this, [this] { batchCommands_->print.mnuAllPrint_Click(); });
    connect(window_.mnuPrintMultiple(), &QAction::triggered, this,
            [this] { batchCommands_->print.mnuPrintMultiple_Click(); });
    connect(window_.mnuBindAll(), &QAction::triggered, this, [this] { batchCommands_->bind.mnuBindAll_Click(); });

    connect(window_.HelpMain(), &QAction::triggered, this,
            [this] { HelpViewer::open(&window_, window_.helpFile()); });
    connect(&window_, &Form1::helpWindowsCloseRequested, this, [] { HelpViewer::closeAll(); });
    connect(window_.mnuHelpAbout(), &QAction::triggered, this,
            [this] { about::showAboutBox(&window_, messages_); });
}

Program::~Program()
{
    window_.setShutdown(nullptr);
}

bool Program::start()
{
    if (!startup_.load() || control_.ended())
        return false;
    window_.show();
    emit folderTreeStartRequested(QDir::rootPath());
    return true;
}

int Program::run()
{
    int code = 1;
    if (start())
        code = QApplication::exec();
    // However the event loop ended, the window's shutdown has run once.
    window_.unload();
    end();
    return control_.ended() ? 1 : code;
}

void Program::end()
{
    shutdown_.end();
}

} // namespace tessaro
