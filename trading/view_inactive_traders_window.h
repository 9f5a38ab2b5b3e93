// frmViewInactiveTraders, the inactive trades window: the user picks a date range and asks the
// server for the trades of it (request 1460); its model shows InactiveTradeTable as it was when the
// server's list was complete.
#pragma once

#include "trading/list_models.h"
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

    qv::GridView* gridViewInactiveTraders() const { return grid(); }
    const qv::TradeListModel& model() const { return *m_model; }
    QDateTimeEdit* DTStartDate() const { return m_search.DTStartDate; }
    QDateTimeEdit* DTEndDate() const { return m_search.DTEndDate; }
    QPushButton* btnSearch() const { return m_search.btnSearch; }
    QLabel* lblMessage() const { return m_search.lblMessage; }

    // Search is off while the connection is being re-established.
    void setSearchEnabled(bool enabled);

    void Act_Init_ViewInactiveTraders();
    // The list shown again from InactiveTradeTable (the model does so by itself when a search's
    // list is complete, 1473).
    void Act_LoadTradeToGrid_ViewInactiveTraders();

    // A start later than the end shows word "M170" and sends nothing; otherwise request 1460.
    void btnSearch_Click();

private:
    void layoutExtra(int width) override;

    qv::SearchFrame m_search;
    qv::TradeListModel* m_model;
};
