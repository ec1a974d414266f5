#include "app/program.h"

#include <QApplication>
#include <QDir>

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
