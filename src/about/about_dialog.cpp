#include "about/about_dialog.h"

#include "about/about_logo.h"
#include "about/desktop_system_info.h"
#include "about/version_text.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessaro::about {

namespace {

const QString applicationTitle = QStringLiteral("Tessaro");

QLabel* label(QWidget* parent, const char* name, const QString& text)
{
    auto* widget = new QLabel(text, parent);
    widget->setObjectName(QLatin1String(name));
    widget->setTextFormat(Qt::PlainText);
    widget->setWordWrap(true);
    return widget;
}

// One half of the etched separator: a dark line with a light one below it.
QFrame* separatorLine(QWidget* parent, QPalette::ColorRole role)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setFixedHeight(1);
    line->setForegroundRole(role);
    return line;
}

} // namespace

frmAbout::frmAbout(std::function<void()> startSysInfo, QWidget* parent)
    : QDialog(parent),
      startSysInfo_(std::move(startSysInfo))
{
    setObjectName(QStringLiteral("frmAbout"));
    setModal(false);

    setWindowTitle(QStringLiteral("About ") + applicationTitle);
    QLabel* lblVersion =
        label(this, "lblVersion", versionText(TESSARO_VERSION_MAJOR, TESSARO_VERSION_MINOR, TESSARO_VERSION_PATCH));
    QLabel* lblTitle = label(this, "lblTitle",
                             applicationTitle + QStringLiteral(" - AutoCAD Batch Plot Utility\r\n")
                                 + QStringLiteral("Whole folders of drawings printed in one run"));
    QLabel* lblDescription = label(this, "lblDescription",
                                   QStringLiteral("This application Opens and Prints Autocad Drawings ")
                                       + QStringLiteral("in Batch Mode."));
    QLabel* lblWarning = label(
        this, "lblWarning",
        QStringLiteral("Tessaro is free software: you may share and change it under the terms of the GNU General "
                       "Public License, version 3 or any later version. It comes with no warranty of any kind, to "
                       "the extent the law allows, not even that it suits a particular purpose. Check your plots "
                       "before you rely on them, since the authors cannot answer for drawings, paper or time lost "
                       "through its use. The full licence text ships with the program and can also be read at "
                       "https://www.gnu.org/licenses/."));

    QFont titleFont = lblTitle->font();
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);
    lblTitle->setMinimumWidth(320);
    lblWarning->setMinimumWidth(320);

    auto* Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(tessaroLogo(64));
    Image1->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    auto* cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    auto* cmdSysInfo = new QPushButton(QStringLiteral("&System Info..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::close);
    connect(cmdSysInfo, &QPushButton::clicked, this, [this] {
        if (startSysInfo_)
            startSysInfo_();
    });

    auto* texts = new QVBoxLayout;
    texts->addWidget(lblTitle);
    texts->addWidget(lblVersion);
    texts->addSpacing(8);
    texts->addWidget(lblDescription);
    texts->addStretch();

    auto* top = new QHBoxLayout;
    top->addWidget(Image1);
    top->addSpacing(12);
    top->addLayout(texts, 1);

    auto* separator = new QVBoxLayout;
    separator->setSpacing(0);
    separator->addWidget(separatorLine(this, QPalette::Dark));
    separator->addWidget(separatorLine(this, QPalette::Light));

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdSysInfo);
    buttons->addStretch();

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblWarning, 1);
    bottom->addSpacing(12);
    bottom->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(separator);
    layout->addLayout(bottom);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

frmAbout* showAboutBox(QWidget* owner, MessageBoxes& boxes)
{
    auto* box = owner ? owner->findChild<frmAbout*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!box) {
        box = new frmAbout(
            [&boxes] {
                PathToolLocator locator;
                DesktopKeyValueSource source(locator);
                DetachedProgramStarter starter;
                StartSysInfo(source, starter, boxes);
            },
            owner);
        box->setAttribute(Qt::WA_DeleteOnClose);
    }
    box->show();
    box->raise();
    box->activateWindow();
    return box;
}

} // namespace tessaro::about
