// Talking to the real game in end-to-end tests: answers parsed as JSON, waiting for a scene,
// closing an ad a screen put up, and the enemies the player can shoot.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "support/DriveProcess.h"

namespace sp::test {

using Json = nlohmann::json;

/// The answer as JSON; a line that is not JSON (or no answer at all) reads as an empty object, so
/// every field lookup on it fails the test's expectation instead of throwing.
inline Json parsed(const std::string& answer) {
    Json j = Json::parse(answer, nullptr, false);
    return j.is_object() ? j : Json::object();
}

/// True for an answer that reports success.
inline bool ok(const std::string& answer) { return parsed(answer).value("ok", false); }

/// Sends one line and returns its answer parsed.
inline Json ask(DriveProcess& game, const std::string& line) { return parsed(game.send(line)); }

/// A number field of an answer; NaN when it is missing or not a number.
inline double number(const std::string& answer, const std::string& key) {
    const Json j = parsed(answer);
    const auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<double>() : NAN;
}

/// Plays on in steps of a quarter second until the scene with this build index is up; false after
/// `seconds` of play.
inline bool waitForScene(DriveProcess& game, int index, double seconds) {
    for (double t = 0; t < seconds; t += 0.25) {
        if (ask(game, "scene").value("index", -1) == index) return true;
        game.send("wait 0.25");
    }
    return false;
}

/// Opens a level's mission map as level selection would (online, with or without the boss robot)
/// and plays its first two frames.
inline void startLevel(DriveProcess& game, int level, bool robot = false) {
    ASSERT_TRUE(ok(game.send("net online")));
    ASSERT_TRUE(ok(game.send("pref set currentLevel " + std::to_string(level))));
    ASSERT_TRUE(ok(game.send("pref set RoboScene" + std::to_string(level) + (robot ? " 1" : " 0"))));
    const int map = level >= 11 ? 5 : 4;
    ASSERT_EQ(ask(game, "load " + std::to_string(map)).value("index", -1), map);
    game.send("step 2");
}

/// Closes the interstitial a screen showed as the player moved on, if there is one: by a click, or
/// by `press` where the test plays with another device.
inline void closeAnyAd(DriveProcess& game, const std::function<bool(const std::string&)>& press = {}) {
    if (!ask(game, "active AdCloseButton").value("active", false)) return;
    ASSERT_TRUE(press ? press("AdCloseButton") : ok(game.send("click AdCloseButton")));
    game.send("step 2");
}

/// One entry of an `enemies` answer.
struct Enemy {
    int id = -1;
    std::string name;
    double health = 0;
    double x = 0, y = 0, z = 0;  ///< world position, metres
    bool boss = false;
};

/// The enemies an `enemies` answer lists, in its order.
inline std::vector<Enemy> enemyList(const std::string& answer) {
    std::vector<Enemy> out;
    const Json j = parsed(answer);
    const auto list = j.find("enemies");
    if (list == j.end() || !list->is_array()) return out;
    for (const Json& e : *list) {
        Enemy n;
        n.id = e.value("id", -1);
        n.name = e.value("name", "");
        n.health = e.value("health", 0.0);
        if (const auto p = e.find("position"); p != e.end() && p->is_array() && p->size() == 3)
            n.x = (*p)[0].get<double>(), n.y = (*p)[1].get<double>(), n.z = (*p)[2].get<double>();
        n.boss = e.value("boss", false);
        out.push_back(n);
    }
    return out;
}

/// The enemies the game lists now.
inline std::vector<Enemy> enemies(DriveProcess& game) { return enemyList(game.send("enemies")); }

/// The ids of the enemies an `enemies` answer lists, in its order.
inline std::vector<int> enemyIds(const std::string& answer) {
    std::vector<int> ids;
    for (const Enemy& e : enemyList(answer)) ids.push_back(e.id);
    return ids;
}

}  // namespace sp::test
