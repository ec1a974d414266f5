#include "app/help_viewer.h"

#include "app/chm_archive.h"

#include <QAction>
#include <QDesktopServices>
#include <QPointer>
#include <QStyle>
#include <QTextBrowser>
#include <QToolBar>

namespace tessaro {

namespace {

// Pages and pictures inside the help file are addressed as help:/path.
const QString helpScheme = QStringLiteral("help");

QUrl topicUrl(const QString& objectPath)
{
    QUrl url;
    url.setScheme(helpScheme);
    url.setPath(objectPath);
    return url;
}

QList<QPointer<HelpViewer>>& openViewers()
{
    static QList<QPointer<HelpViewer>> viewers;
    return viewers;
}

// A text browser that takes every help:/ resource from the help file.
class HelpBrowser : public QTextBrowser {
public:
    HelpBrowser(const ChmArchive& archive, QWidget* parent)
        : QTextBrowser(parent),
          archive_(archive)
    {
        setOpenLinks(false);
        connect(this, &QTextBrowser::anchorClicked, this, &HelpBrowser::follow);
    }

    QVariant loadResource(int type, const QUrl& name) override
    {
        if (name.scheme() != helpScheme)
            return {};
        const auto bytes = archive_.read(name.path(QUrl::FullyDecoded));
        if (bytes)
            return *bytes;
        if (type == QTextDocument::HtmlResource)
            return QStringLiteral("<h1>Page not found</h1><p>The help file holds no page %1.</p>")
                .arg(name.path().toHtmlEscaped());
        return {};
    }

private:
    void follow(const QUrl& url)
    {
        if (url.scheme() == helpScheme)
            setSource(url);
        else if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")
                 || url.scheme() == QLatin1String("mailto"))
            QDesktopServices::openUrl(url);
    }

    const ChmArchive& archive_;
};

} // namespace

HelpViewer* HelpViewer::open(QWidget* owner, const QString& chmPath)
{
    for (const QPointer<HelpViewer>& viewer : openViewers())
        if (viewer && viewer->parentWidget() == owner && viewer->chmPath_ == chmPath) {
            viewer->showDefaultTopic();
            viewer->show();
            viewer->raise();
            viewer->activateWindow();
            return viewer;
        }
    auto* viewer = new HelpViewer(owner, chmPath);
    openViewers().append(viewer);
    viewer->show();
    return viewer;
}

void HelpViewer::closeAll()
{
    const QList<QPointer<HelpViewer>> viewers = openViewers();
    openViewers().clear();
    for (const QPointer<HelpViewer>& viewer : viewers)
        if (viewer)
            viewer->close();
}

HelpViewer::HelpViewer(QWidget* owner, const QString& chmPath)
    : QMainWindow(owner, Qt::Window),
      chmPath_(chmPath),
      archive_(std::make_unique<ChmArchive>(chmPath))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(QStringLiteral("Tessaro Help"));
    resize(760, 580);

    browser_ = new HelpBrowser(*archive_, this);
    setCentralWidget(browser_);

    QToolBar* bar = addToolBar(QStringLiteral("Navigation"));
    bar->setMovable(false);
    QAction* back = bar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("&Back"));
    QAction* forward = bar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), QStringLiteral("&Forward"));
    QAction* home = bar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), QStringLiteral("&Contents"));
    back->setShortcut(QKeySequence::Back);
    forward->setShortcut(QKeySequence::Forward);
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(back, &QAction::triggered, browser_, &QTextBrowser::backward);
    connect(forward, &QAction::triggered, browser_, &QTextBrowser::forward);
    connect(home, &QAction::triggered, this, &HelpViewer::showDefaultTopic);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = browser_->documentTitle();
        setWindowTitle(title.isEmpty() ? QStringLiteral("Tessaro Help") : title);
    });

    showDefaultTopic();
}

HelpViewer::~HelpViewer() = default;

void HelpViewer::showDefaultTopic()
{
    if (!archive_->isOpen()) {
        browser_->setHtml(QStringLiteral("<h1>Tessaro Help</h1><p>The help file %1 cannot be opened.</p>")
                              .arg(chmPath_.toHtmlEscaped()));
        return;
    }
    browser_->setSource(topicUrl(archive_->defaultTopic()));
}

} // namespace tessaro
