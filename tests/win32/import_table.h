// The import table of a Windows program, as `objdump -p` prints it: which
// DLLs it loads and which functions it takes from each.
#pragma once

#include <map>
#include <set>
#include <string>

namespace import_table {

// DLL name (upper case) to the names of the functions imported from it.
using Imports = std::map<std::string, std::set<std::string>>;

Imports ParseObjdump(const std::string& objdump_private_headers);

}  // namespace import_table
