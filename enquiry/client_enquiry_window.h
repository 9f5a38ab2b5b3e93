// FrmClientEnquiry, the client portfolio window: the account boxes, the balance of each currency,
// the day trades, daily liquidations and outstanding positions (each as a per-contract summary or
// row by row) and the deposits and withdrawals. It asks for the enquiry when it loads and on each
// refresh, animates its title while the answer is awaited, and draws each part of the answer as
// its end marker arrives. The main window's Client Enquiry command shows it.
#pragma once

#include <QString>
#include <QTimer>
#include <functional>
#include <span>
#include <vector>

#include "enquiry/enquiry_views.h"
#include "shell/child_frame.h"
#include "shell/routine_name.h"
#include "trading/list_window_common.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QAbstractItemModel;
class CClientRecord;

namespace qv {

class ClientEnquiryTables;
class ContractDictionary;
class CurrencyBalanceModel;
class ErrorReporter;
class ListModel;
class MessageSink;
class WordDict;
struct SessionState;

// The owners the window reads and writes; each must outlive it.
struct ClientEnquiryContext {
    ClientEnquiryTables& enquiry;
    const WordDict& words;
    ErrorReporter& errors;
    const ContractDictionary& contracts;
    MessageSink& sink;
    const SessionState& session;  // CurrentClientCode and the code page
    QString imgFolder;            // holds osmeria.ico
};

}  // namespace qv

class FrmClientEnquiry : public qv::ChildFrame {
    Q_OBJECT
public:
    static constexpr int kLeft = 1800;
    static constexpr int kTop = 600;
    static constexpr int kWidth = 11430;
    static constexpr int kHeight = 6765;
    static constexpr int kLoadingInterval = 250;
    // The title falls back to the plain word once the animation has made it this long.
    static constexpr int kTitleLimit = 20;

    // Which way a portfolio list is drawn.
    enum class ListView { Summary, Detail };
    // The three lists with both views.
    enum class PortfolioList { DayTrades, Liquidations, Outstanding };

    explicit FrmClientEnquiry(const qv::ClientEnquiryContext& context, QWidget* parent = nullptr);
    // Unloads (Form_Unload).
    ~FrmClientEnquiry() override;
    // The unload: the loading timer stops and the five enquiry tables are emptied.
    void Form_Unload();

    // Frame, grids, captions; then the request goes out with the window disabled and its title
    // animating until the answer ends.
    void Form_Load();

    // Commands and the timer tick, called by their controls and directly by tests.
    void cmdEnquiry_Click();
    void btnClose_Click();
    void tmrLoading_Timer();

    // The answer as it arrives (the enquiry tables announce it).
    void Act_LoadClientInfo_ClientEnquiry(const CClientRecord& record);
    void Act_EndGetData_ClientEnquiry();
    void CCYBalDisplayAll();

    // The views; each draws its grid afresh from its table.
    void Act_InitGrid_ClientEnquiry();
    void Act_DTDisplayAll_ClientEnquiry();
    void Act_DTDisplaySum_ClientEnquiry();
    void Act_DLDisplayAll_ClientEnquiry();
    void Act_DLDisplaySum_ClientEnquiry();
    void Act_OPDisplayAll_ClientEnquiry();
    void Act_OPDisplaySum_ClientEnquiry();
    void Act_IODisplayAll_ClientEnquiryInOutDisplayAll();

    ListView view(PortfolioList list) const { return m_views[static_cast<int>(list)]; }
    QTimer& tmrLoading() { return m_tmrLoading; }
    QLabel* lblTitle() const { return m_lblTitle; }
    QPushButton* cmdEnquiry() const { return m_cmdEnquiry; }
    // The window's own close button beside the refresh; it has no close strip.
    QPushButton* btnClose() const { return m_btnClose; }
    QTabWidget* tabClientPortfolio() const { return m_tab; }
    // The grids: plain table views over the window's models, with the terminal's grid look.
    QTableView* grdCCYBalance() const { return m_grdCCYBalance; }
    QTableView* grdDayTradeList() const { return m_lists[0].grid; }
    QTableView* grdDailyLiquidationList() const { return m_lists[1].grid; }
    QTableView* grdOutstandingPosition() const { return m_lists[2].grid; }
    QTableView* grdInOut() const { return m_grdInOut; }

signals:
    // btnClose was pressed: the terminal unloads the window.
    void closeRequested();

protected:
    void layoutControls() override;

private:
    struct AccountBox {
        const char* label;
        const char* labelKey;
        const char* box;
        bool amount;
        QLabel* lbl = nullptr;
        QLineEdit* txt = nullptr;
    };
    struct ListPage {
        QWidget* page = nullptr;
        QTableView* grid = nullptr;
        qv::ListModel* model = nullptr;
        QPushButton* btnSum = nullptr;
        QPushButton* btnDetail = nullptr;
    };

    void buildControls();
    void buildAccountPage();
    void buildGridPages();
    QWidget* addPage(const QString& name);
    QTableView* addGrid(QWidget* page, const QString& name, QAbstractItemModel* model);
    ListPage buildListPage(const QString& pageName, const QString& gridName, const QString& sumName,
                           const QString& detailName, std::span<const qv::enquiry::ListColumn> columns);
    void setTexts();
    void startWaiting();
    void blankAccountBoxes();
    QLineEdit* box(const char* name) const;
    QString word(const char* key) const;

    // The frame every list view shares: the buttons coloured after the view, then the grid shows
    // the rows the view makes, as one model reset; a view that fails half way shows the rows made
    // before it failed.
    void drawList(PortfolioList list, ListView view,
                  qv::SourceLocation caller = qv::SourceLocation::current());
    void colourButtons(PortfolioList list, ListView view);
    static void fill(qv::ListModel& model, const std::function<void(const qv::enquiry::LineSink&)>& view);

    qv::ClientEnquiryContext m_ctx;
    qv::ContractRateFormat m_rates;
    QTimer m_tmrLoading;
    ListView m_views[3] = {ListView::Summary, ListView::Summary, ListView::Summary};

    QLabel* m_lblTitle;
    QLabel* m_lblDispaceACNum;
    QLabel* m_lblACNum;
    QPushButton* m_cmdEnquiry;
    QPushButton* m_btnClose;
    QTabWidget* m_tab;
    std::vector<AccountBox> m_boxes;
    qv::CurrencyBalanceModel* m_balances = nullptr;
    QTableView* m_grdCCYBalance = nullptr;
    ListPage m_lists[3];
    qv::ListModel* m_inOut = nullptr;
    QTableView* m_grdInOut = nullptr;
};
