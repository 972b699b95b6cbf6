#include "ModelCases.h"
#include "content/art/Models.h"
#include "platform/engine/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

namespace sp {
namespace {

using test::ModelCase;

// Visits the part itself before its children, including parts that have no mesh.
void forEachPart(const ModelPart& p, const std::function<void(const ModelPart&)>& f) {
    f(p);
    for (const ModelPart& c : p.children) forEachPart(c, f);
}

// Reads the translation column of the part's composed matrix, which is its pivot in model space. A
// missing part gives NaN, which fails every comparison, so a lost name shows up as a failure and
// can't pass by accident.
vec3 partPosition(const ModelPart& root, const std::string& name) {
    const auto m = partMatrix(root, name);
    return m ? vec3((*m)[3]) : vec3(NAN);
}

// Mean vertex brightness, a proxy for how dark a model's palette reads.
float meanLuma(const ModelPart& root) {
    double sum = 0, n = 0;
    forEachPart(root, [&](const ModelPart& p) {
        if (!p.mesh) return;
        for (const vec4& c : p.mesh->colors) {
            // Each vertex counts once whatever the size of its faces, so finely modelled detail
            // weighs more than a large plain panel.
            sum += 0.3 * c.x + 0.59 * c.y + 0.11 * c.z;
            ++n;
        }
    });
    return n > 0 ? static_cast<float>(sum / n) : 0.f;
}

class ModelTest : public ::testing::TestWithParam<ModelCase> {};

TEST_P(ModelTest, HasItsPartsStaysInBudgetAndIsWellFormed) {
    const ModelCase& c = GetParam();
    const ModelPart m = c.make();
    for (const std::string& name : c.parts) EXPECT_NE(findPart(m, name), nullptr) << "missing part " << name;
    EXPECT_LT(triangleCount(m), c.budget);
    std::set<std::string> names;
    size_t meshes = 0;
    forEachPart(m, [&](const ModelPart& p) {
        EXPECT_FALSE(p.name.empty());
        EXPECT_TRUE(names.insert(p.name).second) << "two parts named " << p.name;
        if (!p.mesh) return;
        ++meshes;
        EXPECT_EQ(p.mesh->validate(), "") << p.name;
        ASSERT_EQ(p.mesh->normals.size(), p.mesh->positions.size()) << p.name;
        ASSERT_EQ(p.mesh->colors.size(), p.mesh->positions.size()) << p.name;
        size_t badNormals = 0, badColours = 0;
        for (const vec3& n : p.mesh->normals) badNormals += std::fabs(glm::length(n) - 1.f) > 1e-3f;
        for (const vec4& col : p.mesh->colors)
            badColours += glm::any(glm::lessThan(col, vec4(0.f))) || glm::any(glm::greaterThan(col, vec4(1.f)));
        EXPECT_EQ(badNormals, 0u) << p.name;
        EXPECT_EQ(badColours, 0u) << p.name;
    });
    EXPECT_GT(meshes, 0u);
    const Bounds b = modelBounds(m);
    ASSERT_TRUE(b.valid());
    EXPECT_TRUE(glm::all(glm::lessThan(glm::abs(b.min), vec3(100.f))) &&
                glm::all(glm::lessThan(glm::abs(b.max), vec3(100.f))));
}

// The last argument names each instance after its row, so a failure ends in /gun0 instead of a
// bare index.
INSTANTIATE_TEST_SUITE_P(All, ModelTest, ::testing::ValuesIn(test::modelCases()),
                         [](const auto& info) { return info.param.name; });

TEST(Weapons, MuzzleIsAtTheFrontTipAheadOfTheGrip) {
    const std::vector<std::pair<std::string, ModelPart>> weapons = {{"gun0", gunModel(0)},
                                                                    {"gun1", gunModel(1)},
                                                                    {"gun2", gunModel(2)},
                                                                    {"gun3", gunModel(3)},
                                                                    {"rifle", assaultRifleModel()},
                                                                    {"sniper", sniperRifleModel()},
                                                                    {"launcher", rocketLauncherModel()}};
    for (const auto& [name, gun] : weapons) {
        SCOPED_TRACE(name);
        const Bounds b = modelBounds(gun);
        const vec3 muzzle = partPosition(gun, "Muzzle");
        EXPECT_GT(muzzle.z, 0.1f);
        EXPECT_NEAR(muzzle.z, b.max.z, 0.03f) << "the muzzle sits at the barrel's tip";
        EXPECT_GT(muzzle.y, 0.03f) << "the barrel runs above the hand";
        EXPECT_NEAR(muzzle.x, 0.f, 1e-4f);
        EXPECT_LT(b.min.y, -0.04f) << "a grip hangs below the origin";
        EXPECT_LT(b.min.z, 0.f);
        if (findPart(gun, "Magazine")) {
            EXPECT_LT(partPosition(gun, "Magazine").y, muzzle.y);
        }
    }
}

// Each gun must be more than 0.1 longer than the one before and have more triangles. The last line
// also keeps gun 0 under 0.3, so a change to one gun has to respect its neighbours on both sides.
TEST(Weapons, ShopGunsGrowWithTheirPrice) {
    float lastLength = 0.f;
    size_t lastTris = 0;
    for (int i = 0; i < 4; ++i) {
        const ModelPart g = gunModel(i);
        const float length = modelBounds(g).size().z;
        EXPECT_GT(length, lastLength + 0.1f) << i;
        EXPECT_GT(triangleCount(g), lastTris) << i;
        lastLength = length;
        lastTris = triangleCount(g);
    }
    EXPECT_LT(modelBounds(gunModel(0)).size().z, 0.3f) << "the starter is a compact pistol";
}

TEST(Weapons, RocketSitsInTheLauncherNoseFirst) {
    const ModelPart launcher = rocketLauncherModel(), rocket = rocketModel();
    const vec3 mount = partPosition(launcher, "RocketMount"), muzzle = partPosition(launcher, "Muzzle");
    const Bounds r = modelBounds(rocket);
    // Compares the reach ahead of the rocket's origin with the reach behind it; min.z is negated
    // to make it a distance.
    EXPECT_GT(r.max.z, -r.min.z) << "the warhead end points along +Z";
    // Adding mount.z moves the rocket's bounds into the launcher's space. That is enough because
    // the rocket is taken to sit at the mount unturned and unscaled.
    EXPECT_GT(mount.z + r.max.z, muzzle.z) << "the loaded warhead shows at the tube's mouth";
    EXPECT_LT(mount.z + r.min.z, muzzle.z) << "and its motor is inside";
    EXPECT_LT(partPosition(rocket, "Exhaust").z, r.min.z + 0.02f);
}

TEST(Weapons, OutOfRangeGunIndexWarnsAndClamps) {
    // Lines left by earlier tests are thrown away, so the count below covers these calls alone.
    takeLogLines();
    EXPECT_EQ(triangleCount(gunModel(-3)), triangleCount(gunModel(0)));
    EXPECT_EQ(triangleCount(gunModel(4)), triangleCount(gunModel(3)));
    // Only -3 and 4 are out of range. The calls with 0 and 3 they are compared with must log
    // nothing, which leaves two lines.
    EXPECT_EQ(takeLogLines().size(), 2u);
}

TEST(Soldiers, StandAboutHumanHighWithTheHeadOnTop) {
    // Starts above any possible brightness, since colours stay within 0 to 1, so tier 0 always
    // passes the first comparison.
    float lastLuma = 2.f;
    for (int tier = 0; tier < 3; ++tier) {
        SCOPED_TRACE(tier);
        const ModelPart s = soldierModel(tier);
        EXPECT_EQ(s.name, "Hips");
        const Bounds b = modelBounds(s);
        EXPECT_NEAR(b.min.y, 0.f, 0.02f) << "feet on the ground";
        EXPECT_GE(b.size().y, 1.6f);
        EXPECT_LE(b.size().y, 2.0f);
        // The head part is the top of the body, so a head-shot zone around it catches head hits.
        const ModelPart* head = findPart(s, "Head");
        ASSERT_TRUE(head && head->mesh);
        // The mesh bounds are in the head's own space; the part matrix carries them into model
        // space, where they can be compared with the whole body.
        const Bounds headBox = head->mesh->bounds().transformed(*partMatrix(s, "Head"));
        EXPECT_NEAR(headBox.max.y, b.max.y, 0.05f);
        // The whole head box must stay above 1.4, so shoulders modelled into the head part would
        // fail.
        EXPECT_GT(headBox.min.y, 1.4f);
        EXPECT_LT(partPosition(s, "ArmL").x, 0.f) << "left is -X";
        EXPECT_GT(partPosition(s, "ArmR").x, 0.f);
        EXPECT_LT(partPosition(s, "LegL").x, 0.f);
        EXPECT_GT(partPosition(s, "LegR").x, 0.f);
        // The muzzle belongs to the gun the soldier holds, so its height depends on the pose of
        // the parts above it in the tree as well as on the gun.
        const vec3 muzzle = partPosition(s, "Muzzle");
        EXPECT_GT(muzzle.z, 0.5f) << "the rifle points forward";
        EXPECT_GT(muzzle.y, 1.0f);
        EXPECT_LT(muzzle.y, 1.6f);
        const float luma = meanLuma(s);
        EXPECT_LT(luma, lastLuma) << "harder tiers wear darker kit";
        lastLuma = luma;
    }
    // Clears whatever the loop logged, so the single line expected below comes from tier 9, which
    // is treated as tier 2.
    takeLogLines();
    EXPECT_EQ(triangleCount(soldierModel(9)), triangleCount(soldierModel(2)));
    EXPECT_EQ(takeLogLines().size(), 1u);
}

// Names and pivots of every part, in tree order.
void shape(const ModelPart& p, std::vector<std::pair<std::string, vec3>>& out) {
    // The position is relative to the parent, so a part that moved shows up once and doesn't make
    // everything below it differ too.
    out.emplace_back(p.name, p.position);
    for (const ModelPart& c : p.children) shape(c, out);
}

TEST(Robot, IsATallWalkerWithATurretCarryingItsGuns) {
    const ModelPart r = bossRobotModel();
    const Bounds b = modelBounds(r);
    EXPECT_NEAR(b.min.y, 0.f, 0.02f);
    EXPECT_GE(b.size().y, 4.f);
    EXPECT_LE(b.size().y, 6.f);
    const ModelPart* top = findPart(r, "top");
    ASSERT_TRUE(top);
    // The inner lookup starts at Body, so this holds only if the turret is somewhere below it and
    // not merely somewhere in the robot.
    ASSERT_TRUE(findPart(*findPart(r, "Body"), "top")) << "the turret rides on the body";
    std::set<std::string> direct;
    // Here the parts must be immediate children of the turret; findPart would also accept them
    // deeper in the tree.
    for (const ModelPart& c : top->children) direct.insert(c.name);
    for (const char* n : {"Muzzle0", "Muzzle1", "Barrel0", "Barrel1"}) EXPECT_TRUE(direct.count(n)) << n;
    EXPECT_TRUE(findPart(*findPart(r, "LegL"), "FootL"));
    EXPECT_TRUE(findPart(*findPart(r, "LegR"), "FootR"));
    const vec3 m0 = partPosition(r, "Muzzle0"), m1 = partPosition(r, "Muzzle1");
    // The product is negative only when the two x values have opposite signs, whichever gun is on
    // the left; a muzzle on the centre line fails.
    EXPECT_LT(m0.x * m1.x, 0.f) << "one gun each side";
    EXPECT_NEAR(m0.z, b.max.z, 0.1f) << "muzzles at the front-most tips";
    EXPECT_GT(partPosition(r, "Label").y, b.max.y) << "the health label floats above";
}

TEST(Robot, WreckHasTheSamePartsAndPivotsButBurntColours) {
    std::vector<std::pair<std::string, vec3>> live, wreck;
    const ModelPart a = bossRobotModel(), w = robotWreckModel();
    shape(a, live);
    shape(w, wreck);
    // The sizes must match before the loop indexes both lists with one counter.
    ASSERT_EQ(live.size(), wreck.size());
    for (size_t i = 1; i < live.size(); ++i) {  // the roots are named apart
        EXPECT_EQ(live[i].first, wreck[i].first);
        // Pivots may shift by up to 0.6, which leaves the wreck room to sag while its parts stay
        // paired with the live robot's.
        EXPECT_LT(glm::length(live[i].second - wreck[i].second), 0.6f) << live[i].first;
    }
    // The wreck has to be more than a fifth darker than the live robot on average.
    EXPECT_LT(meanLuma(w), meanLuma(a) * 0.8f);
}

TEST(Props, StandOnTheGroundCentred) {
    const std::vector<std::pair<std::string, ModelPart>> props = {
        {"crate", crateModel()},
        {"barrel", barrelModel(false)},
        {"health", healthBoxModel()},
        {"sandbags", sandbagWallModel(3.f)},
        {"barrier", concreteBarrierModel()},
        {"container", containerModel(palette::kRed)},
        {"wall", wallSegmentModel(5.f, 2.f)},
        {"tree", treeModel()},
        {"rock", rockModel(3)},
        {"compound", buildingModel(10.f, 8.f, 6.f, BuildingStyle::Compound)},
        {"industrial", buildingModel(10.f, 8.f, 6.f, BuildingStyle::Industrial)}};
    for (const auto& [name, p] : props) {
        SCOPED_TRACE(name);
        const Bounds b = modelBounds(p);
        EXPECT_LE(b.min.y, 0.01f);
        EXPECT_GE(b.min.y, -0.12f) << "only rocks sink a little";
        EXPECT_LT(std::fabs(b.center().x), 0.2f * b.size().x + 0.05f);
        EXPECT_LT(std::fabs(b.center().z), 0.2f * b.size().z + 0.05f);
    }
    // The lamp stands on its pole, its arm reaching out towards +Z over the light.
    const ModelPart lamp = lampPostModel();
    const Bounds b = modelBounds(lamp);
    EXPECT_NEAR(b.min.y, 0.f, 0.01f);
    EXPECT_LT(std::fabs(b.center().x), 0.05f);
    const vec3 light = partPosition(lamp, "Light");
    EXPECT_GT(light.z, 0.5f);
    EXPECT_GT(light.y, 3.5f);
    EXPECT_LT(light.y, b.max.y);
}

TEST(Props, ExplosiveBarrelIsTheRedOne) {
    // Gives the share of vertices that are clearly red: strong in red and weak in both other
    // channels. It reads the root's own mesh, so the colour must be there and not on a child part.
    auto redShare = [](const ModelPart& p) {
        size_t red = 0;
        for (const vec4& c : p.mesh->colors) red += c.x > 0.6f && c.y < 0.35f && c.z < 0.35f;
        return static_cast<float>(red) / p.mesh->colors.size();
    };
    EXPECT_GT(redShare(barrelModel(true)), 0.4f);
    EXPECT_EQ(redShare(barrelModel(false)), 0.f);
}

TEST(Props, ContainerTakesItsColour) {
    const vec4 colour = rgb(0x2E7D4F);
    std::map<std::tuple<int, int, int>, size_t> counts;
    const ModelPart container = containerModel(colour);
    // Channels are rounded to whole steps of 0 to 255, so vertices of one colour share a key
    // despite tiny float differences.
    for (const vec4& c : container.mesh->colors)
        ++counts[{std::lround(c.x * 255), std::lround(c.y * 255), std::lround(c.z * 255)}];
    // Picks the colour with the most vertices, not the one covering the largest area.
    auto most = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; });
    const vec3 got(std::get<0>(most->first), std::get<1>(most->first), std::get<2>(most->first));
    // Back in the 0 to 1 range, the distance may be 0.15 in all, or about 0.087 per channel if all
    // three differ equally.
    EXPECT_LT(glm::length(got / 255.f - vec3(colour)), 0.15f) << "the body, or a tone of it, dominates";
}

