/*
 * Turns a refusal into the user's message: each reason maps to its own language-file key, and the
 * subject follows after a space when it is not empty.
 */
#include "dealing/deal_outcome.h"

#include "shell/word_dict.h"

namespace qv {

namespace {

const char* keyOf(DealRefusal why) {
    switch (why) {
        case DealRefusal::NoPrice:
            return "M180";
        case DealRefusal::NoSide:
            return "M181";
        case DealRefusal::PositionGone:
            return "M182";
        case DealRefusal::NoLots:
            return "M169";
        case DealRefusal::NoContractRecord:
            return "M183";
    }
    // A value outside the listed reasons falls through to "M170".
    return "M170";
}

}  // namespace

QString refusalText(const WordDict& words, const Refused& refused) {
    const QString word = words.G_ReturnWords(QLatin1String(keyOf(refused.why)));
    return refused.subject.isEmpty() ? word : word + QLatin1Char(' ') + refused.subject;
}

}  // namespace qv
