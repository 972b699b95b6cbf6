// The keys the game stores and the values each may hold: what is worth carrying out of a damaged store.
#pragma once

#include <string>

namespace sp {

/// True for a progress key or an option holding a value the game could have written.
bool gameKeepsStoredValue(const std::string& key, int value);

}  // namespace sp
