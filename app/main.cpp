#include "app/Runner.h"

int main(int argc, char** argv) { return qs::app::Main(argc, argv); }
