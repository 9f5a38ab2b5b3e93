// frmJournal, the journal's window: time, kind and text of every entry, newest on top, as the
// journal grows. Copy and Export come with the table commands every list of the terminal has. The
// View menu's Journal entry shows it; its close strip hides it.
#pragma once

#include <QAbstractTableModel>

#include "shell/child_frame.h"

class QTableView;

namespace qv {

class Journal;
class WordDict;

// The journal as a table: row 0 is the newest entry.
class JournalModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Time, Kind, Text, Count };

    JournalModel(const Journal& journal, const WordDict& words, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The captions follow the language of the log-on.
    void wordsChanged();

private:
    QString word(const char* key) const;

    const Journal& m_journal;
    const WordDict& m_words;
};

class frmJournal : public ChildFrame {
    Q_OBJECT
public:
    static constexpr int kLeft = 2700;
    static constexpr int kTop = 5200;
    static constexpr int kWidth = 9600;
    static constexpr int kHeight = 3300;

    frmJournal(const Journal& journal, const WordDict& words, ErrorReporter& errors, QString imgFolder,
               QWidget* parent = nullptr);

    // Captions, icon and placement.
    void Form_Load();

    QTableView* grdJournal() const { return m_view; }
    JournalModel& model() { return m_model; }

private:
    void fitNarrowColumns();

    const WordDict& m_words;
    QString m_imgFolder;
    JournalModel m_model;
    QTableView* m_view;
};

}  // namespace qv
