#pragma once
// A look at a shared library file before the loader maps it. The loader
// trusts the file's program headers: a file cut short (a download or a copy
// that stopped) still maps, and touching a segment past the file's end
// raises SIGBUS inside dlopen, on every start. So the header and every
// loadable segment are checked to lie inside the file first.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace qs {

// What is wrong with these bytes as an ELF shared object (fileSize is the
// whole file's size; bytes may hold just its start), or nullopt when every
// header and loadable segment lies within the file.
std::optional<std::string> CheckElfImage(std::span<const std::uint8_t> bytes, std::uint64_t fileSize);

// The same for a file; a file that cannot be read is a problem too.
std::optional<std::string> CheckElfFile(const std::filesystem::path& file);

}  // namespace qs
