// Reading the drive protocol's answers in end-to-end tests.
#pragma once

#include <regex>
#include <string>
#include <vector>

namespace sp::test {

/// The ids of the enemies an `enemies` answer lists, in its order.
inline std::vector<int> enemyIds(const std::string& enemies) {
    std::vector<int> ids;
    const std::regex id("\"id\":([0-9]+)");
    for (auto it = std::sregex_iterator(enemies.begin(), enemies.end(), id); it != std::sregex_iterator(); ++it)
        ids.push_back(std::stoi((*it)[1]));
    return ids;
}

}  // namespace sp::test
