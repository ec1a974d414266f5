#include "about/start_sys_info.h"

#include "about/get_key_value.h"
#include "app/message_boxes.h"

namespace tessaro::about {

void StartSysInfo(KeyValueSource& source, ProgramStarter& starter, MessageBoxes& boxes)
{
    QString value;
    if (GetKeyValue(source, HKeyLocalMachine, SysInfoPathKey, SysInfoPathValue, value)) {
        if (starter.start(value))
            return;
    } else if (GetKeyValue(source, HKeyLocalMachine, SysInfoFolderKey, SysInfoFolderValue, value)) {
        const QString program = value + SysInfoProgramName;
        if (starter.fileExists(program) && starter.start(program))
            return;
    }
    boxes.plain(QStringLiteral("Tessaro"), SysInfoUnavailable);
}

} // namespace tessaro::about
