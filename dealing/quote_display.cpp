#include "dealing/quote_display.h"

#include <QPainter>
#include <QStringList>

namespace qv {

namespace {

// Rates in their formats are short; a longer text (an absurd price) still shows, it only costs an
// allocation when it comes.
constexpr size_t kReserved = 48;

QString latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QuoteLabel::QuoteLabel(QWidget* parent) : QFrame(parent) {
    m_text.reserve(kReserved);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
}

void QuoteLabel::setText(std::string_view text) {
    if (text == m_text)
        return;
    m_text.assign(text);
    update();
}

void QuoteLabel::setText(const QString& text) {
    const QByteArray bytes = text.toLatin1();
    setText(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

QString QuoteLabel::text() const {
    return latin1(m_text);
}

QSize QuoteLabel::sizeHint() const {
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(QStringLiteral("000.000000")) + 2 * frameWidth() + 8,
            metrics.height() + 2 * frameWidth() + 4};
}

void QuoteLabel::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(contentsRect(), Qt::AlignCenter, text());
}

QuoteHistoryModel::QuoteHistoryModel(QObject* parent) : QAbstractListModel(parent) {
    m_lines.resize(kCapacity);
    for (std::string& line : m_lines)
        line.reserve(kReserved);
}

void QuoteHistoryModel::pushFront(std::string_view text) {
    m_newest = (m_newest + 1) % kCapacity;
    if (m_count < kCapacity) {
        beginInsertRows(QModelIndex(), 0, 0);
        m_lines[static_cast<size_t>(m_newest)].assign(text);
        ++m_count;
        endInsertRows();
        return;
    }
    // Full: the newest takes the oldest's place and every row moves down by one.
    m_lines[static_cast<size_t>(m_newest)].assign(text);
    emit dataChanged(index(0), index(m_count - 1), {Qt::DisplayRole});
}

int QuoteHistoryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_count;
}

std::string_view QuoteHistoryModel::line(int row) const {
    if (row < 0 || row >= m_count)
        return {};
    return m_lines[static_cast<size_t>((m_newest - row + kCapacity) % kCapacity)];
}

QVariant QuoteHistoryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    return latin1(line(index.row()));
}

QuoteHistory::QuoteHistory(QWidget* parent) : QListView(parent) {
    setModel(&m_model);
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void QuoteHistory::pushFront(const QString& text) {
    const QByteArray bytes = text.toLatin1();
    m_model.pushFront(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

QString QuoteHistory::itemText(int row) const {
    return latin1(m_model.line(row));
}

QStringList QuoteHistory::texts() const {
    QStringList all;
    for (int row = 0; row < m_model.rowCount(); ++row)
        all << itemText(row);
    return all;
}

}  // namespace qv
