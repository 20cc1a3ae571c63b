/*
 * Start-up code enters through Co_LoadGeneric or LoadGeneric, which raise `pendings` and call
 * StartLoad. Its callback parses the text, and LoadByTable turns each row into a record before the
 * count drops again. The caller's map is filled by reference from that callback, so it must
 * outlive the load.
 */
#pragma once
// Loads reference tables into typed records: every row of "refdata/" + the table's file name becomes
// one record, stored under the value of its key column.

#include "assets/LocalAssetMgr.h"
#include "engine/core/Log.h"
#include "engine/routine/Routine.h"
#include "frame/Singleton.h"
#include "persistence/ParseValue.h"
#include "persistence/RefBase.h"

#include <map>
#include <type_traits>

template <typename T>
class BaseRefDataMgr : public Singleton<T> {
public:
    // Table loads under way.
    static inline int pendings = 0;

    // Loads the table of TRef into `_table`; finishes when every load under way is done.
    template <typename TKey, typename TRef>
    static qs::Routine Co_LoadGeneric(std::map<TKey, TRef>& _table) {
        // Counted before the load starts, so a callback that runs inside StartLoad finds its own
        // load already in the count.
        ++pendings;
        StartLoad<TKey, TRef>(_table);
        while (pendings > 0)
            co_await qs::WaitFrame{};
    }

    // The same load without waiting.
    template <typename TKey, typename TRef>
    static void LoadGeneric(std::map<TKey, TRef>& _table) {
        qs::log::Info("LoadTable:<{}> start ...", TableFileName(TRef::TYPE_NAME));
        ++pendings;
        StartLoad<TKey, TRef>(_table);
    }

    template <typename TKey, typename TRef>
    static bool LoadByTable(std::map<TKey, TRef>& _table, const TableRows& rows) {
        // Starts at 3 to match the content line StartLoad passes to LoadTable; the record keeps
        // the number for its error messages.
        int counter = 3;
        for (const auto& [firstCell, row] : rows) {
            LoadGenericLineBySelf(_table, row, counter);
            ++counter;
        }
        qs::log::Info("LoadTable:<{}> end !!! cnt:{}", TableFileName(TRef::TYPE_NAME), _table.size());
        return true;
    }

    template <typename TKey, typename TRef>
    static void LoadGenericLineBySelf(std::map<TKey, TRef>& _table, const TableRow& _value, int _line) {
        TRef record;
        std::string keyColumn = record.GetFirstKeyName();
        auto cell = _value.find(keyColumn);
        // Stays TKey{} when the key column is missing or its text does not parse, so such rows
        // share one entry.
        TKey key{};
        if (cell != _value.end()) {
            if constexpr (std::is_same_v<TKey, int>)
                key = ParseIntOr(cell->second, 0);
            else if constexpr (std::is_same_v<TKey, std::string>)
                key = cell->second;
            else if constexpr (std::is_enum_v<TKey>)
                key = qs::EnumParse<TKey>(cell->second, qs::IgnoreCase::Yes).value_or(TKey{});
        }
        // The column accessors read the shared row that LoadByLine fills, so a record has to take
        // all its values during this call; the row is emptied right after.
        record.LoadByLine(_value, _line);
        RefBase::ClearData();
        // The last row wins here: "1" and "01" pass the parser as different row keys, but both
        // become the int key 1.
        _table.insert_or_assign(key, std::move(record));
    }

private:
    template <typename TKey, typename TRef>
    static void StartLoad(std::map<TKey, TRef>& _table) {
        std::string fileName = TableFileName(TRef::TYPE_NAME);
        LocalAssetMgr::Instance().Load_RefData(fileName, [&_table, &fileName](const std::string* text) {
            TableRows rows = D2TableMgr::LoadTable(text, 2, 3, fileName);
            if (LoadByTable(_table, rows)) --pendings;
        });
    }
};
