// The import table reader, on objdump's way of printing it.
#include <gtest/gtest.h>

#include "import_table.h"

namespace {

// Two DLL blocks, then the all-zero row that ends the table and an export line, neither of which
// may add an entry.
constexpr const char* kObjdumpText =
    "The Import Tables (interpreted .idata section contents)\n"
    " vma:            Hint    Time      Forward  DLL       First\n"
    "                 Table   Stamp     Chain    Name      Thunk\n"
    " 00045000\t00045064 00000000 00000000 00045d9c 0004527c\n"
    "\n"
    "\tDLL Name: KERNEL32.dll\n"
    "\tvma:  Hint/Ord Member-Name Bound-To\n"
    "\t45494\t   21  AddVectoredExceptionHandler\n"
    "\t454b2\t  136  CloseHandle\n"
    "\n"
    " 00045014\t000450f0 00000000 00000000 00045e10 00045308\n"
    "\n"
    "\tDLL Name: user32.dll\n"
    "\tvma:  Hint/Ord Member-Name Bound-To\n"
    "\t45a00\t  100  GetDC\n"
    "\n"
    "\t00000000\t00000000 00000000 00000000 00000000 00000000\n"
    "\n"
    "There is an export table in .edata at 0x0\n";

TEST(ImportTable, ReadsEachDllWithItsFunctions) {
    const auto imports = import_table::ParseObjdump(kObjdumpText);
    // DLL names come back in upper case, so user32.dll is expected as USER32.DLL, while function
    // names keep their spelling. Addresses and hints such as 45494 and 21 are left out.
    const import_table::Imports expected = {{"KERNEL32.DLL", {"AddVectoredExceptionHandler", "CloseHandle"}},
                                            {"USER32.DLL", {"GetDC"}}};
    EXPECT_EQ(imports, expected);
}

// Text without a table gives an empty result rather than a failure.
TEST(ImportTable, NoTableNoImports) { EXPECT_TRUE(import_table::ParseObjdump("file format pei-i386\n").empty()); }

}  // namespace
