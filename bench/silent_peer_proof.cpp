// A server that falls silent without closing (tests/e2e/silent_peer.h), with the terminal's real
// heart-beat unless shortened: prints how long the terminal took to give the line up and to be
// Ready again, the last line silent_peer_detected_s: T. The rule's bound is four beats (40 s).
//
//   bench_silent_peer [--beat-ms MS]
#include <QApplication>
#include <cstdio>

#include "tests/e2e/silent_peer.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qv::e2e::SilentPeer::Options options;
    options.runtimeDir = QCoreApplication::applicationDirPath();
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--beat-ms"))
            options.beatMs = args[i + 1].toInt();
    }
    qv::e2e::SilentPeer peer(options);
    QString error;
    if (!peer.setUp(&error)) {
        std::fprintf(stderr, "bench_silent_peer: %s\n", qPrintable(error));
        return 1;
    }
    const qv::e2e::SilentPeer::Result r = peer.run();
    std::printf("silent_peer_bound_s: %.1f (four heart-beats of %d ms)\n", 4 * options.beatMs / 1000.0,
                options.beatMs);
    std::printf("silent_peer_warned: %s\n", r.warned ? "yes" : "no");
    std::printf("silent_peer_ready_again_s: %.1f (tables equal to the house's: %s)\n", r.recoveredSeconds,
                r.booksEqual ? "yes" : "no");
    if (!r.detected) {
        std::printf("silent_peer_detected_s: never\n");
        return 1;
    }
    std::printf("silent_peer_detected_s: %.1f\n", r.detectedSeconds);
    return r.recovered && r.booksEqual ? 0 : 1;
}
