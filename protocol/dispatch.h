// AnalyzeData, the one entry point for complete incoming messages. Each subsystem registers the
// decoder and handler of its own identifiers at start-up; a fault in either is trapped here,
// reported once, and the message is abandoned so the connection stays in step.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "field_codec.h"

namespace qv {

class MessageDispatcher {
public:
    using Handler = std::function<void(const FieldReader& body)>;
    // Receives the identifier of the abandoned message and a description of the fault.
    using FaultReporter = std::function<void(int16_t id, const std::string& detail)>;

    MessageDispatcher();

    // Registers the handler of one identifier. Registering an identifier twice is a wiring
    // mistake and throws std::logic_error.
    void on(int16_t id, Handler handler);

    // Registers a decoder that turns the body into a record and a handler that takes the record.
    template <typename Decode, typename Handle>
    void on(int16_t id, Decode decode, Handle handle) {
        on(id, Handler([decode = std::move(decode), handle = std::move(handle)](const FieldReader& body) {
               handle(decode(body));
           }));
    }

    bool handles(int16_t id) const;
    void setFaultReporter(FaultReporter reporter) { m_reportFault = std::move(reporter); }

    // Decodes and handles one message. Unknown identifiers are dropped silently.
    void AnalyzeData(uint32_t length, int16_t id, ByteSpan body);

private:
    std::vector<Handler> m_table;
    FaultReporter m_reportFault;
};

}  // namespace qv
