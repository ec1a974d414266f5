#include "cad/cad_connection.h"

namespace tessaro::cad {

using automation::ObjectRef;
using automation::Result;

const QString CadConnection::kArchitecturalInterface = QStringLiteral("AecX.AecArchBaseApplication.5.0");

const QStringList& CadConnection::attachOrder()
{
    static const QStringList ids{
        QStringLiteral("AutoCAD.Application.17"),   QStringLiteral("AutoCAD.Application.16.2"),
        QStringLiteral("AutoCAD.Application.16.1"), QStringLiteral("AutoCAD.Application.16"),
        QStringLiteral("AutoCAD.Application.15"),   QStringLiteral("AutoCAD.Application"),
    };
    return ids;
}

const QStringList& CadConnection::startOrder()
{
    return attachOrder();
}

static const QString kGiveUpTitle = QStringLiteral("Coult not start AutoCAD");

CadConnection::CadConnection(automation::Connector& connector, StatusReporter& status, MessageBoxes& messages,
                             WindowControl& window, UserInput& input)
    : connector_(connector), status_(status), messages_(messages), window_(window), input_(input)
{
}

void CadConnection::ConnectAutoCAD()
{
    if (programEnded_)
        return;
    ++connectTries_;
    if (connectTries_ > 3) {
        giveUp(QStringList{
            QStringLiteral("I tried to Start AutoCAD more then Three Times, "),
            QStringLiteral("But Could not start autocad application. Make Sure you are not Running LT version of AutoCAD "),
            QStringLiteral("Please Start Autocad manualy and then Re-start Tessaro"),
            QStringLiteral("Exiting Tessaro now..."),
        }.join(QStringLiteral("\r\n")));
        return;
    }
    if (!attachPhase() && !startPhase())
        return;
    prepareHost();
}

bool CadConnection::attachPhase()
{
    const QStringList& ids = attachOrder();
    // Step 1 asks the attached host for its architectural extension; only that
    // object may become the application object.
    Result first = connector_.attach(ids.front());
    if (first.description().isEmpty()) {
        Result extension = automation::call(first.object(), QStringLiteral("GetInterfaceObject"),
                                            {kArchitecturalInterface});
        if (extension.description().isEmpty()) {
            acadApp_ = extension.object();
            return true;
        }
    }
    for (qsizetype i = 1; i < ids.size(); ++i) {
        Result attached = connector_.attach(ids.at(i));
        if (attached.description().isEmpty()) {
            acadApp_ = attached.object();
            return true;
        }
    }
    return false;
}

bool CadConnection::startPhase()
{
    status_.appendStatusLine(QStringLiteral("Opening Autocad in Background. Please Wait... "));
    window_.hideMainWindow();
    for (const QString& id : startOrder()) {
        Result created = connector_.create(id);
        if (created.errorNumber() == 0) {
            acadApp_ = created.object();
            window_.showMainWindow();
            startedAutoCAD_ = true;
            return true;
        }
    }
    giveUp(QStringList{
        QStringLiteral("Could not start autocad application. "),
        QStringLiteral("Please Start Autocad manualy and then Re-start Tessaro"),
        QStringLiteral("Exiting Tessaro now..."),
    }.join(QStringLiteral("\r\n")));
    return false;
}

void CadConnection::prepareHost()
{
    automation::put(acadApp_, QStringLiteral("Visible"), true);
    if (!acadApp_)
        return;
    ObjectRef app = automation::get(acadApp_, QStringLiteral("Application")).object();
    ObjectRef doc = automation::get(app, QStringLiteral("ActiveDocument")).object();
    Result sdi = automation::call(doc, QStringLiteral("GetVariable"), {QStringLiteral("SDI")});
    if (sdi.ok() && sdi.value().toInt() == 1)
        automation::call(doc, QStringLiteral("SetVariable"), {QStringLiteral("SDI"), QVariant::fromValue<qint32>(0)});
    ObjectRef documents = automation::get(app, QStringLiteral("Documents")).object();
    Result count = automation::get(documents, QStringLiteral("Count"));
    if (count.ok() && count.integer() == 0)
        automation::call(documents, QStringLiteral("Add"));
}

void CadConnection::giveUp(const QString& text)
{
    messages_.critical(kGiveUpTitle, text);
    programEnded_ = true;
    window_.unloadAndEnd();
}

bool CadConnection::IsAutoCADAlive()
{
    Result probe = automation::get(acadApp_, QStringLiteral("Application"));
    return !(probe.errorNumber() > 0 && probe.description().contains(QStringLiteral("does not exist")));
}

void CadConnection::QuitAutoCAD()
{
    if (!acadApp_)
        return;
    input_.processEvents();
    automation::call(acadApp_, QStringLiteral("Quit"));
    input_.processEvents();
    acadApp_.reset();
}

void CadConnection::EnsureAutoCAD()
{
    if (!acadApp_)
        ConnectAutoCAD();
    if (!IsAutoCADAlive())
        ConnectAutoCAD();
}

void CadConnection::EnsureAutoCADResetting()
{
    if (!acadApp_)
        ConnectAutoCAD();
    if (!IsAutoCADAlive()) {
        connectTries_ = 0;
        ConnectAutoCAD();
    }
}

ObjectRef CadConnection::application()
{
    return automation::get(acadApp_, QStringLiteral("Application")).object();
}

} // namespace tessaro::cad
