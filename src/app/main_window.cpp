#include "app/main_window.h"

#include "app/main_window_layout.h"
#include "app/open_windows.h"
#include "app/shutdown_sequence.h"
#include "app/stop_control.h"
#include "app/twips.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTableView>

#include <cmath>

namespace tessaro {

namespace {

template <class W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setAccessibleName(QString::fromLatin1(name));
    return widget;
}

QAction* action(QMenu* menu, const QString& text, const char* name)
{
    QAction* a = menu->addAction(text);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

QMenu* menu(QWidget* parent, const QString& title, const char* name)
{
    return named(new QMenu(title, parent), name);
}

// Inset of the progress bar inside its status bar panel, in pixels.
constexpr int kProgressInset = 3;

} // namespace

Form1::Form1(QWidget* parent) : QMainWindow(parent), openWindows_(new OpenWindows(this))
{
    named(this, "Form1");
    setWindowTitle(kMainWindowCaption);
    // The design-time places were made for an 8 point sans-serif font of
    // Arial's widths; larger or wider desktop fonts would clip the captions.
    QFont small = font();
    small.setFamilies({QStringLiteral("Liberation Sans"), small.family()});
    small.setPointSizeF(8);
    setFont(small);
    buildControls();
    buildStatusBar();
    buildMenus();
    applyControlPlaces(central_, dpi());
    const int statusHeight = int(std::lround(twipsToPixels(kStatusBarHeightTwips, dpi())));
    statusBar()->setMinimumHeight(statusHeight);
    central_->setMinimumSize(int(std::lround(twipsToPixels(kClientWidthTwips, dpi()))),
                             int(std::lround(twipsToPixels(kClientHeightTwips, dpi()))));
    resize(sizeHint());
}

Form1::~Form1() = default;

double Form1::dpi() const
{
    return logicalDpiX();
}

void Form1::buildControls()
{
    central_ = new QWidget(this);
    setCentralWidget(central_);

    lstStatus_ = named(new StatusLogList(central_), "LstStatus");
    lstStatus_->setSortingEnabled(false);
    lstStatus_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    lstStatus_->setSelectionMode(QAbstractItemView::SingleSelection);

    // The folder list and the pattern box hold the folder and the pattern of
    // a search; the folder tree is where the user picks, so they stay hidden.
    dir1_ = named(new FolderListView(central_), "Dir1");
    dir1_->setToolTip(QStringLiteral("Directory List - double click to select"));
    dir1_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    dir1_->hide();
    text1_ = named(new QLineEdit(QStringLiteral("*.DWG"), central_), "Text1");
    text1_->hide();

    cmdAction_ = named(new QPushButton(kStopSearchCaption, central_), "cmdAction");
    cmdAction_->setToolTip(QStringLiteral("To Stop the search, Press this button"));
    connect(cmdAction_, &QPushButton::clicked, this, [this] { onStopClicked(*this, stopRequested_); });

    command2_ = named(new QPushButton(QStringLiteral("Print All &Drawing"), central_), "Command2");
    command2_->setToolTip(QStringLiteral("Click This button to Print All the Listed drawings"));
    command3_ = named(new QPushButton(QStringLiteral("&Exit"), central_), "Command3");
    command3_->setToolTip(QStringLiteral("Press exit to Quit the Program"));
    connect(command3_, &QPushButton::clicked, this, &Form1::exitProgram);

    frame2_ = named(new QGroupBox(QStringLiteral("Print Options"), central_), "Frame2");
    cmbPrinter_ = named(new QComboBox(frame2_), "cmbPrinter");
    cmbPaper_ = named(new QComboBox(frame2_), "CmbPaper");
    cmbCTB_ = named(new QComboBox(frame2_), "CmbCTB");
    // Design-time texts: set before anything listens to the boxes, so they
    // are not taken for the user's choices.
    const struct {
        QComboBox* box;
        QString text;
        QString tip;
    } boxes[] = {
        {cmbPrinter_, QStringLiteral("Select A Printer"), QStringLiteral("Choose a printer from the list")},
        {cmbPaper_, QStringLiteral("Select Paper Size"), QStringLiteral("Choose a Paper size from the List")},
        {cmbCTB_, QStringLiteral("Select Ctb File"), QStringLiteral("Choose the Pen style table file")},
    };
    for (const auto& b : boxes) {
        b.box->setEditable(true);
        b.box->setEditText(b.text);
        b.box->setToolTip(b.tip);
    }
    named(new QGroupBox(QStringLiteral("Orientation"), frame2_), "frmOrientation");
    auto* frmSets = named(new QGroupBox(QStringLiteral("Quantity"), frame2_), "frmSets");
    named(new QLabel(QStringLiteral("Number of Copies"), frmSets), "Label3");
    chkProtrait_ = named(new QRadioButton(QStringLiteral("Por&trait"), frame2_), "ChkProtrait");
    chkLandScape_ = named(new QRadioButton(QStringLiteral("Lands&cape"), frame2_), "ChkLandScape");
    text2_ = named(new QLineEdit(QStringLiteral("1"), frame2_), "Text2");

    auto* options = named(new QGroupBox(QStringLiteral("Search Options"), central_), "Options");
    chkSubDirs_ = named(new QCheckBox(QStringLiteral("Include Sub Directories"), options), "ChkSubDirs");
    chkLayouts_ = named(new QCheckBox(QStringLiteral("Print Layouts"), options), "chkLayouts");
    chkLayouts_->setToolTip(QStringLiteral("Select this option to Print Layouts only"));

    frame3_ = named(new QGroupBox(QStringLiteral("Preview"), central_), "Frame3");
    frame3_->setToolTip(QStringLiteral("If your drawing has a preview it will be shown here"));
    dwgThumbnail1_ = named(new QWidget(frame3_), "DwgThumbnail1");

    picBrowse_ = named(new QWidget(central_), "PicBrowse");

    listView1_ = named(new QTableView(central_), "ListView1");
    listView1_->setToolTip(QStringLiteral("Right click on Single or Multiple drawings to Print"));

    progressBar1_ = named(new QProgressBar(central_), "ProgressBar1");
    progressBar1_->setToolTip(QStringLiteral("Total Progress of Drawings being printed"));
    progressBar1_->setTextVisible(false);

    named(new QLabel(QStringLiteral("Found Files:"), central_), "Label1")->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    status_ = named(new QLabel(central_), "Status");
    status_->setToolTip(QStringLiteral("This Area will show the actual Function being carried on"));
}

void Form1::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    named(bar, "sbStatusBar");
    statusPanel1_ = named(new QLabel(bar), "sbStatusBarPanel1");
    statusPanel2_ = named(new QWidget(bar), "sbStatusBarPanel2");
    const int barWidth = int(std::lround(twipsToPixels(controlPlace("ProgressBar1").width, dpi())));
    statusPanel2_->setFixedWidth(barWidth + 2 * kProgressInset);
    auto* panelLayout = new QHBoxLayout(statusPanel2_);
    panelLayout->setContentsMargins(kProgressInset, kProgressInset, kProgressInset, kProgressInset);
    // Permanent, so that passing status tips never cover the panels.
    bar->addPermanentWidget(statusPanel1_, 1);
    bar->addPermanentWidget(statusPanel2_);
}

