// What the programs that run the whole terminal against the demo server program share: the
// process's CPU time and resident memory, and a contracts file of the demo contracts grown to a
// given count with the first of them on page 1 of a user's rate monitor. The server runs as a
// process of its own (tests/e2e/demo_server_process.h), so the figures of this process are the
// terminal's alone; the program folder, the event loop helpers and the log-on come from the
// end-to-end fixture (tests/e2e/terminal_fixture.h).
#pragma once

#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <ctime>

namespace qv::bench {

// This process's CPU time in seconds, every thread counted.
inline double cpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// This process's resident memory in megabytes.
inline double residentMb() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1
               ? double(fields[1].toLongLong()) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0)
               : 0;
}

// The demo contracts (demoFile), then more of the same kind up to `total`, written to
// contractsFile; the first `onPage` of them on page 1 of the rate monitor file pageFile.
inline bool writeContracts(const QString& demoFile, const QString& contractsFile, const QString& pageFile,
                           int total, int onPage) {
    QFile demo(demoFile);
    if (!demo.open(QIODevice::ReadOnly))
        return false;
    QByteArray contracts;
    QByteArray pages;
    int count = 0;
    const auto add = [&](const QByteArray& code) {
        if (count++ < onPage)
            pages += "[" + code + "]\r\nVirtualPage=.P1\r\n";
    };
    bool inContracts = false;
    for (const QByteArray& line : demo.readAll().split('\n')) {
        contracts += line + '\n';
        const QByteArray trimmed = line.trimmed();
        if (trimmed == "[contracts]") {
            inContracts = true;
            continue;
        }
        if (inContracts && !trimmed.isEmpty() && !trimmed.startsWith('#'))
            add(trimmed.split('|').first());
    }
    for (int i = count; i < total; ++i) {
        const QByteArray code = "Q" + QByteArray::number(i).rightJustified(2, '0');
        const QByteArray mid = QByteArray::number(0.8 + i * 0.01, 'f', 4);
        contracts += code + "USD|1|100000|" + code + "|" + code + "|USD|1|4|" + QByteArray::number(i + 1) +
                     "||1|20|2000|" + mid + "|3|1.5|1000\n";
        add(code + "USD");
    }
    QFile out(contractsFile);
    QFile page(pageFile);
    return out.open(QIODevice::WriteOnly) && out.write(contracts) == contracts.size() &&
           page.open(QIODevice::WriteOnly) && page.write(pages) == pages.size();
}

}  // namespace qv::bench
