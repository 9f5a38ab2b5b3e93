// The short text exchange with the house's web proxy that precedes the log-on when the link goes
// through it. It is the one exchange outside the header format.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "field_codec.h"

namespace qv {

// "N/" + user + "/serverID/sessionID/" + connection name.
std::string proxyLogonText(std::string_view trimmedUser, std::string_view connectionName);
// The text behind its 2-byte big-endian length (the top bit of the length cleared).
std::vector<uint8_t> proxyLogonBytes(std::string_view trimmedUser, std::string_view connectionName);
// The proxy's answer: exactly 3 bytes whose second and third are "ok".
bool isProxyAccepted(ByteSpan reply);

}  // namespace qv
