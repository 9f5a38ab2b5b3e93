// The demo server's settings: port, proxy exchange, data files, seed, price pace, quote mode,
// limits and logging. Filled from the command line by the executable and set directly by tests.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace qv::demo {

enum class QuoteMode { Auto, Manager, None };

// An account made up at start-up with a large seeded book, for measuring the terminal: its password
// is its code in lower case. `orders` mixes working orders with cancelled, expired and executed
// ones; trades and orders are today's, the positions carried from earlier days.
struct GeneratedAccount {
    QString clientCode;
    int trades = 0;
    int orders = 0;
    int positions = 0;
};

struct ServerOptions {
    quint16 port = 56789;
    bool proxy = false;
    QString accountsPath;
    QString contractsPath;
    uint64_t seed = 1;
    int tickMs = 250;
    // When above 0, prices go out at this many updates a second, contracts moving in turn, instead of
    // the tick walk (tickMs is then unused).
    int updatesPerSecond = 0;
    std::vector<GeneratedAccount> generatedAccounts;
    QuoteMode quoteMode = QuoteMode::Auto;
    int quoteDelayMs = 700;
    bool suspensions = true;
    int idleTimeoutMs = 120000;
    qint64 maxBacklogBytes = 4 << 20;
    int maxClients = 200;
    double slippagePips = 10;
    bool verbose = false;
};

// Parses the command line (arguments()[0] is the program). On a fault returns false and the
// message to print; `helpOnly` is set when --help or --version was asked for.
bool parseServerOptions(const QStringList& arguments, const QString& defaultDataFolder,
                        ServerOptions* options, QString* message, bool* helpOnly);

}  // namespace qv::demo
