// Every test of this program starts with an empty data folder of its own.
#include "tests/IsolatedDataFolder.h"
