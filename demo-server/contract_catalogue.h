// The contracts the demo house trades and the system parameters it hands to every terminal, read
// from the demo data file or taken from built-in defaults. The price engine, the dealing rules and
// the session's initial load all read this one catalogue.
#pragma once

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include "demo-server/server_types.h"

namespace qv::demo {

class ContractCatalogue {
public:
    // The built-in list: seven contracts of both quoting kinds and the four parameters.
    static ContractCatalogue defaults();
    // Reads the data file; on any fault returns false with a description, leaving this unchanged.
    bool loadFile(const QString& path, QString* error);
    bool parse(const QString& text, QString* error);

    const std::vector<ContractTerms>& contracts() const { return m_contracts; }
    const ContractTerms* find(const QString& code) const;
    int indexOf(const QString& code) const;

    // Parameters in the order they are sent.
    const std::vector<std::pair<QString, QString>>& parameters() const { return m_params; }
    QString parameter(const QString& name, const QString& fallback = QString()) const;
    void setParameter(const QString& name, const QString& value);

    // The least distance of an order rate from the market, in the contract's rate units, by the
    // same rule the terminal's advice follows.
    double minOrderDistance(const ContractTerms& contract) const;
    // The largest distance, in rate units; 0 means unlimited.
    double maxOrderDistance(const ContractTerms& contract) const;
    // The hour and minute the trading day ends.
    std::pair<int, int> dayEnd() const;

private:
    std::vector<ContractTerms> m_contracts;
    std::vector<std::pair<QString, QString>> m_params;
};

}  // namespace qv::demo
