// frmViewInactiveOrders, the inactive orders window: the user picks a date range and asks the
// server for the orders of it (request 1440); its model shows InactiveOrderTable as it was when the
// server's list was complete.
#pragma once

#include "trading/list_models.h"
#include "trading/list_window_common.h"

class frmViewInactiveOrders : public qv::ListWindow {
    Q_OBJECT
public:
    static constexpr int kLeft = 0;
    static constexpr int kWidth = 15230;
    static constexpr int kHeight = 4620;
    static constexpr int kColumnCount = 19;
    static constexpr int kHiddenColumn = 12;

    explicit frmViewInactiveOrders(const qv::ListWindowContext& context, QWidget* parent = nullptr);

    // Headers, widths, texts, the date range and placement (the top stays where it is); the grid
    // starts empty, its reference rate column hidden and column 1 headed "Contract".
    void Form_Load();

    qv::GridView* gridViewInactiveOrders() const { return grid(); }
    const qv::OrderListModel& model() const { return *m_model; }
    QDateTimeEdit* DTStartDate() const { return m_search.DTStartDate; }
    QDateTimeEdit* DTEndDate() const { return m_search.DTEndDate; }
    QPushButton* btnSearch() const { return m_search.btnSearch; }

    // Search is off while the connection is being re-established.
    void setSearchEnabled(bool enabled);

    void Act_Init_ViewInactiveOrders();
    // The list shown again from InactiveOrderTable (the model does so by itself when a search's
    // list is complete, 1453).
    void Act_LoadOrderToGrid_ViewInactiveOrders();

    // Request 1440 with the two dates, whichever comes first.
    void btnSearch_Click();

private:
    void layoutExtra(int width) override;

    qv::SearchFrame m_search;
    qv::OrderListModel* m_model;
};
