// What the shell tests share: a pinned clock, a box recorder and an error reporter wired to them,
// and whole-file byte helpers.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>

#include "tests/common/error_env.h"
#include "shell/clock.h"
#include "shell/error_log.h"
#include "shell/error_report.h"
#include "shell/message_box.h"

namespace qv::testing {

// Every error box raised under this environment ends with "09:07:03".
using ShellEnv = PinnedErrorEnv;

inline void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write test file " + path.toStdString());
    file.write(bytes);
}

inline QByteArray readBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

}  // namespace qv::testing
