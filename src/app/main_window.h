#pragma once
// The main window: its controls at their design-time places, its menus, and
// the status log, status bar, progress bar and stop button through which the
// rest of the program reports. The controls that other modules give their
// behaviour are reached through the accessors below.

#include "app/horizontal_extent.h"
#include "app/shell_window.h"
#include "app/status_reporter.h"
#include "app/user_input.h"
#include "cad/plot_options.h"

#include <QListWidget>
#include <QMainWindow>
#include <QRectF>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableView;

namespace tessaro {

class OpenWindows;
class ShutdownSequence;

using FolderListView = ExtentList<QListView>;
using StatusLogList = ExtentList<QListWidget>;

inline const QString kMainWindowCaption = QStringLiteral("Tessaro - AutoCAD Batch Plot Utility");

class Form1 : public QMainWindow, public StatusReporter, public ShellWindow {
    Q_OBJECT
public:
    explicit Form1(QWidget* parent = nullptr);
    ~Form1() override;

    // Runs the unload request and the unload at most once; closing the
    // window runs them too.
    void setShutdown(ShutdownSequence* shutdown) { shutdown_ = shutdown; }
    void unload();
    bool unloaded() const { return unloaded_; }

    // The exit commands: the host's drawings are closed first, then the window.
    void exitProgram();

    StopFlag& StopRequested() { return stopRequested_; }
    cad::PlotOptions& plotOptions() { return plotOptions_; }
    // Full path of the drawing the running job works on.
    QString& CurrentDrawingPath() { return currentDrawingPath_; }
    const QString& helpFile() const { return helpFile_; }
    // Left, top, width and height in twips as recorded at the end of loading.
    QRectF recordedGeometry() const { return recordedGeometry_; }

    // Widen the horizontal extents of the folder list and the status log to
    // fit a searched folder path; they never shrink.
    void WidenFolderList(const QString& folder);
    void WidenStatusLog(const QString& folder);

    // Controls that other modules give their behaviour.
    QWidget* PicBrowse() const { return picBrowse_; }
    FolderListView* Dir1() const { return dir1_; }
    QLineEdit* Text1() const { return text1_; }
    QCheckBox* ChkSubDirs() const { return chkSubDirs_; }
    QCheckBox* chkLayouts() const { return chkLayouts_; }
    QComboBox* cmbPrinter() const { return cmbPrinter_; }
    QComboBox* CmbPaper() const { return cmbPaper_; }
    QComboBox* CmbCTB() const { return cmbCTB_; }
    QRadioButton* ChkProtrait() const { return chkProtrait_; }
    QRadioButton* ChkLandScape() const { return chkLandScape_; }
    QLineEdit* Text2() const { return text2_; }
    QTableView* ListView1() const { return listView1_; }
    QGroupBox* Frame3() const { return frame3_; }
    QWidget* DwgThumbnail1() const { return dwgThumbnail1_; }
    // Puts the preview widget in the place of the preview placeholder; it
    // takes over the name DwgThumbnail1.
    void setPreviewWidget(QWidget* preview);
    QPushButton* cmdAction() const { return cmdAction_; }
    QPushButton* Command2() const { return command2_; }
    QPushButton* Command3() const { return command3_; }
    StatusLogList* LstStatus() const { return lstStatus_; }
    QLabel* Status() const { return status_; }
    QLabel* statusPanel1() const { return statusPanel1_; }
    QProgressBar* ProgressBar1() const { return progressBar1_; }

    QAction* MnuSelectAll() const { return mnuSelectAll_; }
    QAction* mnuFileExit() const { return mnuFileExit_; }
    QAction* mnuViewStatusBar() const { return mnuViewStatusBar_; }
    QAction* mnuViewOptions() const { return mnuViewOptions_; }
    QAction* HelpMain() const { return helpMain_; }
    QAction* mnuHelpAbout() const { return mnuHelpAbout_; }
    QMenu* mnuPrint() const { return mnuPrint_; }
    QAction* mnuAllPrint() const { return mnuAllPrint_; }
    QAction* mnuPrintMultiple() const { return mnuPrintMultiple_; }
    QAction* mnuBindAll() const { return mnuBindAll_; }

    // StatusReporter
    void addStatusLine(const QString& text) override;
    void appendStatusLine(const QString& text) override;
    void setStatusText(const QString& text) override;
    QString statusText() const override;
    void setProgress(double value) override;
    void setStopCaption(const QString& caption) override;
    QString stopCaption() const override;
    void repaintStatusStrip() override;

    // ShellWindow
    QPointF positionTwips() const override;
    void setPositionTwips(QPointF position) override;
    bool isMinimised() const override;
    void setupDrawingListColumns() override;
    void placeProgressBar() override;
    void resetProgressBar() override;
    void setPrintAllEnabled(bool enabled) override;
    void clickLandscape() override;
    void setHelpFile(const QString& path) override;
    void recordGeometry() override;
    void closeFolderTree() override;
    void closeHelpWindows() override;
    void unloadOtherWindows() override;

signals:
    // Asks the folder tree pane to hand its tree back and close.
    void folderTreeCloseRequested();
    // Asks the help viewer to close every help window it opened.
    void helpWindowsCloseRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    // A right press on the window's own surface, outside every control, opens
    // the pop-up menu "&Print".
    void mousePressEvent(QMouseEvent* event) override;

private:
    void buildControls();
    void buildStatusBar();
    void buildMenus();
    double dpi() const;

    ShutdownSequence* shutdown_ = nullptr;
    OpenWindows* openWindows_;
    bool unloaded_ = false;
    StopFlag stopRequested_;
    cad::PlotOptions plotOptions_;
    QString currentDrawingPath_;
    QString helpFile_;
    QRectF recordedGeometry_;
    QWidget* progressBarHome_ = nullptr;

    QWidget* central_ = nullptr;
    StatusLogList* lstStatus_ = nullptr;
    FolderListView* dir1_ = nullptr;
    QLineEdit* text1_ = nullptr;
    QPushButton* cmdAction_ = nullptr;
    QPushButton* command2_ = nullptr;
    QPushButton* command3_ = nullptr;
    QGroupBox* frame2_ = nullptr;
    QComboBox* cmbPrinter_ = nullptr;
    QComboBox* cmbPaper_ = nullptr;
    QComboBox* cmbCTB_ = nullptr;
    QRadioButton* chkProtrait_ = nullptr;
    QRadioButton* chkLandScape_ = nullptr;
    QLineEdit* text2_ = nullptr;
    QCheckBox* chkSubDirs_ = nullptr;
    QCheckBox* chkLayouts_ = nullptr;
    QGroupBox* frame3_ = nullptr;
    QWidget* dwgThumbnail1_ = nullptr;
    QWidget* picBrowse_ = nullptr;
    QTableView* listView1_ = nullptr;
    QProgressBar* progressBar1_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* statusPanel1_ = nullptr;
    QWidget* statusPanel2_ = nullptr;

    QAction* mnuSelectAll_ = nullptr;
    QAction* mnuFileExit_ = nullptr;
    QAction* mnuViewStatusBar_ = nullptr;
    QAction* mnuViewOptions_ = nullptr;
    QAction* helpMain_ = nullptr;
    QAction* mnuHelpAbout_ = nullptr;
    QMenu* mnuPrint_ = nullptr;
    QAction* mnuAllPrint_ = nullptr;
    QAction* mnuPrintMultiple_ = nullptr;
    QAction* mnuBindAll_ = nullptr;
};

} // namespace tessaro
