// What the fuzz targets share: a scratch folder that lives as long as the process, a file written
// whole into it, and a check that stops the run the way a sanitizer finding does, so a broken
// property is a finding libFuzzer keeps a reproducer of (and a failed replay in the tests).
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace qv::fuzz {

inline const QString& scratchFolder() {
    // /dev/shm keeps the many small writes off the disk where it exists.
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/qv-fuzz-XXXXXX")
                                                                        : QDir::tempPath() + QStringLiteral("/qv-fuzz-XXXXXX"));
    static const QString path = dir.path();
    return path;
}

inline void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::abort();
    }
    file.write(bytes);
}

// Qt's warnings (a write to a socket a dropped client no longer has, a plugin's notes) would
// flood a run of millions of inputs; a sanitizer report still goes to standard error.
inline void quietQt() {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
}

inline QByteArray bytesOf(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

[[noreturn]] inline void fail(const char* what, const QString& detail = QString()) {
    std::fprintf(stderr, "fuzz property broken: %s %s\n", what, qPrintable(detail));
    std::abort();
}

inline void check(bool holds, const char* what, const QString& detail = QString()) {
    if (!holds)
        fail(what, detail);
}

}  // namespace qv::fuzz
