// The rate monitor's pages and its per-user files. Twelve pages and a hidden one, keyed ".P1" ...
// ".P12" and ".H"; a contract's page is kept in "QV-RateMonitor-" + U + ".ini" (one section per
// contract, key "VirtualPage"), the list window's place and last page in "ZM-" + U + ".ini" (and a
// deployment may preset the first page in "QV-" + U + ".ini"), U being the client code of the
// log-on. The code is typed by the user, so it is reduced to safe characters before it names a file.
#pragma once

#include <QLatin1StringView>
#include <QString>

#include "shell/program_folder.h"

namespace qv {

inline constexpr QLatin1StringView kHiddenPage(".H");
inline constexpr int kRateMonPageCount = 12;

// ".P1" ... ".P12"; n outside 1..12 gives an empty text.
QString ratePageKey(int n);
// Whether key is one of the thirteen page keys.
bool isRatePageKey(const QString& key);
// The page number of ".P1" ... ".P12", 0 for ".H" and anything else.
int ratePageNumber(const QString& key);

struct RateMonitorFiles {
    static constexpr QLatin1StringView kVirtualPageKey{"VirtualPage"};
    static constexpr QLatin1StringView kListSection{"frmRateMonList"};

    // "QV-RateMonitor-" + U + ".ini": every contract's page.
    static QString pageFile(const ProgramFolder& folder, const QString& clientCode);
    // "QV-" + U + ".ini": "ShowPage" of section "frmRateMonList", the page a deployment opens on.
    static QString presetFile(const ProgramFolder& folder, const QString& clientCode);
    // "ZM-" + U + ".ini": the list window's size, place, visibility and last page.
    static QString windowFile(const ProgramFolder& folder, const QString& clientCode);
};

}  // namespace qv
