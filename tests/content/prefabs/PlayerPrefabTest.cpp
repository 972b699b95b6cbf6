// The player as the prefab builds it, in a small map: walking, looking, shooting, throwing, the
// touch controls and death.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "content/prefabs/EnemyPrefabs.h"
#include "content/prefabs/PlayerPrefab.h"
#include "ids/GameIds.h"
#include "platform/audio/scene/AudioSystem.h"
#include "platform/camera/CameraEffects.h"
#include "platform/kit/KitAimAssist.h"
#include "platform/kit/KitArmory.h"
#include "platform/kit/KitCameraRig.h"
#include "platform/kit/KitEnemyAI.h"
#include "platform/kit/KitEnemyAttack.h"
#include "platform/kit/KitEnemyHealth.h"
#include "platform/kit/KitGrenade.h"
#include "platform/kit/KitGun.h"
#include "platform/kit/KitHitZone.h"
#include "platform/kit/KitLookInput.h"
#include "platform/kit/KitPlayer.h"
#include "platform/kit/KitTouchControls.h"
#include "platform/kit/KitTouchLayout.h"
#include "platform/kit/KitTypes.h"
#include "platform/options/Settings.h"
#include "platform/physics/scene/PhysicsSystem.h"
#include "platform/render/scene/RenderComponents.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Ui.h"
#include "support/EngineFixture.h"

