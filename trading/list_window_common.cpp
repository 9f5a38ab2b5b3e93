/*
 * Implements the parts the list windows share. The listcell helpers turn stored byte texts and
 * table cells into display values. ContractRateFormat works out each contract's decimal places
 * once and caches the count, including a failure as -1, until reset(). ListWindow owns its grid
 * and sizes the frame from the grid's column widths. SearchFrame lays its controls out left to
 * right in pixels. The remaining helpers convert dates for the search requests, make notice texts,
 * clear a grid and set the search pickers' range.
 */
#include "trading/list_window_common.h"

#include <algorithm>

#include <QDateTimeEdit>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QResizeEvent>

#include "market/contract_info.h"
#include "market/fixed_text.h"
#include "shell/clock.h"
#include "shell/close_box.h"
#include "shell/code_page.h"
#include "shell/error_report.h"
#include "shell/grid_view.h"
#include "shell/units.h"
#include "shell/word_dict.h"

namespace qv {

namespace listcell {

QString stored(std::string_view text) {
    // When there is no NUL, find gives npos and substr keeps the whole text. For example, "AB\0C"
    // shows as "AB".
    const size_t nul = text.find('\0');
    const std::string_view shown = text.substr(0, nul);
    return QString::fromLatin1(shown.data(), static_cast<qsizetype>(shown.size()));
}

QString decoded(std::string_view text, const CodePage* codePage) {
    if (!codePage)
        return stored(text);
    // The text is cut at the first NUL, as in stored, but the bytes are decoded through the code
    // page.
    const std::string_view shown = text.substr(0, text.find('\0'));
    return codePage->decode(QByteArray(shown.data(), static_cast<qsizetype>(shown.size())));
}

QString clean(std::string_view text) {
    const std::string cleaned = cleanText(text);
    return QString::fromLatin1(cleaned.data(), static_cast<qsizetype>(cleaned.size()));
}

bool isBuy(std::string_view side) {
    // The side counts as a buy only when its text after CleanText<8> is exactly "B".
    return CleanText<8>(side).view() == "B";
}

std::string_view textOf(const FieldValue& value) {
    return value.isText() ? std::string_view(value.text()) : std::string_view();
}

int64_t integerOf(const FieldValue& value) {
    // Int64 cells keep their full precision. Other cells go through numberOf (0 for null or text),
    // and the cast truncates toward zero.
    if (value.isInt64())
        return value.integer();
    return static_cast<int64_t>(numberOf(value));
}

std::optional<double> optionalNumber(const FieldValue& value) {
    // Unlike numberOf, a null or text cell gives no value instead of 0.
    if (value.isNull() || value.isText())
        return std::nullopt;
    return value.number();
}

std::optional<int64_t> optionalInteger(const FieldValue& value) {
    if (value.isNull() || value.isText())
        return std::nullopt;
    return integerOf(value);
}

}  // namespace listcell

ContractRateFormat::ContractRateFormat(ErrorReporter& errors, const ContractDictionary& contracts)
    : m_errors(errors), m_lookup([&contracts](const QString& code) -> std::optional<int> {
          const int places = contracts.decimalPlaces(code.toStdString());
          // A negative place count from the dictionary becomes nullopt.
          return places < 0 ? std::nullopt : std::optional<int>(places);
      }) {}

int ContractRateFormat::decimals(std::string_view contract) {
    const CleanText<32> code(contract);
    // The cache is keyed by the code after CleanText<32>, so repeat lookups skip
    // G_CalExpressDP_All.
    const auto it = m_decimals.find(std::string(code.view()));
    if (it != m_decimals.end())
        return it->second;
    const QString format = Global::G_CalExpressDP_All(
        m_errors, QString::fromLatin1(code.view().data(), static_cast<qsizetype>(code.view().size())),
        m_lookup);
    const qsizetype point = format.indexOf(QLatin1Char('.'));
    // The decimal count is the number of characters after the point: "##0.0000" has its point at 3
    // and length 8, which gives 4. A format without a point gives -1.
    const int places = point < 0 ? -1 : static_cast<int>(format.size() - point - 1);
    // A -1 is cached as well, so the contract is not asked again until reset().
    m_decimals.emplace(std::string(code.view()), places);
    return places;
}

QString ContractRateFormat::format(std::string_view contract, double rate) {
    return rateText(rate, decimals(contract));
}

ListWindow::ListWindow(const ListWindowContext& context, const QString& formName, const QString& gridName,
                       GridView* grid, QWidget* parent)
    : ChildFrame(context.errors, formName, parent), m_ctx(context), m_btnClose(addCloseStrip()), m_grid(grid) {
    // Reparenting makes the window own the grid.
    m_grid->setParent(this);
    m_grid->setObjectName(gridName);
    // This stretch rule holds until a derived window calls setResizeRule.
    setStretchRule(m_grid, {.heightMargin = 750});
}

void ListWindow::initHeader(Grid& grid, const QStringList& keys) {
    for (int col = 0; col < grid.cols(); ++col) {
        // Columns without a key get an empty header, and keys beyond the grid's columns are
        // ignored.
        const QString key = col < keys.size() ? keys[col].trimmed() : QString();
        grid.setText(0, col, key.isEmpty() ? QString() : m_ctx.words.G_ReturnWords(key));
        grid.setFontBold(0, col, false);
        grid.setAlignment(0, col, Qt::AlignCenter);
        grid.setFontSize(0, col, 9);
    }
}

void ListWindow::setColumnWidths(const std::vector<int>& twips) {
    // The loop stops at whichever is shorter, the grid's columns or the widths given.
    for (int col = 0; col < m_grid->cols() && col < static_cast<int>(twips.size()); ++col)
        m_grid->setColWidthTwips(col, twips[static_cast<size_t>(col)]);
}

void ListWindow::loadFrame(int left, int top, int width, int height) {
    disableCloseBox();
    setFrameIcon(m_ctx.imgFolder);
    // The requested width is only a minimum. For example, columns of 1000 and 2000 twips need
    // 3625.
    placeTwips(left, top, std::max(width, widthShowingEveryColumn()), height);
}

int ListWindow::widthShowingEveryColumn() const {
    // The frame, the grid's border and its vertical scroll bar beside the columns.
    constexpr int kAllowanceTwips = 125 + 500;
    int columns = 0;
    // The sum uses the widths set now, so setColumnWidths must come before loadFrame.
    for (int col = 0; col < m_grid->cols(); ++col)
        columns += m_grid->colWidthTwips(col);
    return columns + kAllowanceTwips;
}

void ListWindow::setResizeRule(int heightMargin, int narrowerThan, int widenTo) {
    setStretchRule(m_grid, {.heightMargin = heightMargin, .narrowerThan = narrowerThan, .widenTo = widenTo});
}

SearchFrame::SearchFrame(QWidget* parent, const QString& endLabelName, bool withMessage)
    : frame(new QFrame(parent)),
      lblStartDate(new QLabel(frame)),
      DTStartDate(new QDateTimeEdit(frame)),
      lblEndDate(new QLabel(frame)),
      DTEndDate(new QDateTimeEdit(frame)),
      btnSearch(new QPushButton(frame)) {
    frame->setObjectName(QStringLiteral("fraSearch"));
    frame->setFrameShape(QFrame::StyledPanel);
    lblStartDate->setObjectName(QStringLiteral("lblStartDate"));
    DTStartDate->setObjectName(QStringLiteral("DTStartDate"));
    lblEndDate->setObjectName(endLabelName);
    DTEndDate->setObjectName(QStringLiteral("DTEndDate"));
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    for (QDateTimeEdit* picker : {DTStartDate, DTEndDate}) {
        picker->setCalendarPopup(true);
        picker->setLocale(figureLocale());
        picker->setDisplayFormat(datePickerFormat());
    }
    // Each control is 330 twips high and placed at y 6, starting at x 8 with an 8-pixel gap after
    // each one.
    const int h = twipsToPixels(330);
    int x = 8;
    const auto place = [&](QWidget* w, int width) {
        w->setGeometry(x, 6, width, h);
        x += width + 8;
    };
    place(lblStartDate, 70);
    place(DTStartDate, 110);
    place(lblEndDate, 70);
    place(DTEndDate, 110);
    place(btnSearch, 80);
    if (withMessage) {
        lblMessage = new QLabel(frame);
        lblMessage->setObjectName(QStringLiteral("lblMessage"));
        lblMessage->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
        place(lblMessage, 200);
    }
    // x already includes the gap after the last control. Without the message label it comes to
    // 8+78+118+78+118+88 = 488 pixels, and with the label it comes to 696.
    frame->resize(x, height());
}

void SearchFrame::setTexts(const WordDict& words) {
    lblStartDate->setText(words.G_ReturnWords(QStringLiteral("I059")));
    lblEndDate->setText(words.G_ReturnWords(QStringLiteral("I060")));
    btnSearch->setText(words.G_ReturnWords(QStringLiteral("I061")));
}

int SearchFrame::height() const {
    // The extra 12 pixels are the 6-pixel margin above the controls and the same below them.
    return twipsToPixels(330) + 12;
}

double oleDateOf(const QDateTime& when) {
    // OLE dates count days from this day. For example, 1900-01-01 at noon gives 2 + 0.5 = 2.5.
    const QDate epoch(1899, 12, 30);
    const double days = static_cast<double>(epoch.daysTo(when.date()));
    return days + when.time().msecsSinceStartOfDay() / 86400000.0;
}

QString noticeText(const WordDict& words, const QString& body) {
    return words.G_ReturnWords(QStringLiteral("M127")) + QStringLiteral("\r\n") + body;
}

}  // namespace qv

