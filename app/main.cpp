#include "engine/core/Log.h"

int main() {
  qs::Log::Info("Quillsong");
  return 0;
}