namespace sp::test {
namespace {

struct GameManager : Component {
    int failedStarts = 0;
    GameManager() {
        exposeRoutine("Failed_Dialog", [this]() -> Routine {
            ++failedStarts;
            co_return;
        });
    }
};

class PlayerPrefabTest : public EngineFixture {
protected:
    PlayerPrefabTest() {
        engine.addSystem<PhysicsSystem>(engine);
        engine.addSystem<AudioSystem>(engine, false);
        engine.addSystem<ui::UiSystem>(engine);
        engine.addSystem<ui::EventSystem>(engine);
        box("Floor", {0, -0.5f, 0}, {60, 1, 60});
    }
    SceneObject& box(const std::string& name, const vec3& pos, const vec3& size) {
        auto& o = engine.createObject(name);
        o.transform().setPosition(pos);
        o.addComponent<BoxCollider>(size);
        return o;
    }
    KitEnemyHealth& enemy(const vec3& feet) {
        SceneObject& root = engine.createObject("Enemy");
        root.transform().setPosition(feet);
        KitEnemyHealth& h = root.addComponent<KitEnemyHealth>();
        SceneObject& zone = engine.createObject("Body", &root.transform());
        zone.setLayer(kLayerEnemy);
        zone.transform().setLocalPosition({0, 1, 0});
        zone.addComponent<BoxCollider>(vec3(2.f, 2.f, 2.f));  // wide: the spread from the hip never misses it
        zone.addComponent<KitHitZone>();
        return h;
    }
    SceneObject& player(int equip, PlayerPrefabOptions options = {}) {
        engine.prefs().setInt(ids::kEquipGuns, equip);
        SceneObject& p = placePlayer(engine, vec3(0.f), 0.f, options);
        step(20);  // settle, equip and draw
        return p;
    }
    void key(const char* k, bool down) {
        engine.input().queue({down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, k});
    }
    void mouseButton(int b, bool down) {
        InputEvent e{down ? InputEvent::Kind::MouseDown : InputEvent::Kind::MouseUp};
        e.index = b;
        engine.input().queue(e);
    }
    void finger(InputEvent::Kind kind, int id, vec2 at) {
        InputEvent e{kind};
        e.index = id;
        e.value = at;
        engine.input().queue(e);
        step();
    }
    vec2 centreOf(SceneObject& root, const std::string& path) {
        Transform* t = root.transform().find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? t->object().getComponent<ui::RectTransform>()->screenCenter() : vec2(-1.f);
    }
};

TEST_F(PlayerPrefabTest, ThePrefabHasItsPartsWhereTheGameLooksForThem) {
    SceneObject& p = player(3);
    EXPECT_EQ(p.name(), "Player");
    EXPECT_EQ(p.tag(), "Player");
    EXPECT_EQ(p.layer(), kLayerPlayer);
    EXPECT_NEAR(p.transform().position().y, kPlayerCentreHeight, 0.05f);
    EXPECT_TRUE(p.getComponent<CapsuleCollider>() && p.getComponent<CharacterController>() &&
                p.getComponent<KitPlayer>() && p.getComponent<AudioSource>());

    SceneCamera* main = SceneCamera::main(engine);
    ASSERT_NE(main, nullptr);
    SceneObject& cam = main->object();
    EXPECT_EQ(cam.transform().parent(), &p.transform());
    KitCameraRig* rig = cam.getComponent<KitCameraRig>();
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(rig->player(), &p);
    EXPECT_TRUE(cam.getComponent<AudioListener>() && cam.getComponent<KitLookInput>() &&
                cam.getComponent<LookSensitivity>() && cam.getComponent<CameraShakeReceiver>());
    ASSERT_NE(cam.getComponent<CameraBlur>(), nullptr);
    EXPECT_FALSE(cam.getComponent<CameraBlur>()->enabled());
    EXPECT_FALSE(main->blur);

    KitArmory* armory = cam.getComponentInChildren<KitArmory>();
    ASSERT_NE(armory, nullptr);
    ASSERT_EQ(armory->weapons.size(), 5u);
    EXPECT_EQ(armory->current(), 3);
    auto* held = dynamic_cast<KitGun*>(armory->currentWeapon());
    ASSERT_NE(held, nullptr);
    EXPECT_STREQ(held->stats.name, kitGunStats(2).name) << "position 3 holds shop gun 2";
    EXPECT_TRUE(held->shotClip && held->reloadClip && held->muzzleFlash && held->flashLight && held->model);
    int active = 0;
    for (auto& w : armory->weapons) active += w->object().activeSelf() ? 1 : 0;
    EXPECT_EQ(active, 1);
    EXPECT_NE(p.transform().find("PlayerHud"), nullptr);
}

TEST_F(PlayerPrefabTest, AimedEachGunsSightLineIsCentredUnderTheViewsAxis) {
    for (int equip = 1; equip <= 4; ++equip) {
        engine.clear();
        box("Floor", {0, -0.5f, 0}, {60, 1, 60});
        player(equip);
        SceneCamera* cam = SceneCamera::main(engine);
        auto* gun = dynamic_cast<KitGun*>(cam->object().getComponentInChildren<KitArmory>()->currentWeapon());
        ASSERT_TRUE(gun && gun->sight && gun->model) << equip;
        mouseButton(1, true);
        run(0.5);
        ASSERT_TRUE(gun->aiming()) << equip;
        const vec3 sight = gun->model->localToWorld() * vec4(*gun->sight, 1.f);
        const vec3 inView = glm::inverse(cam->transform().localToWorld()) * vec4(sight, 1.f);
        SCOPED_TRACE(equip);
        EXPECT_NEAR(inView.x, 0.f, 0.002f);
        EXPECT_GT(gun->aimDrop, 0.f);
        EXPECT_NEAR(std::atan2(-inView.y, inView.z) / kDeg2Rad, gun->aimDrop, 0.05f) << "just under the crosshair";
        EXPECT_GT(inView.z, 0.1f) << "in front of the eye";
        mouseButton(1, false);
        step();
    }
}

// Of a man 20 m ahead, aimed at mid-chest, the share that the weapon in the view (gun, hands and
// sleeves) covers: rays from the eye through a grid over his 0.6 m by 1.8 m, against every triangle
// the camera draws under itself.
float hiddenShareOfAManAt20m(SceneCamera& cam) {
    std::vector<std::array<vec3, 3>> tris;
    for (MeshRenderer* r : cam.object().getComponentsInChildren<MeshRenderer>()) {
        if (!r->mesh || !r->object().activeInHierarchy()) continue;
        const mat4 m = r->transform().localToWorld();
        const auto& pos = r->mesh->positions;
        const auto& idx = r->mesh->indices;
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
            std::array<vec3, 3> t;
            for (int k = 0; k < 3; ++k)
                t[static_cast<size_t>(k)] = vec3(m * vec4(pos[idx[i + static_cast<size_t>(k)]], 1.f));
            tris.push_back(t);
        }
    }
    auto blocked = [&](const vec3& o, const vec3& d) {
        for (const auto& t : tris) {
            const vec3 e1 = t[1] - t[0], e2 = t[2] - t[0], p = glm::cross(d, e2);
            const float det = glm::dot(e1, p);
            if (std::fabs(det) < 1e-9f) continue;
            const vec3 s = o - t[0];
            const float u = glm::dot(s, p) / det;
            if (u < 0.f || u > 1.f) continue;
            const vec3 q = glm::cross(s, e1);
            const float v = glm::dot(d, q) / det;
            if (v < 0.f || u + v > 1.f) continue;
            if (glm::dot(e2, q) / det > 0.f) return true;
        }
        return false;
    };
    const Transform& eye = cam.transform();
    const vec3 chest = eye.position() + eye.forward() * 20.f;
    int hidden = 0, all = 0;
    for (int i = 0; i <= 6; ++i)
        for (int j = 0; j <= 18; ++j) {
            const vec3 at = chest + eye.right() * (-0.3f + 0.1f * static_cast<float>(i)) +
                            eye.up() * (-1.15f + 0.1f * static_cast<float>(j));
            ++all;
            hidden += blocked(eye.position(), glm::normalize(at - eye.position())) ? 1 : 0;
        }
    return static_cast<float>(hidden) / static_cast<float>(all);
}

TEST_F(PlayerPrefabTest, AimedEveryGunLeavesWhatItAimsAtInView) {
    for (int equip = 1; equip <= 4; ++equip) {
        engine.clear();
        box("Floor", {0, -0.5f, 0}, {60, 1, 60});
        for (int gun = 1; gun < kKitGunCount; ++gun) engine.prefs().setInt("Car" + std::to_string(gun), 1);
        player(equip);
        SceneCamera* cam = SceneCamera::main(engine);
        auto* gun = dynamic_cast<KitGun*>(cam->object().getComponentInChildren<KitArmory>()->currentWeapon());
        ASSERT_TRUE(gun && gun->sight && gun->model) << equip;
        SCOPED_TRACE(gun->stats.name);
        EXPECT_LT(hiddenShareOfAManAt20m(*cam), 0.02f) << "from the hip";
        mouseButton(1, true);
        run(0.5);
        ASSERT_TRUE(gun->aiming());
        EXPECT_LT(hiddenShareOfAManAt20m(*cam), 0.02f) << "aimed";
        SceneObject* cross = engine.findAny("Crosshair");
        ASSERT_NE(cross, nullptr);
        EXPECT_TRUE(cross->activeInHierarchy()) << "with the sights under it, the crosshair marks the shot";
        mouseButton(1, false);
        step();
    }
}

TEST_F(PlayerPrefabTest, WalksLooksAndShootsWithKeysAndMouse) {
    box("Wall", {0, 1, 6}, {12, 2, 0.5f});
    KitEnemyHealth& target = enemy({8, 0, 5});
    SceneObject& p = player(1);  // the pistol
    key("w", true);
    run(2.0);
    key("w", false);
    step();
    EXPECT_NEAR(p.transform().position().z, 6.f - 0.25f - 0.4f, 0.1f) << "walked up to the wall";

    // 45 pixels right at 2 degrees per 10 pixels: a quarter turn to face the enemy.
    InputEvent turn{InputEvent::Kind::MouseDelta};
    turn.value = vec2(450.f, 0.f);
    engine.input().queue(turn);
    step();
    EXPECT_NEAR(deltaAngle(0.f, p.transform().eulerAngles().y), 90.f, 0.01f);
    step(20);  // let the view's kick from nothing settle
    mouseButton(0, true);
    step();
    mouseButton(0, false);
    step();
    EXPECT_FLOAT_EQ(target.hitPoints, target.maxHitPoints - kitGunStats(0).damage);
    EXPECT_EQ(target.lastShooter.get(), &p.transform());
}

// The starter pistol against a soldier standing 20 m off with his chest in the middle of the view,
// over a table of seeds: most shots from the hip land on him, and nearly every aimed one.
TEST_F(PlayerPrefabTest, TheStarterPistolHitsAStandingSoldierAtTwentyMetres) {
    struct Case {
        bool aimed;
        float share;  ///< of all the table's shots that hit, at least
    };
    const uint32_t seeds[] = {3, 17, 101, 4242, 90001, 123456};
    constexpr int kShotsPerSeed = 24;
    for (const Case c : {Case{false, 0.55f}, Case{true, 0.95f}}) {
        SCOPED_TRACE(c.aimed ? "aimed" : "from the hip");
        int hits = 0, shots = 0;
        for (uint32_t seed : seeds) {
            engine.clear();
            box("Floor", {0, -0.5f, 0}, {60, 1, 60});
            SceneObject& p = player(1);
            p.getComponent<KitPlayer>()->godMode = true;
            SceneCamera* cam = SceneCamera::main(engine);
            auto* gun = dynamic_cast<KitGun*>(cam->object().getComponentInChildren<KitArmory>()->currentWeapon());
            ASSERT_TRUE(gun);
            ASSERT_STREQ(gun->stats.name, kitGunStats(0).name);
            // His feet low enough that his chest, 1.15 m up, is at eye height: the view looks level.
            const float eye = cam->transform().position().y;
            SceneObject* soldier = engine.instantiate(enemyTemplate(0), vec3(0.f, eye - 1.15f, 20.f), quat(1, 0, 0, 0));
            ASSERT_TRUE(soldier);
            soldier->getComponent<KitEnemyAI>()->setEnabled(false);
            soldier->getComponent<KitEnemyAttack>()->setEnabled(false);
            auto* health = soldier->getComponent<KitEnemyHealth>();
            health->hitPoints = health->maxHitPoints = 1e9f;  // he stands through the whole table
            if (c.aimed) {
                mouseButton(1, true);
                run(0.5);
                ASSERT_TRUE(gun->aiming());
            }
            engine.random().setSeed(seed);
            for (int fired = 0, guard = 0; fired < kShotsPerSeed && guard < 2000; ++guard) {
                step();
                if (!gun->tryFire()) continue;
                ++fired;
                ++shots;
                const SceneObject* struck = gun->lastShot().object.get();
                if (struck && struck->transform().isChildOf(soldier->transform())) ++hits;
            }
            if (c.aimed) mouseButton(1, false);
        }
        ASSERT_EQ(shots, kShotsPerSeed * static_cast<int>(std::size(seeds)));
        EXPECT_GE(static_cast<float>(hits), c.share * static_cast<float>(shots)) << hits << " of " << shots << " hit";
    }
}

TEST_F(PlayerPrefabTest, AThrownGrenadeBurstsWhereItLands) {
    SceneObject& p = player(2);
    KitEnemyHealth& target = enemy({0, 0, 6});
    KitArmory* armory = p.getComponentInChildren<KitArmory>();
    ASSERT_NE(armory, nullptr);
    auto grenadesShown = [&p] {
        return p.transform().find("PlayerHud/GrenadeText")->object().getComponent<ui::Text>()->text;
    };
    EXPECT_EQ(grenadesShown(), "5") << "shown while a gun is held";
    // Look down a little so the grenade lands short of the enemy.
    p.transform().find("MainCamera")->object().getComponent<LookSensitivity>()->setPitch(-20.f);
    key("g", true);
    step();
    key("g", false);
    step();
    std::vector<KitGrenade*> thrown = engine.findObjectsOfType<KitGrenade>();
    ASSERT_EQ(thrown.size(), 1u);
    Ref<KitGrenade> g = thrown[0];
    EXPECT_EQ(g->thrower.get(), &p.transform());
    EXPECT_EQ(grenadesShown(), "4");
    run(2.6);
    ASSERT_TRUE(g);
    EXPECT_TRUE(g->burst());
    EXPECT_LT(g->transform().position().y, 0.3f) << "it came down before bursting";
    EXPECT_LT(target.hitPoints, target.maxHitPoints);
    EXPECT_GT(p.transform().find("MainCamera")->object().getComponent<CameraShakeReceiver>()->stress(), 0.f)
        << "a burst this close shakes the view";
    EXPECT_EQ(armory->current(), 2);
}

TEST_F(PlayerPrefabTest, TouchControlsMoveTurnAndFire) {
    PlayerPrefabOptions o;
    o.alwaysShowTouchControls = true;
    KitEnemyHealth& target = enemy({0, 0, 12});
    Settings(engine).setFlag(opt::kSlowTouch, false);  // the raw look, without the aim assist
    SceneObject& p = player(1, o);
    SceneObject& hud = p.transform().find("PlayerHud")->object();
    ASSERT_TRUE(hud.getComponent<KitTouchControls>()->shown());

    // Fire first, standing still and facing the enemy.
    const vec2 fire = centreOf(hud, "TouchControls/FireButton");
    finger(InputEvent::Kind::TouchDown, 1, fire);
    step();
    finger(InputEvent::Kind::TouchUp, 1, fire);
    step();
    EXPECT_LT(target.hitPoints, target.maxHitPoints);

    // Push the stick fully up: walk forward.
    const vec2 stick = centreOf(hud, "TouchControls/MoveStick");
    const float z0 = p.transform().position().z;
    finger(InputEvent::Kind::TouchDown, 2, stick);
    finger(InputEvent::Kind::TouchMove, 2, stick + vec2(0.f, -200.f));
    run(1.0);
    EXPECT_NEAR(p.transform().position().z - z0, 5.f, 0.5f);
    finger(InputEvent::Kind::TouchUp, 2, stick + vec2(0.f, -200.f));
    const float z1 = p.transform().position().z;
    run(0.5);
    EXPECT_NEAR(p.transform().position().z, z1, 0.05f) << "lifting the finger stops";

    // Drag over the right half: the body turns.
    const float yaw0 = deltaAngle(0.f, p.transform().eulerAngles().y);
    finger(InputEvent::Kind::TouchDown, 3, vec2(1000.f, 200.f));
    finger(InputEvent::Kind::TouchMove, 3, vec2(1100.f, 200.f));
    step(3);
    finger(InputEvent::Kind::TouchUp, 3, vec2(1100.f, 200.f));
    EXPECT_NEAR(deltaAngle(0.f, p.transform().eulerAngles().y) - yaw0, 100.f * 0.1f * 2.f, 0.5f);

    // With the game's own look pad in charge, the kit's does nothing.
    hud.getComponent<KitTouchControls>()->setLookPadEnabled(false);
    finger(InputEvent::Kind::TouchDown, 4, vec2(1000.f, 200.f));
    finger(InputEvent::Kind::TouchMove, 4, vec2(1100.f, 200.f));
    step(3);
    finger(InputEvent::Kind::TouchUp, 4, vec2(1100.f, 200.f));
    EXPECT_NEAR(deltaAngle(0.f, p.transform().eulerAngles().y) - yaw0, 20.f, 0.5f);
}

class TouchLayoutTest : public PlayerPrefabTest {
protected:
    SceneObject& hud() {
        PlayerPrefabOptions o;
        o.alwaysShowTouchControls = true;
        SceneObject& p = player(1, o);
        return p.transform().find("PlayerHud")->object();
    }
    void screen(int w, int h) {
        engine.app().screenWidth = w;
        engine.app().screenHeight = h;
        step();
    }
};

TEST_F(TouchLayoutTest, TheLeftHandedMirrorSwapsTheThumbs) {
    SceneObject& h = hud();
    const float half = engine.app().screenWidth * 0.5f;
    const vec2 fire = centreOf(h, "TouchControls/FireButton"), stick = centreOf(h, "TouchControls/MoveStick");
    ASSERT_GT(fire.x, half);
    ASSERT_LT(stick.x, half);
    Settings(engine).setFlag(opt::kLeftHanded, true);
    step();
    const vec2 fireL = centreOf(h, "TouchControls/FireButton"), stickL = centreOf(h, "TouchControls/MoveStick");
    EXPECT_NEAR(fireL.x, engine.app().screenWidth - fire.x, 1.f);
    EXPECT_NEAR(fireL.y, fire.y, 1.f);
    EXPECT_GT(stickL.x, half);
    EXPECT_LT(centreOf(h, "LookPad").x, half) << "the look area goes to the other thumb";
    EXPECT_GT(centreOf(h, "TouchControls/StickZone").x, half);
}

TEST_F(TouchLayoutTest, AMovedButtonHoldsItsPlaceOnEveryScreenSize) {
    SceneObject& h = hud();
    Settings(engine).setControlPosition("fire", vec2(0.3f, 0.4f));
    for (const glm::ivec2 size : {glm::ivec2(2400, 1080), glm::ivec2(1280, 720)}) {
        screen(size.x, size.y);
        const vec2 c = centreOf(h, "TouchControls/FireButton");
        EXPECT_NEAR(c.x, 0.3f * size.x, 1.f) << size.x;
        EXPECT_NEAR(c.y, 0.4f * size.y, 1.f) << size.x;
    }
}

TEST_F(TouchLayoutTest, EveryButtonIsAThumbWideWithABackingPlate) {
    SceneObject& h = hud();
    engine.app().displayDpi = 420.f;  // a phone at 2400x1080
    screen(2400, 1080);
    Settings(engine).set(opt::kButtonSize, opt::kButtonSize.min);
    step();
    for (const char* b : {"FireButton", "AimButton", "ReloadButton", "GrenadeButton", "WeaponButton", "PauseButton"}) {
        Transform* t = h.transform().find(std::string("TouchControls/") + b);
        ASSERT_NE(t, nullptr) << b;
        const Rect r = t->object().getComponent<ui::RectTransform>()->screenRect();
        EXPECT_GE(std::min(r.w, r.h), 0.4f * 420.f - 0.5f) << b;
        EXPECT_GT(t->object().getComponent<ui::Image>()->color.w, 0.3f) << b << " has a plate behind its icon";
    }
    // Bigger buttons grow past the minimum, and the opacity fades the whole set.
    Settings(engine).set(opt::kButtonSize, 160);
    Settings(engine).set(opt::kButtonOpacity, 40);
    step();
    const Rect fire =
        h.transform().find("TouchControls/FireButton")->object().getComponent<ui::RectTransform>()->screenRect();
    EXPECT_NEAR(fire.w, 150.f * 1.6f * 1.5f, 1.f);
    EXPECT_FLOAT_EQ(h.transform().find("TouchControls")->object().getComponent<ui::CanvasGroup>()->alpha, 0.4f);
}

// A control's place is worked out again only when something it comes from changed: each of those
// changes, made after frames at rest, must still move the button.
TEST_F(TouchLayoutTest, EveryChangeALayoutComesFromShowsAtTheNextFrame) {
    SceneObject& h = hud();
    screen(1280, 720);
    SceneObject& fire = h.transform().find("TouchControls/FireButton")->object();
    auto* rt = fire.getComponent<ui::RectTransform>();
    auto* item = fire.getComponent<KitTouchLayoutItem>();
    ASSERT_TRUE(rt && item);
    auto at = [&](vec2 fraction) {
        return vec2(fraction.x * static_cast<float>(engine.app().screenWidth),
                    fraction.y * static_cast<float>(engine.app().screenHeight));
    };
    const vec2 home = findTouchSlot("fire")->centre;
    const struct {
        const char* what;
        std::function<void()> change;
        std::function<void()> check;
    } changes[] = {
        {"a value put straight into the store", [&] { engine.prefs().setInt(opt::kLeftHanded.key, 1); },
         [&] { EXPECT_NEAR(glm::distance(rt->screenCenter(), at(mirrorIf(true, home))), 0.f, 1.f); }},
        {"the rect moved by something else", [&] { rt->anchorMin = rt->anchorMax = vec2(0.1f); },
         [&] { EXPECT_NEAR(glm::distance(rt->screenCenter(), at(mirrorIf(true, home))), 0.f, 1.f); }},
        {"a denser display", [&] { engine.app().displayDpi = 600.f; },
         [&] { EXPECT_GE(rt->screenRect().w, kMinTouchInches * 600.f - 0.5f); }},
        {"a bigger screen",
         [&] {
             engine.app().screenWidth = 2400;
             engine.app().screenHeight = 1080;
         },
         [&] { EXPECT_NEAR(rt->screenRect().w, kMinTouchInches * 600.f, 1.f) << "a thumb's width, not more"; }},
        {"another control", [&] { item->control = "aim"; },
         [&] {
             // Where aim is shown: at this density its default place is spread from its neighbours.
             const ui::Canvas* canvas = rt->canvas();
             ASSERT_TRUE(canvas);
             const vec2 shown = shownTouchCentre(engine, Settings(engine), *findTouchSlot("aim"), canvas->size(),
                                                 canvas->scale());
             EXPECT_NEAR(glm::distance(rt->screenCenter(), at(shown)), 0.f, 1.f);
         }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        step(5);
        c.change();
        step();
        c.check();
    }
}

// On a dense small screen the default cluster spreads so no two plates touch; a control the player
// placed stays exactly where it was put, and fire, the cluster's anchor, never moves.
TEST_F(TouchLayoutTest, DefaultsSpreadOnASmallPhoneAroundWhatThePlayerPlaced) {
    hud();
    engine.app().screenWidth = 640;
    engine.app().screenHeight = 360;
    engine.app().displayDpi = 160.f;
    Settings options(engine);
    const vec2 placed(0.6f, 0.5f);
    options.setControlPosition("grenade", placed);
    const vec2 units(1280.f, 720.f);
    const float scale = 0.5f;
    const std::vector<vec2> at = shownTouchCentres(engine, options, units, scale);
    const std::vector<TouchSlot>& slots = defaultTouchLayout();
    ASSERT_EQ(at.size(), slots.size());
    const float gapUnits = 2.f * 160.f / 25.4f / scale;
    for (size_t i = 0; i < slots.size(); ++i) {
        SCOPED_TRACE(slots[i].name);
        if (slots[i].name == "fire") {
            EXPECT_LT(glm::distance(at[i], slots[i].centre), 1e-4f);
        }
        if (slots[i].name == "grenade") {
            EXPECT_LT(glm::distance(at[i], placed), 1e-4f);
        }
        if (slots[i].area || slots[i].name == "stick") continue;
        for (size_t j = i + 1; j < slots.size(); ++j) {
            if (slots[j].area || slots[j].name == "stick") continue;
            const float reach = 0.5f * (touchButtonSide(engine, options, slots[i].size.x, scale) +
                                        touchButtonSide(engine, options, slots[j].size.x, scale));
            const vec2 apart = glm::abs(at[i] - at[j]) * units - vec2(reach);
            EXPECT_GE(std::max(apart.x, apart.y), gapUnits) << "and " << slots[j].name;
        }
    }
}

TEST_F(TouchLayoutTest, TheStickFloatsToTheThumbAndGoesHome) {
    SceneObject& h = hud();
    SceneObject& p = *engine.findWithTag("Player");
    const vec2 home = centreOf(h, "TouchControls/MoveStick");
    const vec2 thumb = home + vec2(260.f, -120.f);
    finger(InputEvent::Kind::TouchDown, 5, thumb);
    EXPECT_NEAR(glm::length(centreOf(h, "TouchControls/MoveStick") - thumb), 0.f, 1.f);
    const float z0 = p.transform().position().z;
    finger(InputEvent::Kind::TouchMove, 5, thumb + vec2(0.f, -150.f));
    run(0.5);
    EXPECT_GT(p.transform().position().z - z0, 1.f) << "pushed up from where the thumb landed";
    finger(InputEvent::Kind::TouchUp, 5, thumb + vec2(0.f, -150.f));
    EXPECT_NEAR(glm::length(centreOf(h, "TouchControls/MoveStick") - home), 0.f, 1.f);
}

TEST_F(TouchLayoutTest, TheFireButtonAimsWhileItIsHeldAndDragged) {
    SceneObject& h = hud();
    SceneObject& p = *engine.findWithTag("Player");
    const float yaw0 = deltaAngle(0.f, p.transform().eulerAngles().y);
    const vec2 fire = centreOf(h, "TouchControls/FireButton");
    finger(InputEvent::Kind::TouchDown, 6, fire);
    step();  // the press is seen from the next frame on
    EXPECT_TRUE(engine.input().getButton("Attack"));
    finger(InputEvent::Kind::TouchMove, 6, fire + vec2(-100.f, 0.f));
    step(2);
    EXPECT_TRUE(engine.input().getButton("Attack")) << "dragging off the button keeps firing";
    finger(InputEvent::Kind::TouchUp, 6, fire + vec2(-100.f, 0.f));
    EXPECT_NEAR(deltaAngle(0.f, p.transform().eulerAngles().y) - yaw0, -100.f * 0.1f * 2.f, 0.5f);
    step();
    EXPECT_FALSE(engine.input().getButton("Attack"));
}

class AimAssistTest : public PlayerPrefabTest {
protected:
    KitAimAssist& assist(SceneObject& p) {
        return *p.transform().find("MainCamera")->object().getComponent<KitAimAssist>();
    }
    // A finger seen once makes this a touch screen.
    void touchScreen() {
        finger(InputEvent::Kind::TouchDown, 9, vec2(20.f, 20.f));
        finger(InputEvent::Kind::TouchUp, 9, vec2(20.f, 20.f));
    }
};

TEST_F(AimAssistTest, ByTouchTheLookSlowsOverAnEnemyAndTheGunFiresByItself) {
    KitEnemyHealth& target = enemy({0, 0, 12});
    SceneObject& p = player(1);
    touchScreen();
    KitAimAssist& a = assist(p);
    ASSERT_EQ(a.device(), LookDevice::Touch);
    step();
    EXPECT_EQ(a.target(), static_cast<KitTarget*>(&target));
    EXPECT_FLOAT_EQ(p.getComponentInChildren<KitLookInput>()->assistScale, a.slowdown);
    // The starter pistol fires once per press, so the assist keeps pressing: a shot each 0.25 s.
    KitGun* pistol = p.getComponentInChildren<KitGun>();
    ASSERT_TRUE(pistol && !pistol->stats.automatic);
    const int loaded = pistol->rounds;
    run(1.3);
    EXPECT_GE(loaded - pistol->rounds, 3) << "a semi-automatic gun fired once and then stayed silent";
    EXPECT_LT(target.hitPoints, target.maxHitPoints) << "auto-fire on a resting crosshair";

    // Turned away: full speed, the trigger lets go.
    p.transform().setRotation(glm::angleAxis(glm::radians(90.f), vec3(0, 1, 0)));
    step(3);
    EXPECT_EQ(a.target(), nullptr);
    EXPECT_FALSE(a.firing());
    EXPECT_FLOAT_EQ(p.getComponentInChildren<KitLookInput>()->assistScale, 1.f);
    EXPECT_FALSE(engine.input().getButton("Attack"));
}

TEST_F(AimAssistTest, AnAutomaticGunIsHeldAndGrenadesAreNeverThrown) {
    enemy({0, 0, 12}).hitPoints = 1e6f;  // outlives the burst
    engine.prefs().setInt(ids::key(ids::kCarPrefix, 1), 1);
    SceneObject& p = player(2);  // the SMG, bought
    touchScreen();
    KitAimAssist& a = assist(p);
    run(0.5);
    for (int i = 0; i < 5; ++i) {
        step();
        EXPECT_TRUE(engine.input().getButton("Attack")) << "frame " << i << ": the trigger of an automatic gun let go";
    }
    KitArmory* armory = p.getComponentInChildren<KitArmory>();
    ASSERT_NE(armory, nullptr);
    ASSERT_TRUE(armory->equip(0));
    run(1.0);
    EXPECT_FALSE(a.firing()) << "the assist pulled the pin for the player";
}

TEST_F(AimAssistTest, NeverThroughAWall) {
    KitEnemyHealth& target = enemy({0, 0, 30});
    box("Wall", {0, 1.5f, 15}, {10, 3, 0.5f});
    SceneObject& p = player(1);
    touchScreen();
    run(1.0);
    EXPECT_EQ(assist(p).target(), nullptr);
    EXPECT_FALSE(assist(p).firing());
    EXPECT_EQ(target.hitPoints, target.maxHitPoints);
}

TEST_F(AimAssistTest, TheMouseAimsAloneUnlessThePlayerAsks) {
    enemy({0, 0, 30});
    SceneObject& p = player(1);
    KitAimAssist& a = assist(p);
    ASSERT_EQ(a.device(), LookDevice::Mouse);
    step(30);
    EXPECT_EQ(a.target(), nullptr);
    EXPECT_FLOAT_EQ(engine.input().mouseAssistScale, 1.f);
    Settings(engine).setFlag(opt::kSlowMouse, true);
    step();
    EXPECT_NE(a.target(), nullptr);
    EXPECT_FLOAT_EQ(engine.input().mouseAssistScale, a.slowdown);
    EXPECT_FALSE(a.firing()) << "auto-fire stays off for the mouse";
}

TEST_F(PlayerPrefabTest, DeathEndsTheMissionAndTheControls) {
    auto& gm = engine.createObject("EnemyManager").addComponent<GameManager>();
    PlayerPrefabOptions o;
    o.alwaysShowTouchControls = true;
    SceneObject& p = player(1, o);
    KitPlayer& kit = *p.getComponent<KitPlayer>();
    kit.ApplyDamage(60.f, nullptr, false);
    kit.ApplyDamage(60.f, nullptr, false);
    EXPECT_TRUE(kit.dead);
    EXPECT_EQ(gm.failedStarts, 1);
    run(1.5);
    SceneObject& hud = p.transform().find("PlayerHud")->object();
    EXPECT_FALSE(hud.getComponent<KitTouchControls>()->shown());
    Transform& cam = *p.transform().find("MainCamera");
    EXPECT_LT(cam.position().y, 0.5f) << "the view lies near the ground";
    EXPECT_FALSE(cam.object().getComponent<LookSensitivity>()->enabled());
    const vec3 at = p.transform().position();
    key("w", true);
    run(0.5);
    EXPECT_NEAR(glm::length(p.transform().position() - at), 0.f, 0.02f);
}

}  // namespace
}  // namespace sp::test