void Form1::buildMenus()
{
    QMenu* file = menu(this, QStringLiteral("&File"), "MnuFile");
    mnuSelectAll_ = action(file, QStringLiteral("Select All Drawings Listed"), "MnuSelectAll");
    mnuFileExit_ = action(file, QStringLiteral("E&xit"), "mnuFileExit");
    connect(mnuFileExit_, &QAction::triggered, this, &Form1::exitProgram);

    QMenu* view = menu(this, QStringLiteral("&View"), "mnuView");
    mnuViewStatusBar_ = action(view, QStringLiteral("Status &Bar"), "mnuViewStatusBar");
    // The check mark starts off while the bar is shown: the first choice
    // only sets the mark, the second hides the bar.
    mnuViewStatusBar_->setCheckable(true);
    mnuViewStatusBar_->setChecked(false);
    connect(mnuViewStatusBar_, &QAction::toggled, this, [this](bool checked) { statusBar()->setVisible(checked); });
    mnuViewOptions_ = action(view, QStringLiteral("&Options..."), "mnuViewOptions");
    mnuViewOptions_->setVisible(false);

    QMenu* help = menu(this, QStringLiteral("&Help"), "mnuHelp");
    helpMain_ = action(help, QStringLiteral("Tessaro &Help"), "HelpMain");
    mnuHelpAbout_ = action(help, QStringLiteral("&About "), "mnuHelpAbout");

    menuBar()->setObjectName(QStringLiteral("MenuBar"));
    menuBar()->addMenu(file);
    menuBar()->addMenu(view);
    menuBar()->addMenu(help);

    mnuPrint_ = menu(this, QStringLiteral("&Print"), "mnuPrint");
    mnuAllPrint_ = action(mnuPrint_, QStringLiteral("&Print All Drawings"), "mnuAllPrint");
    mnuPrintMultiple_ = action(mnuPrint_, QStringLiteral("Print &Selected Drawings"), "mnuPrintMultiple");
    mnuBindAll_ = action(mnuPrint_, QStringLiteral("&Bind External References"), "mnuBindAll");
}

void Form1::setPreviewWidget(QWidget* preview)
{
    const QRect place = dwgThumbnail1_->geometry();
    preview->setParent(frame3_);
    named(preview, "DwgThumbnail1");
    preview->setGeometry(place);
    preview->show();
    delete dwgThumbnail1_;
    dwgThumbnail1_ = preview;
}

