#include "engine/core/ModuleFiles.h"

#include "engine/core/DataPaths.h"

namespace qs {

std::filesystem::path ModuleFile(std::string_view fileName) {
  return (DataPaths::ExecutableFolder(nullptr) / ".." / "lib" / "quillsong" / fileName).lexically_normal();
}

}  // namespace qs
