// The rate monitor as the terminal wires it, without the rest of the terminal: a market fed with
// hand-written contract and price messages, the monitor on its snapshot and price slots, the tiles
// in a shown MDI area, a program folder of its own, and the list window loaded in that area.
#pragma once

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "protocol/message_ids.h"
#include "ratemon/rate_mon_list.h"
#include "ratemon/rate_monitor.h"
#include "ratemon/rate_tile.h"
#include "tests/market/market_fixture.h"

namespace qv::test {

struct RateMonEnv : WiredMarket {
    QTemporaryDir dir;
    QMdiArea area;
    RateMonitor monitor{market, errors, ProgramFolder(dir.path())};
    QPointer<frmRateMonList> list;
    bool areaActive = false;  // focus moves only inside an active window

    explicit RateMonEnv(const QString& client = QStringLiteral("DEMO01")) {
        session.CurrentClientCode = client;
        market.setSnapshotListener(&monitor);
        market.priceListeners().setListener(PriceSlot::RateTiles, &monitor);
        monitor.setTileHost(&area);
        area.resize(1200, 900);
        area.show();
        area.activateWindow();
        areaActive = QTest::qWaitForWindowActive(&area);
    }
    ~RateMonEnv() { unloadList(); }

    // Message 41, then the contracts' 1572 and the 42 of each price, as a log-on brings them.
    void snapshot(const std::vector<Contract>& contracts, const std::vector<Price>& prices) {
        deliverEmpty(msg::PriceStart);
        load(contracts, prices);
        session.PriceUpdateState = u'A';
        session.InitialLoadDone = true;
    }
    // Contracts named by their codes, with plain prices.
    void snapshot(const std::vector<std::string>& codes) {
        std::vector<Contract> contracts;
        std::vector<Price> prices;
        for (size_t i = 0; i < codes.size(); ++i) {
            contracts.push_back({.code = codes[i]});
            prices.push_back(
                {.code = codes[i], .bid = 1.2 + 0.01 * double(i), .ask = 1.2003 + 0.01 * double(i)});
        }
        snapshot(contracts, prices);
    }
    // A price update, then the refresh tick that shows it on the tiles.
    void update(const Price& price) {
        deliver(msg::PriceUpdate, priceBody(price));
        monitor.tmrRefreshTiles_Timer();
    }

    QString file(const QString& name) const { return dir.filePath(name); }
    void writeFile(const QString& name, const QByteArray& bytes) {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray readFile(const QString& name) const {
        QFile f(file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The list loaded and shown in the area, as the menu entry does it.
    frmRateMonList& loadList() {
        auto* window = new frmRateMonList(monitor, boxes);
        QMdiSubWindow* sub = area.addSubWindow(window);
        list = window;
        window->Form_Load();
        sub->show();
        area.setActiveSubWindow(sub);
        return *window;
    }
    void unloadList() {
        if (!list)
            return;
        list->Form_QueryUnload();
        list->Form_Unload();
        delete list->frameWidget();
    }

    // The codes under a page node, in tree order.
    QStringList pageChildren(const QString& page) const {
        QStringList codes;
        QTreeWidgetItem* node = list->node(page);
        for (int i = 0; node && i < node->childCount(); ++i)
            codes << node->child(i)->text(0);
        return codes;
    }
    // The contracts of the tiles shown, in F-key order.
    QStringList shownTiles() const {
        QStringList codes;
        for (int code = frmRateMonList::kKeyF1; code < frmRateMonList::kKeyF1 + 200; ++code)
            if (frmRateMonNewVersion* tile = list->keyTile(code))
                codes << tile->contractCode();
        return codes;
    }
    int visibleTiles() const {
        int n = 0;
        for (int i = 0; i < monitor.tileCount(); ++i)
            if (monitor.tileAt(i) && monitor.tileAt(i)->frameWidget()->isVisible())
                ++n;
        return n;
    }
};

inline QString labelText(const QWidget* tile, const char* name) {
    const auto* label = tile->findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

}  // namespace qv::test
