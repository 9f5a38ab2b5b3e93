/*
 * Shows the journal as a read-only three-column table that follows the journal as it changes.
 * JournalModel reads entries directly from the journal and turns its signals into the model's row
 * insert, remove and change notices. frmJournal owns the model and a QTableView over it. On load
 * it sets the captions and sizes the time and kind columns to their widest text. Captions are
 * looked up at each call, so wordsChanged only has to announce that the header and the kind column
 * changed.
 */
#include "desk/journal_window.h"

#include <QColor>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <algorithm>

#include "desk/journal.h"
#include "shell/error_report.h"
#include "shell/figure_text.h"
#include "shell/table_commands.h"
#include "shell/word_dict.h"

namespace qv {

JournalModel::JournalModel(const Journal& journal, const WordDict& words, QObject* parent)
    : QAbstractTableModel(parent), m_journal(journal), m_words(words) {
    // The journal signals before popping its oldest entry, so count() - 1 is still the row being
    // removed. Inserting at row 0 matches the journal's push to the front.
    connect(&journal, &Journal::aboutToDropOldest, this, [this] {
        const int last = m_journal.count() - 1;
        beginRemoveRows(QModelIndex(), last, last);
    });
    connect(&journal, &Journal::droppedOldest, this, [this] { endRemoveRows(); });
    connect(&journal, &Journal::aboutToAdd, this, [this] { beginInsertRows(QModelIndex(), 0, 0); });
    connect(&journal, &Journal::added, this, [this] { endInsertRows(); });
    // A repeat changes only the newest entry's time and count, so only row 0 is refreshed, across
    // every column.
    connect(&journal, &Journal::repeated, this,
            [this] { emit dataChanged(index(0, 0), index(0, Count - 1), {Qt::DisplayRole}); });
}

QString JournalModel::word(const char* key) const {
    return m_words.G_ReturnWords(QLatin1String(key));
}

int JournalModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_journal.count();
}

int JournalModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Count;
}

QVariant JournalModel::data(const QModelIndex& index, int role) const {
    // An index beyond the journal's current count returns an empty value instead of reading past
    // the end.
    if (!index.isValid() || index.row() >= m_journal.count())
        return {};
    const JournalEntry& entry = m_journal.at(index.row());
    // Error entries get their own foreground colour in every column. Every role other than this
    // and display returns nothing.
    if (role == Qt::ForegroundRole && entry.kind == JournalKind::Error)
        return QColor(192, 0, 0);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
        case Time:
            return dateTimeText(entry.time);
        case Kind:
            // The kind's caption is looked up on each call, so a change of language shows without
            // rebuilding any rows.
            switch (entry.kind) {
                case JournalKind::Message:
                    return word("K005");
                case JournalKind::Box:
                    return word("K006");
                case JournalKind::Error:
                    return word("K007");
            }
            return {};
        case Text:
            // A run of the same line shows its count: a line that came 3 times reads as its text
            // followed by two spaces and (x3).
            return entry.repeats > 1 ? entry.text + QStringLiteral("  (x%1)").arg(entry.repeats) : entry.text;
        default:
            return {};
    }
}

QVariant JournalModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
        case Time:
            return word("K002");
        case Kind:
            return word("K003");
        case Text:
            return word("K004");
        default:
            return {};
    }
}

void JournalModel::wordsChanged() {
    emit headerDataChanged(Qt::Horizontal, 0, Count - 1);
    // The time and text columns do not depend on the language, so only the kind column is
    // announced. An empty journal skips that range, whose last row would be -1.
    if (rowCount() > 0)
        emit dataChanged(index(0, Kind), index(rowCount() - 1, Kind), {Qt::DisplayRole});
}

frmJournal::frmJournal(const Journal& journal, const WordDict& words, ErrorReporter& errors,
                       QString imgFolder, QWidget* parent)
    : ChildFrame(errors, QStringLiteral("frmJournal"), parent),
      m_words(words),
      m_imgFolder(std::move(imgFolder)),
      m_model(journal, words),
      m_view(new QTableView(this)) {
    addCloseStrip();
    m_view->setObjectName(QStringLiteral("grdJournal"));
    m_view->setModel(&m_model);
    markForTableCommands(*m_view);
    // Whole rows are selected, several at a time, and nothing can be edited.
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setWordWrap(false);
    m_view->verticalHeader()->hide();
    // Each row is the font's height plus 4 pixels high, fitting one line because word wrap is off.
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 4);
    // The last column, the text, takes whatever width remains.
    m_view->horizontalHeader()->setStretchLastSection(true);
    setStretchRule(m_view, {.heightMargin = 750});
}

void frmJournal::Form_Load() {
    errors().guard(ErrorScope::ofForm(formName()), [&] {
        setWindowTitle(m_words.G_ReturnWords(QStringLiteral("K001")));
        btnClose()->setText(m_words.G_ReturnWords(QStringLiteral("A045")));
        // Views fetch the header and kind captions again in the language that is current at load.
        m_model.wordsChanged();
        fitNarrowColumns();
        disableCloseBox();
        setFrameIcon(m_imgFolder);
        placeTwips(kLeft, kTop, kWidth, kHeight);
    });
}

void frmJournal::fitNarrowColumns() {
    // The time and the kind columns fit their widest text in this font and language, so neither is
    // cut on a large font or a high-density screen; the text column takes the rest.
    const QFontMetrics metrics(m_view->font());
    // The padding is two average character widths plus 4 pixels, added to the widest text.
    const int padding = 2 * metrics.averageCharWidth() + 4;
    const auto widest = [&](std::initializer_list<QString> texts) {
        int width = 0;
        for (const QString& text : texts)
            width = std::max(width, metrics.horizontalAdvance(text));
        return width + padding;
    };
    const auto word = [&](const char* key) { return m_words.G_ReturnWords(QLatin1String(key)); };
    // A sample in the time format sizes the column for any time. The header caption is measured
    // too, in case it is wider.
    m_view->setColumnWidth(JournalModel::Time, widest({QStringLiteral("0000-00-00 00:00:00"), word("K002")}));
    // The kind column fits its header and all three kind captions in the current language.
    m_view->setColumnWidth(JournalModel::Kind,
                           widest({word("K003"), word("K005"), word("K006"), word("K007")}));
}

}  // namespace qv
