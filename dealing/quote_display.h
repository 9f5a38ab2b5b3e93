// The two displays of the deal window that follow the live prices: a price label and the history
// list of quoted prices, newest on top. Both keep their texts in buffers reserved up front, so a
// price that reaches the deal window allocates nothing; Qt paints them when it next gets round to it.
#pragma once

#include <QAbstractListModel>
#include <QFrame>
#include <QListView>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// A one-line price: lblBid and lblAsk. The text is ASCII (a rate in its format, or a dealer's
// shortest decimal text).
class QuoteLabel : public QFrame {
    Q_OBJECT
public:
    explicit QuoteLabel(QWidget* parent = nullptr);

    void setText(std::string_view text);
    void setText(const QString& text);
    void clear() { setText(std::string_view()); }
    QString text() const;
    std::string_view view() const { return m_text; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string m_text;
};

// The quoted prices of one side, newest first, at most kCapacity of them: the oldest go when it is
// full. An empty line marks where a quote ended.
class QuoteHistoryModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int kCapacity = 200;

    explicit QuoteHistoryModel(QObject* parent = nullptr);

    void pushFront(std::string_view text);
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // The line at a row (0 is the newest).
    std::string_view line(int row) const;

private:
    std::vector<std::string> m_lines;  // a ring: m_newest is row 0, rows run backwards from it
    int m_count = 0;
    int m_newest = -1;
};

// listBid and listAsk.
class QuoteHistory : public QListView {
    Q_OBJECT
public:
    explicit QuoteHistory(QWidget* parent = nullptr);

    void pushFront(std::string_view text) { m_model.pushFront(text); }
    void pushFront(const QString& text);
    int count() const { return m_model.rowCount(); }
    QString itemText(int row) const;
    QStringList texts() const;

private:
    QuoteHistoryModel m_model;
};

}  // namespace qv
