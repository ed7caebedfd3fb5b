// Static checks of the 32-bit product, Ombrivel.scr: what kind of file it
// is, what it imports, and that every resource it carries is exactly what
// it was made from. objdump (binutils for mingw-w64) reads the headers,
// wrestool (icoutils) takes the resources out.
#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "import_table.h"
#include "program_files.h"
#include "version_record.h"

namespace {

using program_files::Quote;

const std::string kProgram = OMBRIVEL_WIN32_PROGRAM;
const std::string kBuildDir = OMBRIVEL_WIN32_BUILD_DIR;
const std::string kSourceDir = OMBRIVEL_SOURCE_DIR;

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!program_files::Exists(kBuildDir + "/CMakeCache.txt"))
            GTEST_SKIP() << "the 32-bit Windows build (" << kBuildDir << ") is not configured; tools/build.sh makes it";
        ASSERT_TRUE(program_files::Exists(kProgram)) << kProgram << " is missing: build the 32-bit Windows build";
    }

    static std::string Objdump(const std::string& option) {
        const std::string tool = OMBRIVEL_PE_OBJDUMP;
        EXPECT_FALSE(tool.empty()) << "objdump for Windows programs not found (binutils-mingw-w64-i686)";
        const auto run = program_files::Run(Quote(tool) + " " + option + " " + Quote(kProgram));
        EXPECT_EQ(run.status, 0) << tool << " " << option << " failed";
        return run.output;
    }

    // The resource of `type` and `name` as it is stored.
    static std::vector<std::uint8_t> Resource(const std::string& type, const std::string& name) {
        const std::string tool = OMBRIVEL_WRESTOOL;
        EXPECT_FALSE(tool.empty()) << "wrestool not found (icoutils)";
        const auto run = program_files::Run(Quote(tool) + " -x --raw --type=" + type + " --name=" + Quote(name) + " " +
                                            Quote(kProgram));
        EXPECT_EQ(run.status, 0) << "wrestool could not extract " << type << "/" << name;
        return {run.output.begin(), run.output.end()};
    }
};

TEST_F(ProgramTest, IsA32BitWindowsGuiProgram) {
    const std::string file_header = Objdump("-f");
    EXPECT_NE(file_header.find("file format pei-i386"), std::string::npos) << file_header;
    EXPECT_NE(file_header.find("architecture: i386"), std::string::npos) << file_header;
    const std::string headers = Objdump("-p");
    std::istringstream lines(headers);
    std::string magic, subsystem;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("Magic", 0) == 0) magic = line;
        if (line.rfind("Subsystem", 0) == 0) subsystem = line;
    }
    EXPECT_NE(magic.find("(PE32)"), std::string::npos) << magic;
    EXPECT_NE(subsystem.find("00000002"), std::string::npos) << subsystem;
    EXPECT_NE(subsystem.find("(Windows GUI)"), std::string::npos) << subsystem;
}

// The C++ runtime, winpthread and zlib are linked in: only Windows' own
// DLLs are loaded.
TEST_F(ProgramTest, ImportsOnlyWindowsOwnDlls) {
    const auto imports = import_table::ParseObjdump(Objdump("-p"));
    ASSERT_FALSE(imports.empty()) << "no import table found";
    const std::set<std::string> system_dlls = {"KERNEL32.DLL", "USER32.DLL", "GDI32.DLL", "MSVCRT.DLL", "ADVAPI32.DLL"};
    for (const auto& [dll, functions] : imports) {
        EXPECT_TRUE(system_dlls.count(dll)) << "imports from " << dll << " (" << functions.size() << " functions)";
    }
}

std::set<std::string> AllowedImports() {
    std::ifstream in(OMBRIVEL_ALLOWED_IMPORTS);
    std::set<std::string> allowed;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string dll, function;
        if (!(words >> dll) || dll[0] == '#' || !(words >> function)) continue;
        allowed.insert(Upper(dll) + " " + function);
    }
    return allowed;
}

// Nothing newer than Windows Vista is imported: a program that imports a
// function its system lacks does not start at all.
TEST_F(ProgramTest, ImportsOnlyFunctionsWindowsVistaHas) {
    const std::set<std::string> allowed = AllowedImports();
    ASSERT_FALSE(allowed.empty()) << "cannot read " << OMBRIVEL_ALLOWED_IMPORTS;
    const auto imports = import_table::ParseObjdump(Objdump("-p"));
    for (const auto& [dll, functions] : imports)
        for (const std::string& function : functions)
            EXPECT_TRUE(allowed.count(dll + " " + function))
                << dll << " " << function << " is not on the list of what Vista has";
    // The functions Vista lacks are looked up at run time, never imported.
    for (const std::string newer : {"GetDpiForWindow", "GetDpiForMonitor", "GetSystemTimePreciseAsFileTime"})
        for (const auto& [dll, functions] : imports) EXPECT_FALSE(functions.count(newer)) << newer;
}

// Exactly these resources: the two layouts, the icon (one image and its
// group), the version record and the manifest, nothing else.
TEST_F(ProgramTest, CarriesExactlyItsResources) {
    const auto run = program_files::Run(Quote(OMBRIVEL_WRESTOOL) + " -l " + Quote(kProgram));
    ASSERT_EQ(run.status, 0);
    std::set<std::string> found;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string type, name;
        words >> type >> name;
        name.erase(std::remove(name.begin(), name.end(), '\''), name.end());
        if (!type.empty()) found.insert(type + " " + name);
    }
    const std::set<std::string> expected = {"--type=3 --name=1",       "--type=10 --name=TFORM1",
                                            "--type=10 --name=TFORM5", "--type=14 --name=MAINICON",
                                            "--type=16 --name=1",      "--type=24 --name=1"};
    EXPECT_EQ(found, expected) << run.output;
}

