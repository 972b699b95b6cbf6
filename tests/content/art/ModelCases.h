// Every model factory with its triangle budget and the parts the game looks up by name.
#pragma once

#include "content/art/Models.h"
#include "content/art/Palette.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace sp::test {

// The name does three jobs: gtest test name suffix, PNG file name and sheet title. It must
// therefore be unique and hold only letters, digits and underscores, as gtest requires of
// parameter names.
struct ModelCase {
    std::string name;
    // Holding the factory instead of a built model keeps the table cheap to list; the model is
    // built when a test calls make().
    std::function<ModelPart()> make;
    // The limit is exclusive: a model of exactly 1500 triangles fails a budget of 1500.
    size_t budget;
    // An empty list asks for no named parts. Parts a model has beyond this list are not reported.
    std::vector<std::string> parts;
};

// gtest finds this overload through the argument's namespace and prints the name in failure
// messages instead of the struct's raw bytes.
inline void PrintTo(const ModelCase& c, std::ostream* os) { *os << c.name; }

inline std::vector<ModelCase> modelCases() {
    const std::vector<std::string> gun = {"Muzzle", "Magazine"};
    const std::vector<std::string> soldier = {"Hips", "Spine", "Head", "ArmL", "ArmR", "LegL", "LegR", "Gun", "Muzzle"};
    const std::vector<std::string> robot = {"LegL",    "LegR",    "FootL",   "FootR",   "Body", "top",
                                            "Muzzle0", "Muzzle1", "Barrel0", "Barrel1", "Label"};
    return {
        {"gun0", [] { return gunModel(0); }, 1500, gun},
        {"gun1", [] { return gunModel(1); }, 1500, gun},
        {"gun2", [] { return gunModel(2); }, 1500, gun},
        {"gun3", [] { return gunModel(3); }, 1500, gun},
        {"assault_rifle", assaultRifleModel, 1500, gun},
        {"sniper_rifle", sniperRifleModel, 1500, {"Muzzle", "Magazine", "Scope"}},
        {"rocket_launcher", rocketLauncherModel, 1500, {"Muzzle", "RocketMount"}},
        {"rocket", rocketModel, 800, {"Exhaust"}},
        {"grenade", grenadeModel, 800, {}},
        {"soldier0", [] { return soldierModel(0); }, 2500, soldier},
        {"soldier1", [] { return soldierModel(1); }, 2500, soldier},
        {"soldier2", [] { return soldierModel(2); }, 2500, soldier},
        {"worker0",
         [] { return workerModel(0); },
         2500,
         {"Hips", "Spine", "Head", "ArmL", "ArmR", "LegL", "LegR", "Toolbox"}},
        {"worker1", [] { return workerModel(1); }, 2500, {"Hips", "Spine", "Head", "ArmL", "ArmR", "LegL", "LegR"}},
        {"worker2", [] { return workerModel(2); }, 2500, {"Hips", "Spine", "Head", "ArmL", "ArmR", "LegL", "LegR"}},
        {"player_arms", playerArmsModel, 1500, {"HandR", "HandL"}},
        {"boss_robot", bossRobotModel, 6000, robot},
        {"robot_wreck", robotWreckModel, 6000, robot},
        {"crate", crateModel, 800, {}},
        {"barrel", [] { return barrelModel(false); }, 800, {}},
        {"barrel_explosive", [] { return barrelModel(true); }, 800, {}},
        {"lamp_post", lampPostModel, 800, {"Light"}},
        {"health_box", healthBoxModel, 800, {}},
        {"sandbags_short", [] { return sandbagWallModel(1.f); }, 800, {}},
        {"sandbags", [] { return sandbagWallModel(4.f); }, 800, {}},
        {"sandbags_long", [] { return sandbagWallModel(12.f); }, 800, {}},
        {"concrete_barrier", concreteBarrierModel, 800, {}},
        {"container", [] { return containerModel(palette::kSky); }, 800, {}},
        {"building_compound", [] { return buildingModel(8.f, 6.f, 3.5f, BuildingStyle::Compound); }, 800, {}},
        {"building_compound_big", [] { return buildingModel(40.f, 40.f, 30.f, BuildingStyle::Compound); }, 800, {}},
        {"building_industrial", [] { return buildingModel(14.f, 10.f, 6.f, BuildingStyle::Industrial); }, 800, {}},
        {"building_industrial_big", [] { return buildingModel(40.f, 40.f, 30.f, BuildingStyle::Industrial); }, 800, {}},
        {"wall", [] { return wallSegmentModel(6.f, 2.5f); }, 800, {}},
        {"wall_long", [] { return wallSegmentModel(50.f, 3.f); }, 800, {}},
        {"tree", treeModel, 800, {}},
        {"rock", [] { return rockModel(7); }, 800, {}},
    };
}

}  // namespace sp::test