TEST(Props, SizedModelsMatchTheirSizeAndClampBadOnes) {
    struct Case {
        const char* what;
        std::function<ModelPart()> make;
        vec3 size;   // expected bounds size
        vec3 slack;  // what trim, sills, steps and roof clutter may add (bags leave 4 cm of gaps)
        int warnings;
    };
    const std::vector<Case> cases = {
        {"sandbags 1", [] { return sandbagWallModel(1.f); }, {1.f, 0.62f, 0.42f}, {0.f, 0.1f, 0.02f}, 0},
        {"sandbags 12", [] { return sandbagWallModel(12.f); }, {12.f, 0.62f, 0.42f}, {0.f, 0.1f, 0.02f}, 0},
        {"sandbags 100", [] { return sandbagWallModel(100.f); }, {12.f, 0.62f, 0.42f}, {0.f, 0.1f, 0.02f}, 1},
        {"sandbags NaN", [] { return sandbagWallModel(NAN); }, {3.f, 0.62f, 0.42f}, {0.f, 0.1f, 0.02f}, 1},
        {"sandbags -1", [] { return sandbagWallModel(-1.f); }, {0.5f, 0.62f, 0.42f}, {0.f, 0.1f, 0.02f}, 1},
        {"wall", [] { return wallSegmentModel(6.f, 2.5f); }, {6.f, 2.5f, 0.35f}, {0.1f, 0.35f, 0.25f}, 0},
        {"wall bad", [] { return wallSegmentModel(0.f, 80.f); }, {0.5f, 10.f, 0.35f}, {0.1f, 0.35f, 0.25f}, 2},
        {"compound",
         [] { return buildingModel(8.f, 6.f, 3.5f, BuildingStyle::Compound); },
         {8.f, 3.5f, 6.f},
         {0.3f, 1.3f, 0.7f},
         0},
        {"industrial",
         [] { return buildingModel(20.f, 12.f, 7.f, BuildingStyle::Industrial); },
         {20.f, 7.f, 12.f},
         {0.3f, 0.7f, 0.7f},
         0},
        {"building bad",
         [] { return buildingModel(0.f, NAN, 100.f, BuildingStyle::Compound); },
         {2.f, 30.f, 8.f},
         {0.3f, 1.3f, 0.7f},
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        takeLogLines();
        const vec3 size = modelBounds(c.make()).size();
        EXPECT_EQ(static_cast<int>(takeLogLines().size()), c.warnings);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(size[i], c.size[i] - 0.04f) << "axis " << i;
            EXPECT_LE(size[i], c.size[i] + c.slack[i]) << "axis " << i;
        }
    }
}

