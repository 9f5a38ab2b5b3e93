// frmContractDetails: everything the terminal holds about one contract, from the price window's
// context menu. The contract list gives its codes, currencies, size, decimals, order distances,
// notation and conversion codes; the price gives its quoting type, status, decimals and last update;
// the server's system parameters, which rule dealing on every contract, follow. One window serves
// every contract: asking for another refills it.
#pragma once

#include <QString>
#include <utility>
#include <vector>

#include "shell/child_frame.h"

namespace qv {

class ContractDictionary;
class Grid;
class RateDictionary;
class SystemParamDictionary;
class WordDict;

struct DetailLine {
    QString field;
    QString value;
    bool heading = false;  // a section's title across the grid
};

// The lines the window shows for the contract (its trimmed code); a contract the list does not
// hold still shows what its price says.
std::vector<DetailLine> contractDetailLines(const QString& contract, const ContractDictionary& contracts,
                                            const RateDictionary& rates, const SystemParamDictionary& params,
                                            const WordDict& words);

// The owners the window reads; each must outlive it.
struct ContractDetailsContext {
    const ContractDictionary& contracts;
    const RateDictionary& rates;
    const SystemParamDictionary& params;
    const WordDict& words;
    ErrorReporter& errors;
    QString imgFolder;
};

class frmContractDetails : public ChildFrame {
    Q_OBJECT
public:
    static constexpr int kLeft = 2400;
    static constexpr int kTop = 900;
    static constexpr int kWidth = 5400;
    static constexpr int kHeight = 6000;

    explicit frmContractDetails(const ContractDetailsContext& context, QWidget* parent = nullptr);

    void Form_Load();
    // Fills the grid for the contract; the caption names it.
    void showContract(const QString& contract);

    const QString& contract() const { return m_contract; }
    Grid* grdDetails() const { return m_grid; }

private:
    ContractDetailsContext m_ctx;
    QString m_contract;
    Grid* m_grid;
};

}  // namespace qv
