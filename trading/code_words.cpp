/*
 * Maps order and trade code texts to word-dictionary keys through fixed name-to-key tables, and
 * turns a code into display text. A lookup cleans the code and compares it exactly with each table
 * name in order. The CAction functions pass the key to wordOrCode, which returns the dictionary's
 * word for it, or the cleaned code when no key was found.
 */
#include "trading/code_words.h"

#include <utility>

#include "market/fixed_text.h"
#include "protocol/field_codec.h"
#include "shell/word_dict.h"

namespace qv {

namespace {

using Entry = std::pair<std::string_view, std::string_view>;

// A linear scan that returns the key of the first name equal to the cleaned code, so with
// duplicate names the earlier entry wins.
template <size_t N>
std::optional<std::string_view> lookUp(const Entry (&table)[N], std::string_view code) {
    const CleanText<128> clean(code);
    for (const auto& [name, key] : table) {
        if (clean.view() == name)
            return key;
    }
    return std::nullopt;
}

// "Reject" and "Rejected" share key S152, so both spellings show the same word.
constexpr Entry kOrderStatus[] = {{"Pending", "S148"}, {"Accepted", "S149"}, {"Cancelled", "S150"},
                                  {"Expired", "S151"}, {"Reject", "S152"},   {"Rejected", "S152"},
                                  {"Placed", "S153"},  {"Waiting", "S154"}};
constexpr Entry kOrderType[] = {{"Limit", "S159"}, {"Stop", "S160"}};
constexpr Entry kExpiryMode[] = {{"D", "S161"}, {"G", "S162"}, {"C", "S163"}};
constexpr Entry kIsLock[] = {{"Y", "S167"}, {"N", "S168"}};
// "Pending" here gives S157, not the order table's S148, so the same text can show different words
// depending on the table; "Cancelled" shares S150 with the order table.
constexpr Entry kTradeStatus[] = {{"Executed", "S155"},
                                  {"Approving", "S156"},
                                  {"Pending", "S157"},
                                  {"Rejected", "S158"},
                                  {"Cancelled", "S150"}};
constexpr Entry kTradeType[] = {
    {"Accepted Order", "S164"}, {"Trader Entered", "S165"}, {"Direct Dealing", "S166"}};

// The key is passed as Latin-1. Without a key, the code is shown as received: an order type
// "Market", which is not in kOrderType, comes back as "Market".
QString wordOrCode(const WordDict& words, std::optional<std::string_view> key, std::string_view code) {
    if (key)
        return words.G_ReturnWords(QString::fromLatin1(key->data(), static_cast<qsizetype>(key->size())));
    const std::string clean = cleanText(code);
    return QString::fromLatin1(clean.data(), static_cast<qsizetype>(clean.size()));
}

}  // namespace

std::optional<std::string_view> orderStatusKey(std::string_view code) {
    return lookUp(kOrderStatus, code);
}
std::optional<std::string_view> orderTypeKey(std::string_view code) {
    return lookUp(kOrderType, code);
}
std::optional<std::string_view> orderExpiryModeKey(std::string_view code) {
    return lookUp(kExpiryMode, code);
}
std::optional<std::string_view> isLockKey(std::string_view code) {
    return lookUp(kIsLock, code);
}
std::optional<std::string_view> tradeStatusKey(std::string_view code) {
    return lookUp(kTradeStatus, code);
}
std::optional<std::string_view> tradeTypeKey(std::string_view code) {
    return lookUp(kTradeType, code);
}

}  // namespace qv

namespace CAction {

// Each wrapper pairs one table's key lookup with the same fallback to the cleaned code.
QString Act_MatchingOrderStatus_Order(const qv::WordDict& words, std::string_view code) {
    return qv::wordOrCode(words, qv::orderStatusKey(code), code);
}
QString Act_MatchingOrderType_Order(const qv::WordDict& words, std::string_view code) {
    return qv::wordOrCode(words, qv::orderTypeKey(code), code);
}
QString Act_MatchingOrderExpiryMode_Order(const qv::WordDict& words, std::string_view code) {
    return qv::wordOrCode(words, qv::orderExpiryModeKey(code), code);
}
QString Act_MatchingIsLock_Both(const qv::WordDict& words, std::string_view code) {
    return qv::wordOrCode(words, qv::isLockKey(code), code);
}
QString Act_MatchingTradeStatus_Trade(const qv::WordDict& words, std::string_view code) {
    return qv::wordOrCode(words, qv::tradeStatusKey(code), code);
}
QString Act_MatchingTradeType_Trade(const qv::WordDict& words, std::string_view code) {
    return qv::wordOrCode(words, qv::tradeTypeKey(code), code);
}

}  // namespace CAction
