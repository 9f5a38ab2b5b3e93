// Seeded random cuts of the terminal's connection, with dealing between them (tests/e2e/
// cut_campaign.h): the terminal, as the program builds it (offscreen), against the demo server in
// this process through a relay that cuts the line. Prints what was cut and where, every fault, and
// last the line cuts_recovered: N/M. Exits 1 unless every cut was recovered.
//
//   bench_connection_cuts [--cuts N] [--seed S] [--reconnect-ms MS]
//
// The reconnect interval is the terminal's own (3 s) unless shortened; each cut costs at least one
// interval, so 200 cuts take about a quarter of an hour.
#include <QApplication>
#include <cstdio>

#include "tests/e2e/cut_campaign.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qv::e2e::CutOptions options;
    options.runtimeDir = QCoreApplication::applicationDirPath();
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--cuts"))
            options.cuts = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--seed"))
            options.seed = args[i + 1].toULongLong();
        else if (args[i] == QLatin1String("--reconnect-ms"))
            options.reconnectMs = args[i + 1].toInt();
    }
    qv::e2e::CutCampaign campaign(options);
    QString error;
    if (!campaign.setUp(&error)) {
        std::fprintf(stderr, "bench_connection_cuts: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("messages_initial_load: %lld, messages_reload: %lld\n",
                static_cast<long long>(campaign.loadMessages()), static_cast<long long>(campaign.reloadMessages()));
    const qv::e2e::CutReport r = campaign.run();
    for (const QString& fault : r.faults)
        std::printf("fault: %s\n", qPrintable(fault));
    std::printf("cuts_by_phase: steady %d, reload %d, initial_load %d\n", r.steady, r.reload, r.initialLoad);
    std::printf("cuts_by_place: boundary %d, mid_header %d, mid_body %d\n", r.boundary, r.midHeader, r.midBody);
    std::printf("cuts_by_ending: close %d, reset %d\n", r.closes, r.resets);
    std::printf("house_activity: deals %d, orders %d, cancels %d, refused %d\n", r.deals, r.orders, r.cancels,
                r.refused);
    std::printf("cuts_seconds: %.0f\n", r.seconds);
    std::printf("cuts_recovered: %d/%d\n", r.recovered, r.cuts);
    return r.recovered == r.cuts && r.faults.isEmpty() ? 0 : 1;
}
