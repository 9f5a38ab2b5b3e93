// What the dealing rules give back when a deal cannot go ahead for a reason the user meets in normal
// dealing (no price to deal on, a position closed meanwhile): a value that the window shows with
// that situation's own message from the language file. Faults (a broken table, a programming
// error) still throw and end in the standard error box.
#pragma once

#include <QString>
#include <utility>
#include <variant>

namespace qv {

class WordDict;

enum class DealRefusal {
    NoPrice,           // the quote holds no price to deal on
    NoSide,            // the contract's type gives no side to deal
    PositionGone,      // a position to close is no longer held
    NoLots,            // a request would carry no lots
    NoContractRecord,  // the contract has a price but no contract details
};

// A refusal and what it is about: the position's reference or the contract's code, or nothing.
struct Refused {
    DealRefusal why;
    QString subject;
    friend bool operator==(const Refused&, const Refused&) = default;
};

// The value a rule gives, or why there is none.
template <typename T>
class Outcome {
public:
    Outcome(T value) : m_value(std::move(value)) {}
    Outcome(Refused refused) : m_value(std::move(refused)) {}

    explicit operator bool() const { return std::holds_alternative<T>(m_value); }
    const T& operator*() const { return std::get<T>(m_value); }
    const T* operator->() const { return &std::get<T>(m_value); }
    const Refused& refusal() const { return std::get<Refused>(m_value); }

private:
    std::variant<T, Refused> m_value;
};

// The message the window shows for a refusal, in the user's language: the situation's word, then
// the subject after a space when there is one.
QString refusalText(const WordDict& words, const Refused& refused);

}  // namespace qv
