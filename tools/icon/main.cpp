// qs_icon SIZE OUT.png [--maskable]: draws the game's icon at SIZE x SIZE
// pixels (--maskable: full-bleed, for launchers that cut their own shape).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "IconArt.h"
#include "PngWriter.h"

int main(int argc, char** argv) {
  const bool maskable = argc == 4 && std::string(argv[3]) == "--maskable";
  if (argc != 3 && !maskable) {
    std::fprintf(stderr, "usage: qs_icon SIZE OUT.png [--maskable]\n");
    return 2;
  }
  const int size = std::atoi(argv[1]);
  if (size < 16 || size > 1024) {
    std::fprintf(stderr, "qs_icon: SIZE must be 16..1024\n");
    return 2;
  }
  if (!qs::icon::WritePng(argv[2], size, size,
                          qs::icon::DrawIcon(size, maskable ? qs::icon::IconShape::Maskable
                                                            : qs::icon::IconShape::Rounded))) {
    std::fprintf(stderr, "qs_icon: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
