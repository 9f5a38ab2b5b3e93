// The message window's notices of the trading tables: a new trade or order of the session and the
// status changes of listed ones, each shown as the table takes it, whether or not a list window is
// open.
#pragma once

#include <QObject>
#include <cstdint>
#include <string>

class CSTOrderRecord;
class CSTTradeRecord;

namespace qv {

class CodePage;
class ErrorReporter;
class MessageWindow;
class TradingTables;
class WordDict;
enum class RecordOrigin;
enum class TradingList;

class TradingNotices : public QObject {
    Q_OBJECT
public:
    // codePage decodes a trade's remarks; without one they are shown byte for byte.
    TradingNotices(TradingTables& tables, const WordDict& words, ErrorReporter& errors, MessageWindow& messages,
                   const CodePage* codePage, QObject* parent = nullptr);

    // Message 515: word "M131", the trade number, word "M132", a line break, word "M133", the status
    // and the remarks.
    void newTrade(const CSTTradeRecord& record);
    // Message 510: word "M136", the order number, word "M132", a line break, word "M133", the status.
    void newOrder(const CSTOrderRecord& record);
    // Messages 505 and 500 that found their row: word "M134" or "M135", the number, a line break,
    // word "M133" and the status.
    void tradeStatusChanged(int32_t tradeNum, const std::string& rawStatus);
    void orderStatusChanged(int32_t orderNum, const std::string& rawStatus);

private:
    // Word "M127", a line break, then the body.
    void show(const QString& body);

    const WordDict& m_words;
    ErrorReporter& m_errors;
    MessageWindow& m_messages;
    const CodePage* m_codePage;
};

}  // namespace qv
