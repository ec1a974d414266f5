#pragma once
#include "about/key_value_source.h"

namespace tessaro {
class MessageBoxes;
}

namespace tessaro::about {

// Starting programs, as the system information lookup needs it.
class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;
    virtual bool fileExists(const QString& path) = 0;
    // Starts the program without arguments in a window of its own; false
    // when it cannot be started.
    virtual bool start(const QString& program) = 0;
};

// Where the system information program is recorded.
inline const QString SysInfoPathKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
inline const QString SysInfoPathValue = QStringLiteral("PATH");
inline const QString SysInfoFolderKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location");
inline const QString SysInfoFolderValue = QStringLiteral("MSINFO");
inline const QString SysInfoProgramName = QStringLiteral("/MSINFO32.EXE");

inline const QString SysInfoUnavailable = QStringLiteral("System Information Is Unavailable At This Time");

// Starts the system information program recorded in the source: the full
// path of the first location, else the program file in the folder of the
// second location when it exists. Otherwise, or when the program does not
// start, tells the user that it is unavailable.
void StartSysInfo(KeyValueSource& source, ProgramStarter& starter, MessageBoxes& boxes);

} // namespace tessaro::about
