/*
 * Files each contract of a price snapshot on a page and keeps one tile per contract, passing price
 * ticks on to the tiles. AddRateMon takes a contract's page from the client's page file, read at
 * most once per snapshot unless its path or stamp changed, or puts it on the hidden page;
 * writePages stores the pages back. UpdateRateMon queues each changed tile once in m_changed, and
 * the refresh timer redraws the queue in one batch. m_pages, m_tiles and m_changed are shared by
 * these calls, and unloadTiles empties the last two.
 */
#include "ratemon/rate_monitor.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStringList>

#include "market/contract_status.h"
#include "shell/close_box.h"
#include "shell/error_report.h"
#include "shell/units.h"
#include "shell/word_dict.h"

namespace qv {

namespace {

// The handler name that faults of these routines are logged under.
const QString kHandler = QStringLiteral("CMsgHandler");

// A page file changed less than this before it was read is read again at the next snapshot whatever
// its time of change says: file systems keep that time in steps (two seconds on FAT), so a change
// soon after the read might not move it.
constexpr qint64 kSettledMs = 2000;

// Each byte of the code becomes one character, so the length is kept.
QString latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// The refresh timer is only started here once a tile is queued; each timeout redraws the queue.
RateMonitor::RateMonitor(MarketData& market, ErrorReporter& errors, ProgramFolder folder, QObject* parent)
    : QObject(parent), m_market(market), m_errors(errors), m_folder(std::move(folder)) {
    m_tmrRefreshTiles.setObjectName(QStringLiteral("tmrRefreshTiles"));
    m_tmrRefreshTiles.setInterval(kRefreshMs);
    connect(&m_tmrRefreshTiles, &QTimer::timeout, this, [this] { tmrRefreshTiles_Timer(); });
}

// Deleting the tiles' frames here keeps no tile alive after its monitor.
RateMonitor::~RateMonitor() {
    unloadTiles();
}

// The path follows the current client code, which is why pageDocument compares it before using the
// cached document.
QString RateMonitor::pageFile() const {
    return RateMonitorFiles::pageFile(m_folder, m_market.session().CurrentClientCode);
}

QString RateMonitor::presetFile() const {
    return RateMonitorFiles::presetFile(m_folder, m_market.session().CurrentClientCode);
}

QString RateMonitor::windowFile() const {
    return RateMonitorFiles::windowFile(m_folder, m_market.session().CurrentClientCode);
}

// Empty when the contract was not filed in this snapshot.
std::optional<QString> RateMonitor::pageOf(std::string_view code) const {
    if (const QString* page = m_pages.find(code))
        return *page;
    return std::nullopt;
}

void RateMonitor::setPage(std::string_view code, const QString& page) {
    if (QString* filed = m_pages.find(code))
        *filed = page;
    else
        m_pages.add(code, page);
}

// A reconnect after the initial load keeps the pages and the cached document. Otherwise the pages
// are dropped and the next pageDocument call checks the file again.
void RateMonitor::onSnapshotStart() {
    const SessionState& session = m_market.session();
    if (session.ReconnectingFlag && session.InitialLoadDone)
        return;
    m_pages.clear();
    m_pageDocumentRead = false;
}

// A missing file gives the default stamp; stamps compare existence, size and time of change.
RateMonitor::FileStamp RateMonitor::stampOf(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    return {true, info.size(), info.lastModified().toMSecsSinceEpoch()};
}

// Checked once per snapshot, or whenever the client's path changes; null when the last read
// failed.
const IniDocument* RateMonitor::pageDocument() {
    const QString path = pageFile();
    if (!m_pageDocumentRead || path != m_pageDocumentPath) {
        m_pageDocumentRead = true;
        readPageDocument(path);
    }
    return m_pageDocument ? &*m_pageDocument : nullptr;
}

// Taken before the read, the stamp can only be older than what was read: a change in between makes
// the next snapshot read the file again.
void RateMonitor::readPageDocument(const QString& path) {
    const FileStamp stamp = stampOf(path);
    // Same file, still loaded and unchanged by its stamp: the cached document is kept and no read
    // is counted.
    if (path == m_pageDocumentPath && m_pageDocument && m_pageDocumentStamp == stamp)
        return;
    const qint64 readAt = QDateTime::currentMSecsSinceEpoch();
    QString why;
    m_pageDocumentPath = path;
    m_pageDocument = IniDocument::load(path, &why);
    ++m_pageFileReads;
    // A failed or just-changed file keeps no stamp, so the next check reads it again.
    m_pageDocumentStamp.reset();
    if (!m_pageDocument) {
        m_errors.log().LogError(
            QStringLiteral("the page file %1 %2; its contracts start on the hidden page").arg(path, why),
            QStringLiteral("AddRateMon"), kHandler);
        return;
    }
    // Read at 10,000 ms, a file changed at 9,000 ms fails 9,000 < 8,000, so no stamp is kept and
    // it is reread.
    if (!stamp.exists || stamp.modifiedMs < readAt - kSettledMs)
        m_pageDocumentStamp = stamp;
}

// A duplicate code in one snapshot throws and is logged under kHandler, and the first filing
// stays.
void RateMonitor::AddRateMon(const CFxRecord& record) {
    m_errors.guardToLog(kHandler, [&] {
        const auto code = record.key();
        QString page = kHiddenPage;
        if (const IniDocument* file = pageDocument())
            page = file->value(latin1(code.view()), RateMonitorFiles::kVirtualPageKey).value_or(kHiddenPage);
        if (!m_pages.add(code.view(), page))
            throw TerminalFault("contract " + std::string(code.view()) +
                                " is filed twice in one price snapshot");
    });
}

// Without any tile there is nothing to do, and the guard is skipped.
void RateMonitor::UpdateRateMon(const PriceTick& tick) {
    if (m_tiles.count() == 0)
        return;
    m_errors.guardToLog(kHandler, [&] {
        const QPointer<frmRateMonNewVersion>* tile = m_tiles.find(tick.contract);
        // A contract without a tile, a destroyed tile or a tick without a received record changes
        // nothing.
        if (!tile || tile->isNull() || !tick.received)
            return;
        frmRateMonNewVersion* shown = tile->data();
        const int decimals =
            tick.stored ? tick.stored->PriceDecimalPlace() : tick.received->PriceDecimalPlace();
        // The stored record's decimals win over the received one's. A tile that reports no change,
        // or is queued already, is not queued again.
        if (!shown->UpdateRateMon(*tick.received, tick.bidText, tick.askText, decimals) || shown->queued)
            return;
        shown->queued = true;
        m_changed.push_back(*tile);
        if (!m_tmrRefreshTiles.isActive())
            m_tmrRefreshTiles.start();
    });
}

// Redraws every queued tile still alive once, then waits for the next UpdateRateMon to restart the
// timer.
void RateMonitor::tmrRefreshTiles_Timer() {
    m_errors.guardToLog(kHandler, [&] {
        // Taken first: a fault half way leaves no tile queued for ever.
        std::vector<QPointer<frmRateMonNewVersion>> changed;
        changed.swap(m_changed);
        m_tmrRefreshTiles.stop();
        for (const QPointer<frmRateMonNewVersion>& tile : changed) {
            if (!tile)
                continue;
            tile->queued = false;
            tile->refresh();
        }
    });
}

// Loads the file anew, so entries of contracts not filed now stay as they were. A load failure
// throws before anything is written.
void RateMonitor::writePages() {
    const QString path = pageFile();
    QString why;
    std::optional<IniDocument> file = IniDocument::load(path, &why);
    if (!file)
        throw TerminalFault("the page file " + path.toStdString() + " " + why.toStdString() +
                            "; the pages were not saved");
    QStringList refused;
    for (int i = 0; i < m_pages.count(); ++i) {
        const QString& page = m_pages.at(i);
        // Pages that isRatePageKey refuses are not written.
        if (!isRatePageKey(page))
            continue;
        const QString code = latin1(m_pages.keyAt(i));
        if (!file->setValue(code, RateMonitorFiles::kVirtualPageKey, page))
            refused << code;
    }
    // The next snapshot reads what was written.
    m_pageDocumentRead = false;
    // The file is saved before the refused contracts are reported, so the accepted pages are kept.
    if (!file->save(path))
        throw TerminalFault("the page file " + path.toStdString() + " cannot be written");
    if (!refused.isEmpty())
        throw TerminalFault("the pages of these contracts cannot be stored: " +
                            refused.join(QStringLiteral(", ")).toStdString());
}

namespace {
// A title bar without a control box, a fixed border.
constexpr Qt::WindowFlags kTileFlags = Qt::CustomizeWindowHint | Qt::WindowTitleHint;
}  // namespace

// Looks the key up in the word dictionary, with the fixed text as the fallback or when there is no
// dictionary.
QString RateMonitor::word(const char* key, const char* fixedText) const {
    return m_words ? m_words->wordOr(QLatin1String(key), QLatin1String(fixedText)) : QLatin1String(fixedText);
}

TileWords RateMonitor::tileWords() const {
    return {word("Q005", "Lots"), word("Q006", "Sell"), word("Q007", "Buy"), word("Q008", "High"),
            word("Q009", "Low")};
}

// Without an MDI area the tile is its own fixed-size top-level window, sized from twips. Its deal
// requests are passed on as the monitor's.
frmRateMonNewVersion* RateMonitor::CreateRateTile(const CFxRecord& record) {
    auto* tile = new frmRateMonNewVersion(m_errors);
    tile->setWords(tileWords());
    if (!m_area) {
        tile->setWindowFlags(Qt::Window | kTileFlags);
        tile->setFixedSize(twipsToPixels(frmRateMonNewVersion::kWidth, frmRateMonNewVersion::kHeight));
    }
    const auto code = record.key();
    tile->fill(code.view(), record, m_market.ContractDict.find(code.view()));
    connect(tile, &frmRateMonNewVersion::dealRequested, this, &RateMonitor::dealRequested);
    return tile;
}

// The first call inside an MDI area wraps the tile in a hidden sub-window. A tile with a parent
// already, or with no area, uses its own frame widget.
QWidget* RateMonitor::tileFrame(frmRateMonNewVersion* tile) {
    if (!m_area || tile->parentWidget())
        return tile->frameWidget();
    QMdiSubWindow* sub = m_area->addSubWindow(tile, Qt::SubWindow | kTileFlags);
    sub->hide();
    sub->setFixedSize(twipsToPixels(frmRateMonNewVersion::kWidth, frmRateMonNewVersion::kHeight));
    // The tile closes only with the list: the sub-window's close shortcut is refused.
    modCloseBtn::EnableCloseButton(tile, false);
    return sub;
}

// A second tile for one contract is a logged fault, and null is returned. Otherwise the tile is
// filed and shows the contract's active or suspended status.
frmRateMonNewVersion* RateMonitor::CreateRateMonInstance(const CFxRecord& record) {
    frmRateMonNewVersion* created = nullptr;
    m_errors.guardToLog(kHandler, [&] {
        const auto code = record.key();
        if (m_tiles.contains(code.view()))
            throw TerminalFault("contract " + std::string(code.view()) + " has a tile already");
        created = CreateRateTile(record);
        m_tiles.add(code.view(), QPointer<frmRateMonNewVersion>(created));
        CMsgHandler::ChangeContractStatus(
            [this](std::string_view key) -> ContractStatusTile* { return tile(key); }, code.view(),
            record.ActiveOrSuspend());
    });
    return created;
}

// Null when the contract has no tile or its tile was destroyed.
frmRateMonNewVersion* RateMonitor::tile(std::string_view code) const {
    const QPointer<frmRateMonNewVersion>* found = m_tiles.find(code);
    return found ? found->data() : nullptr;
}

// Deleting each frame, sub-window or tile, removes the tile with it; destroyed tiles are skipped.
// The queue and timer are cleared so no refresh reaches a deleted tile.
void RateMonitor::unloadTiles() {
    for (int i = 0; i < m_tiles.count(); ++i) {
        frmRateMonNewVersion* tile = m_tiles.at(i).data();
        if (!tile)
            continue;
        QWidget* frame = tile->frameWidget();
        delete frame;
    }
    m_tiles.clear();
    m_changed.clear();
    m_tmrRefreshTiles.stop();
}

}  // namespace qv
