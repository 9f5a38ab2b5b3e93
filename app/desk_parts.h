// What the desk adds to the terminal, held together by Terminal and wired in wire_desk.cpp: the
// journal and its window, the table commands every grid has, the account bar, the saved layout,
// the contract details, the tick history with its charts, and the grey of prices gone quiet.
#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <memory>

#include "app/child_window.h"
#include "desk/account_bar.h"
#include "desk/contract_details.h"
#include "desk/journal.h"
#include "desk/journal_window.h"
#include "desk/layout_keeper.h"
#include "desk/stale_prices.h"
#include "desk/tick_chart_window.h"
#include "desk/tick_history.h"
#include "shell/main_window.h"
#include "shell/table_commands.h"

namespace qv {

struct DeskParts {
    DeskParts(const Clock& clock, const ProgramFolder& folder, MessageBoxService& boxes,
              TradingTables& tables, const WordDict& words, frmMain& main, QRect defaultMain)
        : journal(clock, folder.path()),
          tableCommands(boxes),
          accountBar(tables, words, clock),
          layout(main, *main.mdiArea(), folder, defaultMain) {}
    ~DeskParts() { closeCharts(); }

    void closeCharts() {
#ifdef QV_HAVE_CHARTS
        for (const QPointer<frmTickChart>& chart : charts) {
            if (chart)
                delete chart->frameWidget();
        }
        charts.clear();
#endif
    }

    Journal journal;
    TableCommands tableCommands;
    AccountBar accountBar;
    LayoutKeeper layout;
    TickHistory ticks;
    std::unique_ptr<StalePrices> stale;
    // The user's layout waits for the initial load of the log-on that read it.
    bool layoutShownPending = false;
    std::unique_ptr<ChildWindow<frmJournal>> journalWindow;
    std::unique_ptr<ChildWindow<frmContractDetails>> details;
#ifdef QV_HAVE_CHARTS
    // One chart per contract, by its code; a chart closed by its strip reads null.
    QHash<QString, QPointer<frmTickChart>> charts;
#endif
};

}  // namespace qv
