// The per-level tables and the flags a mission map shares.
#pragma once

#include <array>

namespace sp {

class Engine;

class Constants {
public:
    /// The current mission has ended, won or lost. Outlives scene loads; cleared by each new controller.
    static bool isgameover;
    /// The pause dialog is open.
    static bool Isgamepaused;

    static constexpr int kLevelCount = 20;
    using LevelTable = std::array<int, kLevelCount>;

    /// Seconds of mission time per level (entry n - 1 for level n).
    static constexpr LevelTable kTimerPerLevel = {100, 120, 140, 160, 200, 240, 280, 320, 360, 400,
                                                  400, 440, 480, 520, 560, 400, 440, 480, 520, 560};
    /// Kills that win the level, the boss included on robot levels.
    static constexpr LevelTable kEnemyPerLevel = {2, 3, 4, 5, 6, 6, 6, 7, 9, 9, 2, 3, 4, 5, 6, 6, 6, 7, 9, 9};
    static constexpr LevelTable kEnemiesPerWave = {2, 3, 4, 5, 3, 2, 2, 2, 2, 2, 2, 3, 4, 5, 3, 2, 2, 2, 2, 2};
    static constexpr LevelTable kWavesPerLevel = {1, 1, 1, 1, 2, 3, 3, 3, 4, 4, 1, 1, 1, 1, 2, 3, 3, 3, 4, 4};
    /// Levels that end with the boss robot (what level selection stores under "RoboScene"<n>).
    static constexpr bool robotLevel(int level) { return (level >= 8 && level <= 10) || level >= 18; }

    /// a + b held to 0..INT_MAX: what a stored count or balance may become.
    static int saturatingSum(int a, int b);

    /// The level stored under "currentLevel", 1-20. Anything else is logged (once per mission map)
    /// and played as level 1, so no table is read outside its rows.
    static int missionLevel(Engine& engine);
    /// Called by the mission controller when a map starts: the flags and the once-per-map warning.
    static void resetForMission();

private:
    static bool levelWarned_;
};

}  // namespace sp