void Form1::unload()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    // A search or batch job that let the close through stops at its next look
    // at the flag instead of working on behind a closed window.
    stopRequested_.requested = true;
    if (shutdown_) {
        shutdown_->unloadRequest();
        shutdown_->unload();
    }
}

void Form1::exitProgram()
{
    if (shutdown_ && !unloaded_)
        shutdown_->exitCommand();
    close();
}

void Form1::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        QWidget* hit = childAt(event->position().toPoint());
        if (!hit || hit == centralWidget()) {
            mnuPrint_->popup(event->globalPosition().toPoint());
            event->accept();
            return;
        }
    }
    QMainWindow::mousePressEvent(event);
}

void Form1::closeEvent(QCloseEvent* event)
{
    unload();
    event->accept();
}

void Form1::WidenFolderList(const QString& folder)
{
    const double width = fontMetrics().horizontalAdvance(folder);
    if (std::optional<int> extent = widenedFolderListExtent(dir1_->horizontalExtent(), width, dpi()))
        dir1_->setHorizontalExtent(*extent);
}

void Form1::WidenStatusLog(const QString& folder)
{
    const double width = fontMetrics().horizontalAdvance(folder);
    if (std::optional<int> extent = widenedStatusLogExtent(lstStatus_->horizontalExtent(), width))
        lstStatus_->setHorizontalExtent(*extent);
}

void Form1::addStatusLine(const QString& text)
{
    lstStatus_->addItem(text);
    lstStatus_->scrollToBottom();
}

void Form1::appendStatusLine(const QString& text)
{
    lstStatus_->addItem(text);
}

void Form1::setStatusText(const QString& text)
{
    statusPanel1_->setText(text);
}

QString Form1::statusText() const
{
    return statusPanel1_->text();
}

void Form1::setProgress(double value)
{
    progressBar1_->setValue(int(std::lround(value)));
}

void Form1::setStopCaption(const QString& caption)
{
    cmdAction_->setText(caption);
}

QString Form1::stopCaption() const
{
    return cmdAction_->text();
}

void Form1::repaintStatusStrip()
{
    status_->repaint();
}

QPointF Form1::positionTwips() const
{
    return QPointF(pixelsToTwips(x(), dpi()), pixelsToTwips(y(), dpi()));
}

void Form1::setPositionTwips(QPointF position)
{
    move(int(std::lround(twipsToPixels(position.x(), dpi()))), int(std::lround(twipsToPixels(position.y(), dpi()))));
}

bool Form1::isMinimised() const
{
    return isMinimized();
}

void Form1::setupDrawingListColumns()
{
    if (!listView1_->model()) {
        auto* model = new QStandardItemModel(0, int(drawingListColumns().size()), listView1_);
        int column = 0;
        for (const DrawingListColumn& c : drawingListColumns()) {
            model->setHeaderData(column, Qt::Horizontal, QString::fromLatin1(c.title));
            model->setHeaderData(column, Qt::Horizontal, QVariant::fromValue(c.alignment), Qt::TextAlignmentRole);
            ++column;
        }
        listView1_->setModel(model);
    }
    listView1_->setSelectionBehavior(QAbstractItemView::SelectRows);
    listView1_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    listView1_->setShowGrid(false);
    listView1_->verticalHeader()->hide();
    int column = 0;
    for (const DrawingListColumn& c : drawingListColumns())
        listView1_->setColumnWidth(column++, int(std::lround(c.width * dpi() / 96.0)));
}

void Form1::placeProgressBar()
{
    progressBar1_->setRange(0, 100);
    if (progressBarHome_)
        return;
    progressBarHome_ = progressBar1_->parentWidget();
    statusPanel2_->layout()->addWidget(progressBar1_);
    progressBar1_->show();
    progressBar1_->raise();
    statusBar()->show();
}

void Form1::resetProgressBar()
{
    QPalette palette = progressBar1_->palette();
    palette.setColor(QPalette::Highlight, QColor(205, 0, 205));
    progressBar1_->setPalette(palette);
    progressBar1_->setValue(0);
}

void Form1::setPrintAllEnabled(bool enabled)
{
    command2_->setEnabled(enabled);
}

void Form1::clickLandscape()
{
    chkLandScape_->click();
}

void Form1::setHelpFile(const QString& path)
{
    helpFile_ = path;
}

void Form1::recordGeometry()
{
    const QPointF position = positionTwips();
    recordedGeometry_ = QRectF(float(position.x()), float(position.y()), float(pixelsToTwips(width(), dpi())),
                               qint16(std::lround(pixelsToTwips(height(), dpi()))));
}

void Form1::closeFolderTree()
{
    emit folderTreeCloseRequested();
}

void Form1::closeHelpWindows()
{
    emit helpWindowsCloseRequested();
}

void Form1::unloadOtherWindows()
{
    openWindows_->closeAllBut(this);
}

} // namespace tessaro
