#pragma once
// Base of every reference-table record. A record loads itself from one row, read through the column
// accessors while the row is the shared `lineValue`; rows are loaded strictly one after another.

#include "persistence/D2TableMgr.h"

#include <string>
#include <vector>

class RefBase {
public:
    virtual ~RefBase() = default;

    // Name of the key column.
    virtual std::string GetFirstKeyName() const { return "refbase"; }
    // Loads the record from a row; subclasses call the base first, then read their columns.
    virtual void LoadByLine(const TableRow& value, int _line);
    // The record type's name, as messages about its table give it.
    virtual const char* RefTypeName() const { return "RefBase"; }

    static TableRow& lineValue();
    static void ClearData() { lineValue().clear(); }

    int line = 0;

protected:
    int GetInt(const std::string& key) const;
    std::string GetString(const std::string& key) const;
    float GetFloat(const std::string& key) const;
    bool GetBool(const std::string& key) const;
    // A list column: values separated by ',' or ';'.
    std::vector<int> GetIntList(const std::string& key) const;

private:
    const std::string* Cell(const std::string& key) const;
};

// Table file name of a record type: its name without the first three characters, in lower case
// (RefUnits gives "units").
std::string TableFileName(const std::string& typeName);
