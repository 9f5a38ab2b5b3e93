// The demo server's request handling: arbitrary bytes as what one client sends, through the proxy
// exchange (when the first byte asks for it), the request gate, the framer and every request
// handler, against a fresh server each time (the demo accounts and contracts, a fixed clock). The
// server must refuse what it cannot take by closing that session, never crash.
//
// The first byte: bit 0 the proxy exchange, bits 1-2 the quote mode, bits 3-7 the read size (0: the
// whole input in one read, else a multiple of 7 bytes); the rest is the client's byte stream.
#include <QCoreApplication>
#include <QTcpSocket>
#include <memory>

#include "demo-server/client_session.h"
#include "demo-server/demo_server.h"
#include "fuzz/fuzz_support.h"

namespace {

struct DemoData {
    qv::demo::ContractCatalogue catalogue;
    qv::demo::AccountStore accounts;
};

const DemoData& demoData() {
    static const DemoData data = [] {
        DemoData d;
        QString error;
        if (!d.catalogue.loadFile(QStringLiteral(QV_SOURCE_DIR "/assets/demo/contracts.txt"), &error) ||
            !d.accounts.loadFile(QStringLiteral(QV_SOURCE_DIR "/assets/demo/accounts.txt"), &error))
            qv::fuzz::fail("cannot read the demo data:", error);
        return d;
    }();
    return data;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char*** argv) {
    qv::fuzz::quietQt();
    static int qtArgc = 1;
    static char* qtArgv[] = {(*argv)[0], nullptr};
    static QCoreApplication app(qtArgc, qtArgv);
    (void)demoData();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    qv::demo::ServerOptions options;
    options.proxy = data[0] & 1;
    const qv::demo::QuoteMode modes[] = {qv::demo::QuoteMode::Auto, qv::demo::QuoteMode::Manager,
                                         qv::demo::QuoteMode::None, qv::demo::QuoteMode::Auto};
    options.quoteMode = modes[(data[0] >> 1) & 3];
    options.seed = 7;
    const size_t chunk = (data[0] >> 3) == 0 ? size : static_cast<size_t>(data[0] >> 3) * 7;

    const QDateTime fixed(QDate(2025, 6, 18), QTime(10, 30));
    qv::demo::DemoServer server(options, demoData().catalogue, demoData().accounts, [fixed] { return fixed; });
    server.setLogSink([](const QString&) {});
    // An unconnected socket: the answers are encoded in full and then dropped, as for a client
    // that has gone.
    auto* session = new qv::demo::ClientSession(1, new QTcpSocket, server);
    for (size_t pos = 1; pos < size; pos += chunk)
        session->receive(qv::fuzz::bytesOf(data + pos, std::min(chunk, size - pos)));
    return 0;  // the server deletes the session, its child
}
