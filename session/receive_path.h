// The receive path of the connection: the socket's data goes through the framer, each complete
// message to AnalyzeData, one at a time and in arrival order. Faults of the framer and of a message
// handler become their standard error boxes. The terminal wires it once at start.
#pragma once

#include <functional>

#include "protocol/dispatch.h"
#include "protocol/framer.h"
#include "session/client_socket.h"
#include "shell/error_report.h"

namespace qv {

struct ReceivePathHooks {
    std::function<void(int image)> onTraffic;  // status-bar panel 2
    std::function<void()> onProxyAccepted;     // the proxy said "ok": send the log-on
    // Every complete message as it came, before it is handled (the wire trace); may be empty.
    std::function<void(int16_t id, ByteSpan body)> onReceived;
};

void connectReceivePath(ClientSocket& socket, ReceiveFramer& framer, MessageDispatcher& dispatcher,
                        ErrorReporter& errors, ReceivePathHooks hooks);

}  // namespace qv
