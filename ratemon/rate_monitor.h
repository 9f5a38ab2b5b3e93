// The rate monitor's owner: VirtualPageDict (each contract's page, filed from the price snapshot and
// the user's page file), RateMonTileDict (the tiles while the list is loaded), the creation of the
// tiles and their share of the price fan-out. The market announces the snapshot and every applied
// price to it; the list window (rate_mon_list.h) arranges the pages and shows the tiles. One instance
// lives in the terminal; its routines log their faults instead of showing a box.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <optional>
#include <string_view>
#include <vector>

#include "market/market_data.h"
#include "market/ordered_dict.h"
#include "market/price_listeners.h"
#include "ratemon/ini_document.h"
#include "ratemon/rate_monitor_files.h"
#include "ratemon/rate_tile.h"
#include "shell/program_folder.h"

class QMdiArea;

namespace qv {

class ErrorReporter;
class WordDict;

class RateMonitor : public QObject, public SnapshotListener, public PriceListener {
    Q_OBJECT
public:
    // The tiles' labels show the latest texts at most this often; the texts are always current.
    static constexpr int kRefreshMs = 40;

    RateMonitor(MarketData& market, ErrorReporter& errors, ProgramFolder folder, QObject* parent = nullptr);
    ~RateMonitor() override;
    RateMonitor(const RateMonitor&) = delete;
    RateMonitor& operator=(const RateMonitor&) = delete;

    // The words of the list and the tiles; without them they keep the program's own English.
    void setWords(const WordDict* words) { m_words = words; }
    QString word(const char* key, const char* fixedText) const;
    TileWords tileWords() const;

    MarketData& market() const { return m_market; }
    ErrorReporter& errors() const { return m_errors; }
    const ProgramFolder& folder() const { return m_folder; }
    // The logged-on user's files.
    QString pageFile() const;
    QString presetFile() const;
    QString windowFile() const;

    // VirtualPageDict: the page key of each contract by trimmed code, in snapshot order. A move
    // changes a contract's page, or files it when it has none. A stored page that names no page is
    // kept as read (the list shows that contract on the hidden page), so that writing the pages
    // leaves it in the file until the user moves the contract.
    const OrderedDict<QString>& VirtualPageDict() const { return m_pages; }
    // The contract's page key, or nothing when it is not filed.
    std::optional<QString> pageOf(std::string_view code) const;
    void setPage(std::string_view code, const QString& page);

    // Message 41: a new snapshot files every contract afresh. The snapshot of a reload after a lost
    // connection updates the prices in place and files nothing, so the pages are kept then.
    void onSnapshotStart() override;
    // A snapshot record: files its contract under the page of the page file (".H" when it has none,
    // or when the file cannot be read or is over 1 MB, which is logged). The file is read at most
    // once per snapshot, and only when it may have changed since it was last read. A contract filed
    // twice in one snapshot is logged.
    void AddRateMon(const CFxRecord& record) override;
    // The rate tiles' slot of the price fan-out.
    void onPriceUpdate(const PriceTick& tick) override {
        ++m_updatesHeard;
        UpdateRateMon(tick);
    }
    // How many price updates reached the tiles' slot, tiles or not (for the benchmark).
    quint64 updatesHeard() const { return m_updatesHeard; }
    // How often the page file was read.
    int pageFileReads() const { return m_pageFileReads; }
    void UpdateRateMon(const PriceTick& tick);

    // Writes the page of every filed contract into the page file in one write, keeping its other
    // lines and the stored pages that name no page. Throws TerminalFault when the file cannot be
    // read, is over 1 MB (it is left as it is) or cannot be written, or a contract's code cannot be
    // stored as a section (the others are written).
    void writePages();

    // Where the tiles live: the main window's MDI area (without one a tile is a window of its own).
    void setTileHost(QMdiArea* area) { m_area = area; }
    QMdiArea* tileHost() const { return m_area; }

    // Creates the tile of a price record of RateDict, files it in RateMonTileDict and applies the
    // contract's status to it. Logged and null on a fault.
    frmRateMonNewVersion* CreateRateMonInstance(const CFxRecord& record);
    // A new tile, filled from the record, hidden. It enters the tile host when it is first shown.
    frmRateMonNewVersion* CreateRateTile(const CFxRecord& record);
    // The tile's window in the tile host (its sub-window), added there on first use: the MDI area
    // grows slower with every sub-window it holds, so a user with thousands of contracts pays only
    // for the tiles of the pages shown.
    QWidget* tileFrame(frmRateMonNewVersion* tile);

    // RateMonTileDict.
    frmRateMonNewVersion* tile(std::string_view code) const;
    int tileCount() const { return m_tiles.count(); }
    frmRateMonNewVersion* tileAt(int i) const { return m_tiles.at(i).data(); }
    // Unloads every tile and empties the map.
    void unloadTiles();

    // The refresh tick: every tile an update changed since the last tick shows its new texts.
    QTimer& tmrRefreshTiles() { return m_tmrRefreshTiles; }
    void tmrRefreshTiles_Timer();

signals:
    // A tile's panel was double-clicked with these lots.
    void dealRequested(const QString& contract, double lots);

private:
    // What tells whether the page file may have changed since it was read.
    struct FileStamp {
        bool exists = false;
        qint64 size = 0;
        qint64 modifiedMs = 0;  // since the epoch
        bool operator==(const FileStamp&) const = default;
    };
    static FileStamp stampOf(const QString& path);
    const IniDocument* pageDocument();
    void readPageDocument(const QString& path);

    MarketData& m_market;
    ErrorReporter& m_errors;
    ProgramFolder m_folder;
    QMdiArea* m_area = nullptr;
    const WordDict* m_words = nullptr;
    OrderedDict<QString> m_pages;
    OrderedDict<QPointer<frmRateMonNewVersion>> m_tiles;
    std::vector<QPointer<frmRateMonNewVersion>> m_changed;  // waiting for the refresh tick
    QTimer m_tmrRefreshTiles;
    // The page file as last read, and its stamp then when the file had settled before the read.
    std::optional<IniDocument> m_pageDocument;
    QString m_pageDocumentPath;
    std::optional<FileStamp> m_pageDocumentStamp;
    bool m_pageDocumentRead = false;  // for the present snapshot
    quint64 m_updatesHeard = 0;
    int m_pageFileReads = 0;
};

}  // namespace qv
