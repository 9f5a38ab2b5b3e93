/*
 * Builds the rows of the contract details window and fills its two-column grid with them.
 * contractDetailLines gathers caption and value pairs, first from the contract list, then from the
 * price record, then from the system parameters under a heading row; each caption comes from the
 * word dictionary. showContract calls it and writes the pairs below the grid's header row.
 * Form_Load sets captions, widths and placement; showContract can then be called again for any
 * contract.
 */
#include "desk/contract_details.h"

#include <QLocale>
#include <QPushButton>

#include "market/contract_info.h"
#include "market/fx_record.h"
#include "session/session_controller.h"
#include "session/session_state.h"
#include "shell/error_report.h"
#include "shell/figure_text.h"
#include "shell/grid_view.h"
#include "shell/word_dict.h"
#include "trading/list_window_common.h"

namespace qv {

namespace {

QString text(std::string_view raw) {
    return listcell::clean(raw);
}

// A number as a dealer reads it: grouped digits, no trailing zeros.
QString amount(double value) {
    // An English locale with default number options groups the integer part with commas whatever
    // the system locale is. Six decimals are written first and then trimmed.
    QLocale english(QLocale::English);
    english.setNumberOptions(QLocale::DefaultNumberOptions);
    QString shown = english.toString(value, 'f', 6);
    // Zeros and then a bare point are chopped only while a point remains, so integer digits are
    // never cut. For example, 100000 is written as 100,000.000000 and ends as 100,000, and 0.25
    // ends as 0.25.
    while (shown.contains(QLatin1Char('.')) &&
           (shown.endsWith(QLatin1Char('0')) || shown.endsWith(QLatin1Char('.'))))
        shown.chop(1);
    return shown;
}

}  // namespace

std::vector<DetailLine> contractDetailLines(const QString& contract, const ContractDictionary& contracts,
                                            const RateDictionary& rates, const SystemParamDictionary& params,
                                            const WordDict& words) {
    // w turns a key into its caption in the dictionary's current language.
    const auto w = [&words](const char* key) { return words.G_ReturnWords(QLatin1String(key)); };
    // The contract's Latin-1 bytes are the lookup key for both the contract list and the rates.
    const std::string key = contract.toLatin1().toStdString();
    std::vector<DetailLine> lines;
    // The contract row is always first, so even an unknown contract yields one line.
    lines.push_back({w("K023"), contract});
    // The contract list's fields appear only when the list holds the code. Their push order, not
    // their key order, is the row order.
    if (const CContractInfo* info = contracts.find(key)) {
        lines.push_back({w("K024"), text(info->BoContractCode())});
        lines.push_back({w("K025"), text(info->CCY1())});
        lines.push_back({w("K026"), text(info->CCY2())});
        lines.push_back({w("K028"), amount(info->ContractSize())});
        lines.push_back({w("K029"), QString::number(info->DecimalPlace())});
        lines.push_back({w("K031"), QString::number(info->MinOrderPips())});
        lines.push_back({w("K032"), QString::number(info->MaxOrderPips())});
        lines.push_back({w("K027"), text(info->TradingCCY())});
        lines.push_back({w("K033"), text(info->RateDisplayNotationCode())});
        lines.push_back({w("K030"), QString::number(info->ShortCutKey())});
        lines.push_back({w("K035"), text(info->FloatingPLConversionContract())});
        lines.push_back({w("K036"), text(info->FloatingPLConversionContractQuoteMethod())});
    }
    // The price rows do not depend on the contract list, so a contract found only among the rates
    // still gets these four rows.
    if (const CFxRecord* price = rates.find(key)) {
        const int type = price->ContractType();
        // Types 1 and 2 each get a caption of their own; any other type leaves the value empty.
        lines.push_back({w("K034"), type == 1 ? w("K041") : type == 2 ? w("K042") : QString()});
        const QString status = text(price->ActiveOrSuspend());
        // The status codes A and S get captions; any other code is shown as it came.
        lines.push_back({w("K037"), status == QLatin1String("A")   ? w("K038")
                                    : status == QLatin1String("S") ? w("K039")
                                                                   : status});
        lines.push_back({w("K043"), QString::number(price->PriceDecimalPlace())});
        lines.push_back({w("K044"), dateTimeText(price->LastUpdated())});
    }
    // Parameters follow a heading row only when there are any. The heading's value is empty, and
    // its flag makes showContract bold both of its cells and give them the heading's back colour.
    if (params.count() > 0) {
        lines.push_back({w("K040"), QString(), true});
        for (int i = 0; i < params.count(); ++i)
            lines.push_back({params.nameAt(i), params.valueAt(i)});
    }
    return lines;
}

// The grid starts with two columns and only its header row; showContract adds the data rows.
frmContractDetails::frmContractDetails(const ContractDetailsContext& context, QWidget* parent)
    : ChildFrame(context.errors, QStringLiteral("frmContractDetails"), parent),
      m_ctx(context),
      m_grid(new Grid(this)) {
    addCloseStrip();
    m_grid->setObjectName(QStringLiteral("grdDetails"));
    m_grid->setCols(2);
    m_grid->setRows(1);
    setStretchRule(m_grid, {.heightMargin = 750});
}

void frmContractDetails::Form_Load() {
    errors().guard(ErrorScope::ofForm(formName()), [&] {
        btnClose()->setText(m_ctx.words.G_ReturnWords(QStringLiteral("A045")));
        // Row 0 is the header row. Its captions are set only here, and showContract never rewrites
        // them.
        m_grid->setText(0, 0, m_ctx.words.G_ReturnWords(QStringLiteral("K021")));
        m_grid->setText(0, 1, m_ctx.words.G_ReturnWords(QStringLiteral("K022")));
        m_grid->setColWidthTwips(0, 2700);
        m_grid->setColWidthTwips(1, 2400);
        disableCloseBox();
        setFrameIcon(m_ctx.imgFolder);
        placeTwips(kLeft, kTop, kWidth, kHeight);
    });
}

// Everything shown is replaced: the stored contract, the caption and every data row. Calling it
// for another contract refills the same window.
void frmContractDetails::showContract(const QString& contract) {
    errors().guard(ErrorScope::ofForm(formName()), [&] {
        m_contract = contract;
        setWindowTitle(m_ctx.words.G_ReturnWords(QStringLiteral("K019")) + QStringLiteral(" - ") + contract);
        const std::vector<DetailLine> lines =
            contractDetailLines(contract, m_ctx.contracts, m_ctx.rates, m_ctx.params, m_ctx.words);
        RedrawPause pause(*m_grid);
        // One header row plus one row per line, so the row count follows the new list's length.
        m_grid->setRows(1 + static_cast<int>(lines.size()));
        for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
            const DetailLine& line = lines[static_cast<size_t>(i)];
            m_grid->setText(i + 1, 0, line.field);
            m_grid->setText(i + 1, 1, line.value);
            // Boldness and back colour are set on every row, not only on headings, so a row that
            // was a heading for the previous contract loses that look. The default-constructed
            // QColor is used for plain rows.
            m_grid->setFontBold(i + 1, 0, line.heading);
            m_grid->setBackColor(i + 1, 0, line.heading ? QColor(255, 224, 192) : QColor());
            m_grid->setBackColor(i + 1, 1, line.heading ? QColor(255, 224, 192) : QColor());
        }
    });
}

}  // namespace qv
