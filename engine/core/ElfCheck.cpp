#include "engine/core/ElfCheck.h"

#include <algorithm>
#include <fstream>
#include <vector>

namespace qs {

namespace {

// Program headers are read from the file's start; more than this many bytes
// of headers is not a library anyone builds.
constexpr std::uint64_t kMaxHeaderBytes = 1u << 20;
constexpr std::uint32_t kPtLoad = 1;

struct Reader {
  std::span<const std::uint8_t> bytes;
  bool little = true;
  bool Has(std::uint64_t at, std::uint64_t n) const { return at <= bytes.size() && n <= bytes.size() - at; }
  std::uint64_t Get(std::uint64_t at, int n) const {
    std::uint64_t v = 0;
    for (int i = 0; i < n; ++i) {
      const std::uint64_t b = bytes[size_t(at) + size_t(little ? i : n - 1 - i)];
      v |= b << (8 * i);
    }
    return v;
  }
};

}  // namespace

std::optional<std::string> CheckElfImage(std::span<const std::uint8_t> bytes, std::uint64_t fileSize) {
  Reader r{bytes};
  if (!r.Has(0, 16) || bytes[0] != 0x7F || bytes[1] != 'E' || bytes[2] != 'L' || bytes[3] != 'F')
    return std::string("not an ELF file");
  const bool wide = bytes[4] == 2;
  if (bytes[4] != 1 && bytes[4] != 2) return std::string("an ELF file of unknown class");
  if (bytes[5] != 1 && bytes[5] != 2) return std::string("an ELF file of unknown byte order");
  r.little = bytes[5] == 1;
  const std::uint64_t headerSize = wide ? 64 : 52;
  if (fileSize < headerSize || !r.Has(0, headerSize)) return std::string("cut short inside its ELF header");
  const std::uint64_t type = r.Get(16, 2);
  if (type != 3) return std::string("not a shared library (ELF type " + std::to_string(type) + ")");
  const std::uint64_t phoff = wide ? r.Get(32, 8) : r.Get(28, 4);
  const std::uint64_t phentsize = r.Get(wide ? 54 : 42, 2);
  const std::uint64_t phnum = r.Get(wide ? 56 : 44, 2);
  const std::uint64_t minEntry = wide ? 56 : 32;
  if (phnum == 0) return std::string("no program headers");
  if (phentsize < minEntry) return std::string("program headers of a wrong size");
  const std::uint64_t tableBytes = phentsize * phnum;  // at most 65535 * 65535: no overflow
  if (phoff > fileSize || tableBytes > fileSize - phoff || tableBytes > kMaxHeaderBytes)
    return std::string("its program headers lie past the end of the file");
  if (!r.Has(phoff, tableBytes)) return std::string("its program headers could not be read");
  for (std::uint64_t i = 0; i < phnum; ++i) {
    const std::uint64_t at = phoff + i * phentsize;
    if (r.Get(at, 4) != kPtLoad) continue;
    const std::uint64_t offset = wide ? r.Get(at + 8, 8) : r.Get(at + 4, 4);
    const std::uint64_t filesz = wide ? r.Get(at + 32, 8) : r.Get(at + 16, 4);
    if (offset > fileSize || filesz > fileSize - offset)
      return "segment " + std::to_string(i) + " ends at byte " + std::to_string(offset + filesz) +
             ", past the end of the file (" + std::to_string(fileSize) + " bytes): the file is cut short";
  }
  return std::nullopt;
}

std::optional<std::string> CheckElfFile(const std::filesystem::path& file) {
  std::error_code ec;
  const std::uint64_t size = std::filesystem::file_size(file, ec);
  if (ec) return "could not be read (" + ec.message() + ")";
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::string("could not be opened");
  // The headers sit at the start: a megabyte of it covers any real library's.
  std::vector<std::uint8_t> head(size_t(std::min<std::uint64_t>(size, kMaxHeaderBytes)));
  in.read(reinterpret_cast<char*>(head.data()), std::streamsize(head.size()));
  if (!in) return std::string("could not be read");
  return CheckElfImage(head, size);
}

}  // namespace qs