struct RawResource {
    const char* type;
    const char* name;
    std::string source;
};

TEST_F(ProgramTest, RawResourcesEqualTheirSourcesByteForByte) {
    const RawResource resources[] = {
        {"10", "TFORM5", kBuildDir + "/resources/TFORM5"},  // packed layouts, RCDATA
        {"10", "TFORM1", kBuildDir + "/resources/TFORM1"},
        {"24", "1", kSourceDir + "/resources/Ombrivel.manifest"},  // the manifest
        {"3", "1", kSourceDir + "/resources/icon.png"},            // the icon's one image: the PNG itself
    };
    for (const RawResource& resource : resources) {
        SCOPED_TRACE(resource.source);
        const auto expected = program_files::ReadWhole(resource.source);
        ASSERT_FALSE(expected.empty()) << "cannot read " << resource.source;
        EXPECT_TRUE(Resource(resource.type, resource.name) == expected);
    }
}

// The icon group names one image: 256 x 256 (stored as 0), 32 bits per
// pixel, the size of the PNG, image number 1 (which is the PNG itself, as
// the raw resource check shows).
TEST_F(ProgramTest, IconGroupHoldsOne256PixelPngImage) {
    const auto png = program_files::ReadWhole(kSourceDir + "/resources/icon.png");
    ASSERT_FALSE(png.empty());
    const auto group = Resource("14", "MAINICON");
    ASSERT_EQ(group.size(), 6u + 14u);
    const auto word = [&](std::size_t at) { return group[at] | (group[at + 1] << 8); };
    EXPECT_EQ(word(0), 0);    // reserved
    EXPECT_EQ(word(2), 1);    // icons
    EXPECT_EQ(word(4), 1);    // one image
    EXPECT_EQ(group[6], 0);   // width 256
    EXPECT_EQ(group[7], 0);   // height 256
    EXPECT_EQ(word(10), 1);   // planes
    EXPECT_EQ(word(12), 32);  // bits per pixel
    EXPECT_EQ(static_cast<std::size_t>(word(14) | (word(16) << 16)), png.size());
    EXPECT_EQ(word(18), 1);  // the image's resource number
}

const version_record::Block* Child(const version_record::Block& block, const std::string& key) {
    for (const auto& child : block.children)
        if (child.key == key) return &child;
    return nullptr;
}

TEST_F(ProgramTest, VersionRecordHoldsExactlyItsFields) {
    const auto bytes = Resource("16", "1");
    auto parsed = version_record::Parse(bytes);
    ASSERT_TRUE(parsed.ok()) << parsed.error().message;
    const version_record::Block& root = *parsed;
    EXPECT_EQ(root.key, "VS_VERSION_INFO");
    ASSERT_EQ(root.value.size(), 52u);      // the fixed part
    EXPECT_EQ(root.Dword(0), 0xFEEF04BDu);  // its signature
    EXPECT_EQ(root.Dword(2), 0x00010000u);  // FILEVERSION 1,0,0,0
    EXPECT_EQ(root.Dword(3), 0u);
    EXPECT_EQ(root.Dword(4), 0x00010000u);  // PRODUCTVERSION 1,0,0,0
    EXPECT_EQ(root.Dword(5), 0u);
    EXPECT_EQ(root.Dword(6), 0x3Fu);  // FILEFLAGSMASK
    EXPECT_EQ(root.Dword(7), 0u);     // FILEFLAGS
    EXPECT_EQ(root.Dword(8), 4u);     // FILEOS: VOS__WINDOWS32
    EXPECT_EQ(root.Dword(9), 1u);     // FILETYPE: VFT_APP
    EXPECT_EQ(root.Dword(10), 0u);    // FILESUBTYPE
    ASSERT_EQ(root.children.size(), 2u);

    const auto* strings = Child(root, "StringFileInfo");
    ASSERT_NE(strings, nullptr);
    ASSERT_EQ(strings->children.size(), 1u);
    const auto& table = strings->children.front();
    EXPECT_EQ(table.key, "040904E4");
    std::map<std::string, std::string> values;
    for (const auto& entry : table.children) {
        EXPECT_TRUE(entry.text) << entry.key;
        values[entry.key] = entry.Text();
    }
    const std::map<std::string, std::string> expected = {{"FileDescription", "Ombrivel"},
                                                         {"FileVersion", "1.0.0.0"},
                                                         {"ProgramID", "org.ombrivel.Ombrivel"},
                                                         {"ProductName", "Ombrivel"},
                                                         {"ProductVersion", "1.0.0.0"}};
    EXPECT_EQ(values, expected);

    const auto* vars = Child(root, "VarFileInfo");
    ASSERT_NE(vars, nullptr);
    ASSERT_EQ(vars->children.size(), 1u);
    const auto& translation = vars->children.front();
    EXPECT_EQ(translation.key, "Translation");
    ASSERT_EQ(translation.value.size(), 4u);
    EXPECT_EQ(translation.Word(0), 0x0409);  // U.S. English
    EXPECT_EQ(translation.Word(1), 1252);    // Windows Latin-1
}

}  // namespace
