// The box a window shows when a settings file it asked refused the request, as the settings files
// have always shown it: "[Section] and FileName Not Registered in Private.Ini!" titled "IniFile
// Logic Error". The INI reader itself shows nothing (ini_file.h); the window that asked decides.
#pragma once

#include "shell/ini_file.h"
#include "shell/message_box.h"

namespace qv {

// Shows the box when the file's last request was refused; true when it did.
inline bool showIniError(MessageBoxService& boxes, const clsIniFile& file) {
    if (file.error() == IniError::None)
        return false;
    boxes.show(QLatin1String(kIniNoSectionText), QLatin1String(kIniErrorTitle),
               MessageBoxService::Icon::Information);
    return true;
}

}  // namespace qv
