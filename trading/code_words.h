// The word tables of the order and trade codes: status, type, expiry mode and lock flag. The list
// windows show these words in their grids and notices; a code outside a table is shown as received.
#pragma once

#include <QString>
#include <optional>
#include <string_view>

namespace qv {
class WordDict;

// The word key of a code (NULs as blanks, trimmed, compared exactly), or nothing when the table
// has no such code.
std::optional<std::string_view> orderStatusKey(std::string_view code);
std::optional<std::string_view> orderTypeKey(std::string_view code);
std::optional<std::string_view> orderExpiryModeKey(std::string_view code);
std::optional<std::string_view> isLockKey(std::string_view code);
std::optional<std::string_view> tradeStatusKey(std::string_view code);
std::optional<std::string_view> tradeTypeKey(std::string_view code);

}  // namespace qv

namespace CAction {

// Each returns the word of the code's key, or the code itself (NULs as blanks, trimmed).
QString Act_MatchingOrderStatus_Order(const qv::WordDict& words, std::string_view code);
QString Act_MatchingOrderType_Order(const qv::WordDict& words, std::string_view code);
QString Act_MatchingOrderExpiryMode_Order(const qv::WordDict& words, std::string_view code);
QString Act_MatchingIsLock_Both(const qv::WordDict& words, std::string_view code);
QString Act_MatchingTradeStatus_Trade(const qv::WordDict& words, std::string_view code);
QString Act_MatchingTradeType_Trade(const qv::WordDict& words, std::string_view code);

}  // namespace CAction
