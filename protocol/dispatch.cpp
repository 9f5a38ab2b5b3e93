/*
 * Routes each complete message to the handler stored at its identifier's index, passing any
 * exception a handler throws to the optional fault reporter.
 */
#include "dispatch.h"

#include <exception>
#include <stdexcept>

namespace qv {

// 32768 slots cover every non-negative int16_t, so any identifier passing the sign check indexes
// within range.
MessageDispatcher::MessageDispatcher() : m_table(32768) {}

void MessageDispatcher::on(int16_t id, Handler handler) {
    if (id < 0)
        throw std::logic_error("message identifier out of range");
    if (m_table[static_cast<size_t>(id)])
        throw std::logic_error("message identifier " + std::to_string(id) + " registered twice");
    m_table[static_cast<size_t>(id)] = std::move(handler);
}

bool MessageDispatcher::handles(int16_t id) const {
    return id >= 0 && static_cast<bool>(m_table[static_cast<size_t>(id)]);
}

void MessageDispatcher::AnalyzeData(uint32_t /*length*/, int16_t id, ByteSpan body) {
    if (!handles(id))
        return;
    try {
        // Without a reporter, faults are dropped silently.
        m_table[static_cast<size_t>(id)](FieldReader(body));
    } catch (const std::exception& fault) {
        if (m_reportFault)
            m_reportFault(id, fault.what());
    } catch (...) {
        if (m_reportFault)
            m_reportFault(id, "unknown fault");
    }
}

}  // namespace qv
