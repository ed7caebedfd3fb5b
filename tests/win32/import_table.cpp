#include "import_table.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <vector>

namespace import_table {
namespace {

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

}  // namespace

// Each DLL's part starts with "DLL Name: X", then a "vma: Hint/Ord
// Member-Name ..." heading, then one line per function ("<vma> <hint>
// <name>"), and ends at the first empty line.
Imports ParseObjdump(const std::string& text) {
    Imports imports;
    std::istringstream in(text);
    std::string line;
    std::set<std::string>* current = nullptr;
    const std::string marker = "DLL Name:";
    while (std::getline(in, line)) {
        if (const auto at = line.find(marker); at != std::string::npos) {
            const auto words = Words(line.substr(at + marker.size()));
            current = words.empty() ? nullptr : &imports[Upper(words.front())];
            continue;
        }
        if (!current) continue;
        const auto words = Words(line);
        if (words.empty()) {
            current = nullptr;
            continue;
        }
        if (words.front() == "vma:") continue;
        if (words.size() >= 3) current->insert(words[2]);
    }
    return imports;
}

}  // namespace import_table
