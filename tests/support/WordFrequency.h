#pragma once
// Test helpers for files read as text: a whole file, and the SUBTLEX-US
// frequency table the word list is built from, as Zipf values (log10 of
// occurrences per billion words; the corpus has 51 million), keyed by the
// lower-case word.

#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace qs::test {

inline std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

inline std::map<std::string, double> ZipfTable() {
  std::map<std::string, double> out;
  std::istringstream in(ReadAll(std::string(QS_SOURCE_DIR) + "/tools/words/frequency/subtlex-us.txt"));
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string word;
    double count = 0;
    if (!(fields >> word >> count)) continue;
    for (char& c : word) c = char(std::tolower(static_cast<unsigned char>(c)));
    out[word] = std::log10(count * 1e9 / 51e6);
  }
  return out;
}

// The Zipf value of a word in any case; 0 for a word the corpus lacks.
inline double ZipfOf(const std::map<std::string, double>& table, std::string word) {
  for (char& c : word) c = char(std::tolower(static_cast<unsigned char>(c)));
  auto it = table.find(word);
  return it == table.end() ? 0.0 : it->second;
}

}  // namespace qs::test
