/*
 * Turns the command line into ServerOptions: every option is declared with its default, the parser
 * runs, and then values are checked one at a time in a fixed order, the first bad one ending the
 * parse with a message that names it. Values are stored into the options as they pass, so after a
 * failure the struct can hold some new and some old values. Plain flags and file paths are copied
 * last, after every checked value has passed.
 */
#include "demo-server/server_options.h"

#include <QCommandLineParser>
#include <QDir>

namespace qv::demo {

// helpOnly is cleared first so a caller can tell --help (false with helpOnly set) from a real
// error (false with it clear).
bool parseServerOptions(const QStringList& arguments, const QString& defaultDataFolder, ServerOptions* o,
                        QString* message, bool* helpOnly) {
    *helpOnly = false;
    QCommandLineParser parser;
    parser.setApplicationDescription("Demo dealing server for the Quorvane terminal.");
    const QCommandLineOption help({"h", "help"}, "Show this help.");
    const QCommandLineOption port("port", "TCP port on 127.0.0.1 (0 picks a free one).", "port", "56789");
    const QCommandLineOption proxy("proxy", "Expect the proxy log-on text before the log-on.");
    // The default files sit in defaultDataFolder; a path given on the command line is used exactly
    // as typed.
    const QCommandLineOption accounts("accounts", "Accounts file.", "file",
                                      QDir(defaultDataFolder).filePath("accounts.txt"));
    const QCommandLineOption contracts("contracts", "Contracts and system parameters file.", "file",
                                       QDir(defaultDataFolder).filePath("contracts.txt"));
    const QCommandLineOption seed("seed", "Seed of the prices and of the starting book.", "n", "1");
    const QCommandLineOption tick("tick-ms", "Price update interval in milliseconds.", "ms", "250");
    const QCommandLineOption quoteMode("quote-mode", "auto, manager or none.", "mode", "auto");
    const QCommandLineOption quoteDelay("quote-delay-ms", "Dealer answer delay in manager mode.", "ms",
                                        "700");
    const QCommandLineOption noSuspend("no-suspend", "Never suspend a contract.");
    const QCommandLineOption idle("idle-timeout", "Seconds of silence after which a client is dropped.", "s",
                                  "120");
    const QCommandLineOption backlog("max-backlog-kb", "Unsent kilobytes after which a client is dropped.",
                                     "kb", "4096");
    const QCommandLineOption maxClients("max-clients", "Most clients connected at once.", "n", "200");
    const QCommandLineOption slippage("slippage-pips", "How far a deal rate may be from the market.", "pips",
                                      "10");
    const QCommandLineOption verbose("verbose", "Log every message in and out, decoded.");
    const QCommandLineOption pace("updates-per-second",
                                  "Send this many price updates a second, contracts in turn (replaces --tick-ms).",
                                  "n", "0");
    // With no default, parser.values returns one string per occurrence, or an empty list when the
    // option is absent.
    const QCommandLineOption generate(
        "generate-account",
        "Add an account with a seeded book of today's trades, orders (working and finished) and open "
        "positions; its password is the code in lower case. May be given more than once.",
        "CODE:trades:orders:positions");
    parser.addOptions({help, port, proxy, accounts, contracts, seed, tick, quoteMode, quoteDelay, noSuspend,
                       idle, backlog, maxClients, slippage, verbose, pace, generate});
    // parse only reports failure, an unknown option or a missing value, rather than exiting, so
    // the help text is appended for the caller to print.
    if (!parser.parse(arguments)) {
        *message = parser.errorText() + "\n\n" + parser.helpText();
        return false;
    }
    // Help is checked before any value, so --help succeeds even alongside values that would be
    // refused.
    if (parser.isSet(help)) {
        *message = parser.helpText();
        *helpOnly = true;
        return false;
    }
    if (!parser.positionalArguments().isEmpty()) {
        *message = "unexpected argument: " + parser.positionalArguments().first();
        return false;
    }
    // Checks one option against an inclusive range; toLongLong fails on text that is not wholly an
    // integer, such as "12ms" or "1.5". The message names the option, e.g. "--port must be a whole
    // number from 0 to 65535".
    const auto integer = [&](const QCommandLineOption& opt, qint64 low, qint64 high, qint64* out) {
        bool ok = false;
        const qint64 v = parser.value(opt).toLongLong(&ok);
        if (!ok || v < low || v > high) {
            *message = QString("--%1 must be a whole number from %2 to %3")
                           .arg(opt.names().first())
                           .arg(low)
                           .arg(high);
            return false;
        }
        *out = v;
        return true;
    };
    qint64 v = 0;
    if (!integer(port, 0, 65535, &v))
        return false;
    o->port = static_cast<quint16>(v);
    bool seedOk = false;
    // The seed bypasses the qint64 helper so it can use the whole unsigned 64-bit range.
    o->seed = parser.value(seed).toULongLong(&seedOk);
    if (!seedOk) {
        *message = "--seed must be a whole number";
        return false;
    }
    if (!integer(tick, 1, 60000, &v))
        return false;
    o->tickMs = static_cast<int>(v);
    if (!integer(quoteDelay, 0, 60000, &v))
        return false;
    o->quoteDelayMs = static_cast<int>(v);
    if (!integer(idle, 1, 86400, &v))
        return false;
    // At most 86400 seconds, which is 86,400,000 milliseconds and still fits an int.
    o->idleTimeoutMs = static_cast<int>(v * 1000);
    if (!integer(backlog, 64, 1 << 20, &v))
        return false;
    // Kilobytes become bytes in a 64-bit value: the default 4096 gives 4 << 20, the struct's own
    // default, and the top of the range, 1 << 20, gives 1,073,741,824.
    o->maxBacklogBytes = v * 1024;
    if (!integer(maxClients, 1, 10000, &v))
        return false;
    o->maxClients = static_cast<int>(v);
    bool slipOk = false;
    // Fractions such as 2.5 are accepted; only negatives are refused, so 0 passes.
    o->slippagePips = parser.value(slippage).toDouble(&slipOk);
    if (!slipOk || o->slippagePips < 0) {
        *message = "--slippage-pips must be a number of at least 0";
        return false;
    }
    // Lower-casing makes the mode case-blind: "Manager" and "MANAGER" both choose
    // QuoteMode::Manager.
    const QString mode = parser.value(quoteMode).toLower();
    if (mode == "auto") {
        o->quoteMode = QuoteMode::Auto;
    } else if (mode == "manager") {
        o->quoteMode = QuoteMode::Manager;
    } else if (mode == "none") {
        o->quoteMode = QuoteMode::None;
    } else {
        *message = "--quote-mode must be auto, manager or none";
        return false;
    }
    if (!integer(pace, 0, 1000000, &v))
        return false;
    o->updatesPerSecond = static_cast<int>(v);
    // Cleared first so parsing again into the same options does not pile up accounts.
    o->generatedAccounts.clear();
    for (const QString& request : parser.values(generate)) {
        // "DEMO1:500:200:50" gives four parts: code DEMO1 with 500 trades, 200 orders and 50
        // positions; "demo1" is upper-cased to the same code.
        const QStringList parts = request.split(':');
        GeneratedAccount account;
        bool ok = parts.size() == 4;
        account.clientCode = ok ? parts[0].trimmed().toUpper() : QString();
        ok = ok && !account.clientCode.isEmpty() && account.clientCode.size() <= 10;
        // isLetterOrNumber alone would let letters such as 'é' through; the code-point test below
        // 128 keeps the code to ASCII letters and digits.
        for (const QChar c : account.clientCode)
            ok = ok && c.isLetterOrNumber() && c.unicode() < 128;
        // Pointers to the three counts let one loop parse them in order; ok guards the loop, so it
        // stops at the first count that is not a number or lies outside 0 to 100000.
        int* const counts[] = {&account.trades, &account.orders, &account.positions};
        for (int i = 0; ok && i < 3; ++i) {
            *counts[i] = parts[i + 1].toInt(&ok);
            ok = ok && *counts[i] >= 0 && *counts[i] <= 100000;
        }
        if (!ok) {
            *message = "--generate-account must be CODE:trades:orders:positions (a code of at most 10 "
                       "letters and digits, counts from 0 to 100000): " +
                       request;
            return false;
        }
        o->generatedAccounts.push_back(account);
    }
    o->proxy = parser.isSet(proxy);
    o->suspensions = !parser.isSet(noSuspend);
    o->verbose = parser.isSet(verbose);
    o->accountsPath = parser.value(accounts);
    o->contractsPath = parser.value(contracts);
    return true;
}

}  // namespace qv::demo
