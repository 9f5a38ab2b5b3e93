// The two displays of the deal window that follow the live prices: a price label and the history
// list of quoted prices, newest on top. Both keep their texts in buffers reserved up front, so a
// price that reaches the deal window allocates nothing, and both only note that they changed: the
// window repaints what changed on its refresh tick, so a burst of prices costs one repaint rather
// than one per price.
#pragma once

#include <QAbstractScrollArea>
#include <QFrame>
#include <QStringList>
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

    // Repaints when the text changed since the last refresh.
    void refresh();
    bool changed() const { return m_changed; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string m_text;
    bool m_changed = false;
};

// The quoted prices of one side, newest first: listBid and listAsk. At most kCapacity lines are kept;
// the oldest go when it is full. An empty line marks where a quote ended.
class QuoteHistory : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int kCapacity = 200;

    explicit QuoteHistory(QWidget* parent = nullptr);

    void pushFront(std::string_view text);
    void pushFront(const QString& text);
    int count() const { return m_count; }
    // The line at a row (0 is the newest); empty past the end.
    std::string_view line(int row) const;
    QString itemText(int row) const;
    QStringList texts() const;

    // Repaints, and sets the scroll range, when lines came since the last refresh.
    void refresh();
    bool changed() const { return m_changed; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int lineHeight() const;
    void updateScrollRange();

    std::vector<std::string> m_lines;  // a ring: m_newest is row 0, rows run backwards from it
    int m_count = 0;
    int m_newest = -1;
    bool m_changed = false;
};

}  // namespace qv
