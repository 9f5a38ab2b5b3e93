/*
 * Builds the proxy log-on text and its length-prefixed bytes, and recognises the proxy's
 * acceptance reply.
 */
#include "proxy_logon.h"

namespace qv {

std::string proxyLogonText(std::string_view trimmedUser, std::string_view connectionName) {
    std::string text = "N/";
    text += trimmedUser;
    text += "/serverID/sessionID/";
    text += connectionName;
    return text;
}

std::vector<uint8_t> proxyLogonBytes(std::string_view trimmedUser, std::string_view connectionName) {
    const std::string text = proxyLogonText(trimmedUser, connectionName);
    std::vector<uint8_t> bytes;
    bytes.reserve(2 + text.size());
    // The length goes big-endian with bit 15 cleared: a 300-byte text gives 0x01 then 0x2C.
    bytes.push_back(static_cast<uint8_t>((text.size() >> 8) & 0x7F));
    bytes.push_back(static_cast<uint8_t>(text.size() & 0xFF));
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

bool isProxyAccepted(ByteSpan reply) {
    // The first byte is not checked.
    return reply.size() == 3 && reply[1] == 'o' && reply[2] == 'k';
}

}  // namespace qv
