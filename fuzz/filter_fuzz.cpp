// The record table's filter, sort and find expressions: arbitrary text as the expressions over a
// small table with every column kind, padded texts, nulls and odd numbers. One copy of the table
// keeps a hash index on a column, the other none; callers must see the same rows either way, and a
// text the parser refuses must throw TableError and leave the previous filter in force.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "shell/record_table.h"

namespace {

using qv::ColumnDef;
using qv::FieldValue;
using qv::OleDate;
using qv::RecordTable;

RecordTable makeTable(const std::string& indexColumn) {
    RecordTable table("FuzzTable", {ColumnDef::text("RefNum", 10), ColumnDef::text("ContractFx", 10),
                                    ColumnDef::number("Lots"), ColumnDef::dateTime("TradeTime", true),
                                    ColumnDef::int64("OrderNum", true), ColumnDef::text("Note", 20, true)});
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        const char* ref;
        std::string contract;
        double lots;
        double when;
        int64_t order;
        const char* note;
    };
    const Row rows[] = {
        {"1001", "EURUSD", 1, 46000.5, 7, "first"},
        {"1002", std::string("EURUSD\0\0\0", 9), 2.5, 46001.25, 8, nullptr},
        {"1003", "USDJPY    ", -1, 46002, -3, "it's"},
        {"1004", "GBPUSD", 0, 0, 0, ""},
        {"1005", "", 1e300, -1, 9000000000000000000LL, "AND"},
        {"1006", "EURUSD", nan, nan, 1, "x = 'y'"},
        {"1007", "usdjpy", 1.0000001, 46000.5, 7, nullptr},
        {"1008", "XAUUSD", -0.0, 46000.5, -9000000000000000000LL, "  "},
    };
    for (const Row& r : rows) {
        table.addNew();
        table.setValue("RefNum", FieldValue(r.ref));
        table.setValue("ContractFx", FieldValue(r.contract));
        table.setValue("Lots", FieldValue(r.lots));
        table.setValue("TradeTime", FieldValue(OleDate{r.when}));
        table.setValue("OrderNum", FieldValue(r.order));
        if (r.note)
            table.setValue("Note", FieldValue(r.note));
        table.update();
    }
    if (!indexColumn.empty())
        table.setKeyIndex(indexColumn);
    return table;
}

// The visible rows as their reference numbers, in order.
std::vector<std::string> visible(const RecordTable& table) {
    std::vector<std::string> refs;
    for (size_t i = 0; i < table.recordCount(); ++i)
        refs.push_back(table.valueAt(i, 0).text());
    return refs;
}

// Runs one call on both tables; both must throw or neither.
template <typename Call>
bool both(RecordTable& plain, RecordTable& indexed, Call call) {
    bool plainThrew = false, indexedThrew = false;
    try {
        call(plain);
    } catch (const qv::TableError&) {
        plainThrew = true;
    }
    try {
        call(indexed);
    } catch (const qv::TableError&) {
        indexedThrew = true;
    }
    qv::fuzz::check(plainThrew == indexedThrew, "the index changed whether a call throws");
    return !plainThrew;
}

void sameView(const RecordTable& plain, const RecordTable& indexed, const char* after) {
    qv::fuzz::check(visible(plain) == visible(indexed), "the index changed the visible rows after", after);
    qv::fuzz::check(plain.eof() == indexed.eof() && plain.bof() == indexed.bof() &&
                        plain.position() == indexed.position(),
                    "the index moved the cursor after", after);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Lines: the filter, the sort, a find criterion, the indexed column.
    std::vector<std::string> parts(4);
    size_t part = 0;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\n' && part + 1 < parts.size())
            ++part;
        else
            parts[part].push_back(static_cast<char>(data[i]));
    }
    static const char* const columns[] = {"RefNum", "ContractFx", "Lots", "TradeTime", "OrderNum", "Note"};
    std::string indexColumn = "ContractFx";
    for (const char* column : columns)
        if (parts[3] == column)
            indexColumn = column;

    RecordTable plain = makeTable({});
    RecordTable indexed = makeTable(indexColumn);

    const std::string before = plain.filter();
    if (!both(plain, indexed, [&](RecordTable& t) { t.setFilter(parts[0]); }))
        qv::fuzz::check(plain.filter() == before && indexed.filter() == before, "a refused filter was kept");
    sameView(plain, indexed, "the filter");
    if (both(plain, indexed, [&](RecordTable& t) { t.setSort(parts[1]); }))
        sameView(plain, indexed, "the sort");

    bool found[2] = {};
    if (both(plain, indexed, [&](RecordTable& t) {
            t.moveFirst();
            found[&t == &indexed] = t.find(parts[2]);
        })) {
        qv::fuzz::check(found[0] == found[1], "the index changed what find found");
        sameView(plain, indexed, "find");
        if (found[0]) {
            plain.deleteCurrent();
            indexed.deleteCurrent();
            plain.moveNext();
            indexed.moveNext();
            sameView(plain, indexed, "a delete");
        }
    }
    // A changed cell moves the row in or out of the filter and the index alike.
    both(plain, indexed, [&](RecordTable& t) {
        t.moveFirst();
        if (t.hasCurrent())
            t.setValue(indexColumn, t.value(indexColumn));
    });
    sameView(plain, indexed, "a rewrite");
    return 0;
}
