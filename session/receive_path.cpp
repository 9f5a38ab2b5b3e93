#include "session/receive_path.h"

#include "shell/main_window.h"

namespace qv {

void connectReceivePath(ClientSocket& socket, ReceiveFramer& framer, MessageDispatcher& dispatcher,
                        ErrorReporter& errors, ReceivePathHooks hooks) {
    ReceiveFramer::Hooks framerHooks;
    framerHooks.onMessage = [&socket, &dispatcher, onReceived = std::move(hooks.onReceived)](
                                uint32_t length, int16_t id, ByteSpan body) {
        if (onReceived)
            onReceived(id, body);
        // A handler that closed the connection (a refused log-on) has dropped what was still
        // unread with it, as the socket would have.
        if (socket.state() == ClientSocket::State::Connected)
            dispatcher.AnalyzeData(length, id, body);
    };
    framerHooks.onProxyAccepted = std::move(hooks.onProxyAccepted);
    if (hooks.onTraffic) {
        // A handler may have closed the connection during the read (a refused log-on): the
        // picture at its end then shows it closed, not idle.
        framerHooks.onTraffic = [&socket, onTraffic = std::move(hooks.onTraffic)](int image) {
            onTraffic(socket.state() == ClientSocket::State::Connected ? image
                                                                       : frmMain::kPictureDisconnected);
        };
    }
    framerHooks.onFault = [&errors](const std::exception& fault) {
        errors.report(ErrorScope::ofForm(QStringLiteral("frmMain")), QStringLiteral("Winsock1_DataArrival"),
                      QString::fromLocal8Bit(fault.what()));
    };
    framer.setHooks(std::move(framerHooks));

    dispatcher.setFaultReporter([&errors](int16_t id, const std::string& detail) {
        errors.report(ErrorScope::global(), QStringLiteral("AnalyzeData"), QString::fromStdString(detail),
                      QStringLiteral("  Case ID =") + QString::number(id));
    });

    QObject::connect(&socket, &ClientSocket::DataArrival, &socket, [&framer](const QByteArray& bytes) {
        framer.feed(
            ByteSpan(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size())));
    });
}

}  // namespace qv