namespace CAction {

void Act_ClearGrid_All(qv::ErrorReporter& errors, qv::Grid& grid) {
    errors.guard(qv::ErrorScope::ofCAction(), [&] {
        // Removing row 1 while three or more rows are left ends with the header and one blank
        // row.
        if (grid.rows() < 3)
            return;
        // Shrinking to the header and growing back by one row replaces all rows below the header
        // with a single row.
        grid.setRows(1);
        grid.setRows(2);
    });
}

void Act_Init_DTDate_Inactive(qv::ErrorReporter& errors, const qv::Clock& clock, QDateTimeEdit& start,
                              QDateTimeEdit& end) {
    errors.guard(qv::ErrorScope::ofCAction(), [&] {
        const QDateTime now = clock.now();
        // Going back 60 days keeps the present time of day.
        const QDateTime earliest = now.addDays(-60);
        start.setDateTimeRange(earliest, now);
        // 1 - day moves back to the 1st: on the 17th it subtracts 16 days, keeping the time of
        // day.
        start.setDateTime(now.addDays(1 - now.date().day()));
        end.setMinimumDateTime(earliest);
        // The end picker has no upper limit, while the start picker cannot go past now.
        end.clearMaximumDateTime();
        end.setDateTime(now);
    });
}

}  // namespace CAction
