/*
 * Quote widgets that paint their own Latin-1 text for speed: a sunken price label and a scrolling
 * history of recent quotes. Setters only store the text and set a changed flag. refresh later
 * repaints and sends accessibility events, so many updates between refreshes cost one repaint. An
 * accessibility factory, installed once by the first widget built, gives screen readers the
 * painted text as name and value.
 */
#include "dealing/quote_display.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>

#include "shell/accessible_names.h"

namespace qv {

namespace {

// Rates in their formats are short; a longer text (an absurd price) still shows, it only costs an
// allocation when it comes.
constexpr size_t kReserved = 48;
// Blank space left and right of each history line, in pixels.
constexpr int kTextMargin = 4;

// Turns stored bytes into text one byte per character, matching the Latin-1 conversion in the
// setters.
QString latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// Both paint their own text, so a screen reader learns it here. A screen reader reads a static
// text by its name only (the bridge to the desktop's accessibility bus carries no value for it), so
// the price label's name holds the price: "Bid 1.08440", or "Bid" while there is none. The value
// says the price alone for readers that ask for it. The history is a list whose value is the newest
// quote.
class QuoteAccessible : public QAccessibleWidget {
public:
    QuoteAccessible(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}
    // Only the label's name carries the price. For the history, the name is just the accessible or
    // role name, and the newest quote comes as the value.
    QString text(QAccessible::Text t) const override {
        auto* label = qobject_cast<QuoteLabel*>(widget());
        if (t == QAccessible::Value) {
            if (label)
                return label->text().trimmed();
            if (auto* history = qobject_cast<QuoteHistory*>(widget()))
                return history->itemText(0).trimmed();
        }
        if (t == QAccessible::Name) {
            QString name = widget()->accessibleName();
            // Without an explicit accessible name, one is derived from the object name and role.
            if (name.isEmpty())
                name = roleName(widget()->objectName(), role());
            const QString price = label ? label->text().trimmed() : QString();
            return price.isEmpty() ? name : name + u' ' + price;
        }
        return QAccessibleWidget::text(t);
    }
};

// The class-name test is what allows the cast to QWidget. A null return leaves every other class
// to the other factories.
QAccessibleInterface* quoteAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("qv::QuoteLabel"))
        return new QuoteAccessible(static_cast<QWidget*>(object), QAccessible::StaticText);
    if (className == QLatin1String("qv::QuoteHistory"))
        return new QuoteAccessible(static_cast<QWidget*>(object), QAccessible::List);
    return nullptr;
}

void installQuoteAccessible() {
    // A function-local static is initialised once, so the factory is installed a single time
    // however many widgets are built.
    static const bool installed = [] {
        QAccessible::installFactory(quoteAccessible);
        return true;
    }();
    (void)installed;
}

void announceValueChange(QWidget* widget) {
    // Building and sending events is skipped while no assistive client is listening.
    if (!QAccessible::isActive())
        return;
    QAccessibleValueChangeEvent event(widget, QVariant());
    QAccessible::updateAccessibility(&event);
}

// The price label's name carries its price, so a new price is a new name.
void announceNameChange(QWidget* widget) {
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(widget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

}  // namespace

QuoteLabel::QuoteLabel(QWidget* parent) : QFrame(parent) {
    installQuoteAccessible();
    m_text.reserve(kReserved);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
}

// An unchanged text leaves the flag alone, so refresh does nothing for it.
void QuoteLabel::setText(std::string_view text) {
    if (text == m_text)
        return;
    m_text.assign(text);
    m_changed = true;
}

void QuoteLabel::setText(const QString& text) {
    // Characters outside Latin-1 do not survive this conversion.
    const QByteArray bytes = text.toLatin1();
    setText(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

QString QuoteLabel::text() const {
    return latin1(m_text);
}

void QuoteLabel::refresh() {
    if (!m_changed)
        return;
    // The flag is cleared first, then a repaint is scheduled, then name and value changes are
    // announced.
    m_changed = false;
    update();
    announceNameChange(this);
    announceValueChange(this);
}

QSize QuoteLabel::sizeHint() const {
    const QFontMetrics metrics(font());
    // Wide enough for a ten-character rate in this font, plus both frame edges and 8 pixels of
    // slack.
    return {metrics.horizontalAdvance(QStringLiteral("000.000000")) + 2 * frameWidth() + 8,
            metrics.height() + 2 * frameWidth() + 4};
}

void QuoteLabel::paintEvent(QPaintEvent* event) {
    // The frame is drawn first and the text over it, centred in the area inside the frame.
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(contentsRect(), Qt::AlignCenter, text());
}

QuoteHistory::QuoteHistory(QWidget* parent) : QAbstractScrollArea(parent) {
    installQuoteAccessible();
    // Every slot gets its string and capacity up front, so pushing a quote of normal length does
    // not allocate.
    m_lines.resize(kCapacity);
    for (std::string& line : m_lines)
        line.reserve(kReserved);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
}

void QuoteHistory::pushFront(std::string_view text) {
    // m_newest moves to the next slot and overwrites the oldest once all kCapacity slots are used.
    // m_count stops at kCapacity.
    m_newest = (m_newest + 1) % kCapacity;
    m_lines[static_cast<size_t>(m_newest)].assign(text);
    if (m_count < kCapacity)
        ++m_count;
    m_changed = true;
}

void QuoteHistory::pushFront(const QString& text) {
    const QByteArray bytes = text.toLatin1();
    pushFront(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

std::string_view QuoteHistory::line(int row) const {
    if (row < 0 || row >= m_count)
        return {};
    // Row 0 is the newest. Were kCapacity 5 with m_newest 1, row 2 maps to (1 − 2 + 5) % 5 = 4.
    // The view points into the slot and changes when that slot is overwritten.
    return m_lines[static_cast<size_t>((m_newest - row + kCapacity) % kCapacity)];
}

QString QuoteHistory::itemText(int row) const {
    return latin1(line(row));
}

// Newest first, one entry for each held quote.
QStringList QuoteHistory::texts() const {
    QStringList all;
    for (int row = 0; row < m_count; ++row)
        all << itemText(row);
    return all;
}

void QuoteHistory::refresh() {
    if (!m_changed)
        return;
    m_changed = false;
    // The scroll range is set before the repaint, so paintEvent starts from a valid scroll value.
    updateScrollRange();
    viewport()->update();
    announceValueChange(this);
}

int QuoteHistory::lineHeight() const {
    // Two pixels of spacing between history lines.
    return fontMetrics().height() + 2;
}

void QuoteHistory::updateScrollRange() {
    // Example: viewport height 100 and line height 16 give 6 visible lines; 20 quotes then give a
    // range of 0 to 14.
    const int visible = qMax(1, viewport()->height() / lineHeight());
    verticalScrollBar()->setRange(0, qMax(0, m_count - visible));
    verticalScrollBar()->setPageStep(visible);
}

void QuoteHistory::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The number of visible lines depends on the height, so the range must be recomputed on every
    // resize.
    updateScrollRange();
}

void QuoteHistory::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    const int height = lineHeight();
    const int width = viewport()->width() - 2 * kTextMargin;
    // The top line drawn is the scroll value. Lines stack downward until the viewport or the
    // quotes run out.
    int row = verticalScrollBar()->value();
    for (int y = 0; y < viewport()->height() && row < m_count; y += height, ++row)
        painter.drawText(QRect(kTextMargin, y, width, height), Qt::AlignLeft | Qt::AlignVCenter,
                         itemText(row));
}

}  // namespace qv
