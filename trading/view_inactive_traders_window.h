// frmViewInactiveTraders, the inactive trades window: the user picks a date range and asks the
// server for the trades of it (request 1460); the grid is drawn from InactiveTradeTable when the
// server's list is complete. The main window creates it when the initial load completes.
#pragma once

#include "trading/list_window_common.h"

class frmViewInactiveTraders : public qv::ListWindow {
    Q_OBJECT
public:
    static constexpr int kLeft = 0;
    static constexpr int kTop = 4960;
    static constexpr int kWidth = 15250;
    static constexpr int kHeight = 4620;

    explicit frmViewInactiveTraders(const qv::ListWindowContext& context, QWidget* parent = nullptr);

    // Headers, widths, texts, the date range and placement; the grid starts empty.
    void Form_Load();

    qv::Grid* gridViewInactiveTraders() const { return grid(); }
    QDateTimeEdit* DTStartDate() const { return m_search.DTStartDate; }
    QDateTimeEdit* DTEndDate() const { return m_search.DTEndDate; }
    QPushButton* btnSearch() const { return m_search.btnSearch; }
    QLabel* lblMessage() const { return m_search.lblMessage; }

    // Search is off while the connection is being re-established.
    void setSearchEnabled(bool enabled);

    void Act_Init_ViewInactiveTraders();
    // The list of a search is complete (1473): the grid emptied and drawn from InactiveTradeTable.
    void Act_LoadTradeToGrid_ViewInactiveTraders();

    // A start later than the end shows word "M170" and sends nothing; otherwise request 1460.
    void btnSearch_Click();

private:
    void layoutExtra(int width) override;

    qv::SearchFrame m_search;
    qv::ContractRateFormat m_rates;
};
