#include "controllers/WorldExplorer.h"

std::string WorldExplorer::MAP_NAME;