TEST(Props, RocksFollowTheirSeed) {
    const ModelPart a = rockModel(11), again = rockModel(11), other = rockModel(12);
    // Compared exactly, with no tolerance: the same seed must repeat every vertex bit for bit, and
    // a neighbouring seed must change at least one.
    EXPECT_EQ(a.mesh->positions, again.mesh->positions);
    EXPECT_NE(a.mesh->positions, other.mesh->positions);
    // Twenty seeds guard the range of shapes, so that no random draw gives a sliver or a boulder.
    for (uint32_t seed = 0; seed < 20; ++seed) {
        const vec3 s = modelBounds(rockModel(seed)).size();
        EXPECT_GT(std::min({s.x, s.y, s.z}), 0.2f) << seed;
        EXPECT_LT(std::max({s.x, s.y, s.z}), 2.f) << seed;
    }
}

// A hand-built tree shows how transforms compose: a turned, scaled parent and a child off its side.
TEST(ModelTree, ComposesTransformsAndFindsParts) {
    MeshData cube = mesh::box(vec3(1.f));
    ModelPart root;
    root.name = "Root";
    root.position = vec3(0.f, 1.f, 0.f);
    root.rotation = glm::angleAxis(glm::radians(90.f), kUp);  // forward turns into right
    root.scale = vec3(2.f);
    ModelPart child;
    child.name = "Child";
    child.mesh = std::make_shared<const MeshData>(cube);
    child.position = vec3(0.f, 0.f, 1.f);
    root.children.push_back(child);
    EXPECT_EQ(findPart(root, "Child")->name, "Child");
    EXPECT_EQ(findPart(root, "Nope"), nullptr);
    EXPECT_FALSE(partMatrix(root, "Nope").has_value());
    // The child's offset (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and then moved up
    // by the root's position to (2, 1, 0). Applying the steps in another order would give a
    // different point.
    const vec3 at = vec3((*partMatrix(root, "Child"))[3]);
    EXPECT_NEAR(glm::length(at - vec3(2.f, 1.f, 0.f)), 0.f, 1e-5f);
    // The unit cube becomes 2 wide around (2, 1, 0), which puts its corners at (1, 0, -1) and (3,
    // 2, 1).
    const Bounds b = modelBounds(root);
    EXPECT_NEAR(glm::length(b.min - vec3(1.f, 0.f, -1.f)), 0.f, 1e-5f);
    EXPECT_NEAR(glm::length(b.max - vec3(3.f, 2.f, 1.f)), 0.f, 1e-5f);
    // Six faces of two triangles; the root has no mesh and adds none.
    EXPECT_EQ(triangleCount(root), 12u);
}

}  // namespace
}  // namespace sp
