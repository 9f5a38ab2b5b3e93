// What nearly every test builds first: a clock that can be pinned, a message-box recorder, an error
// log without a file, and the error reporter wired to them. Fixtures derive from it.
#pragma once

#include <QDateTime>
#include <QString>

#include "shell/clock.h"
#include "shell/error_log.h"
#include "shell/error_report.h"
#include "shell/message_box.h"

namespace qv::testing {

struct ErrorEnv {
    Clock clock;
    RecordingMessageBoxService boxes;
    ErrorLog log{QString(), clock};
    ErrorReporter errors{boxes, clock, log};
};

// The same with the clock pinned to 2024-03-05 09:07:03: every error box ends with "09:07:03".
struct PinnedErrorEnv : ErrorEnv {
    PinnedErrorEnv() { clock.setFixed(QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3))); }
};

}  // namespace qv::testing
