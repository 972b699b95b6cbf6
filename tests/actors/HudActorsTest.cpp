// The damage marker and the touch look pad.
#include "ActorsFixture.h"
#include "platform/kit/KitEnemyAttack.h"
#include "platform/kit/KitLookInput.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace sp::test {
namespace {

// Reads a rotation about the screen normal as degrees from -180 to 180. A quarter turn carries the
// x axis to (0, 1), and atan2(1, 0) gives 90. It holds only for turns about z alone.
float zTurn(const quat& q) {
    const vec3 right = q * kRight;  // where the marker's x axis ends up, in the screen plane
    return glm::degrees(std::atan2(right.y, right.x));
}

TEST(DamageIndicatorTurn, FrontIsHalfATurnBehindIsNoneAndSidesAreQuarterTurns) {
    struct Case {
        const char* where;
        vec3 attacker;
        float cameraYaw;
        float turn;  // degrees about the screen normal; +-180 are the same turn
    };
    const vec3 cam(0.f, 1.6f, 0.f);
    for (const Case& c :
         {Case{"front", vec3(0.f, 0.f, 10.f), 0.f, 180.f}, Case{"behind", vec3(0.f, 0.f, -10.f), 0.f, 0.f},
          Case{"+x side", vec3(10.f, 0.f, 0.f), 0.f, 90.f}, Case{"-x side", vec3(-10.f, 0.f, 0.f), 0.f, -90.f},
          Case{"front and high", vec3(0.f, 30.f, 10.f), 0.f, 180.f},
          Case{"camera turned to face +x", vec3(10.f, 0.f, 0.f), 90.f, 180.f}}) {
        const float got = zTurn(DamageIndicator::markerRotation(c.attacker, cam, c.cameraYaw));
        EXPECT_NEAR(std::fabs(glm::degrees(std::remainder(glm::radians(got - c.turn), 2.f * glm::pi<float>()))), 0.f,
                    0.01f)
            << c.where << ": " << got;
    }
}

class DamageIndicatorTest : public ActorsFixture {
protected:
    // The player's camera looks along +Z with no yaw, so an enemy on +x is to the side with a turn
    // of 90.
    DamageIndicatorTest() {
        canvas = &ui::makeCanvas(engine, "Canvas").object();
        player = &addPlayer(vec3(0.f, 0.9f, 0.f));
    }
    /// An enemy 10 m away whose shots always hit, with its damage marker.
    KitEnemyAttack& addEnemy(const vec3& at) {
        SceneObject& e = engine.createObject("Soldier");
        e.transform().setPosition(at);
        // Kept inactive until the fields and the template are set, so the components start with
        // them in place.
        e.setActive(false);
        auto& attack = e.addComponent<KitEnemyAttack>();
        // Full accuracy at both ends of the range takes chance out of the shots, and 1 damage lets
        // the player survive several.
        attack.accuracyNear = attack.accuracyFar = 1.f;
        attack.damage = 1.f;
        auto& indicator = e.addComponent<DamageIndicator>();
        // The marker needs a CanvasGroup because its fade is carried by that group's alpha.
        indicator.damageIndicatorEffect = Template{"Marker", [](SceneObject& m) {
                                                       m.addComponent<ui::RectTransform>();
                                                       m.addComponent<ui::CanvasGroup>();
                                                   }};
        e.setActive(true);
        return attack;
    }
    bool shoot(KitEnemyAttack& a) { return a.Fire(player->object(), player->transform().position()); }
    // Counts by clone name among the canvas's direct children. Markers already due for removal are
    // skipped, as they can still be listed.
    int markers() const {
        int n = 0;
        for (Transform* c : canvas->transform().children())
            if (c->object().name() == "Marker(Clone)" && !c->object().destroyRequested()) ++n;
        return n;
    }

    SceneObject* canvas = nullptr;
    KitPlayer* player = nullptr;
};

TEST_F(DamageIndicatorTest, OneMarkerPerEnemyWhileItFadesAndOnePerEnemyAtOnce) {
    KitEnemyAttack& a = addEnemy(vec3(10.f, 0.f, 0.f));
    KitEnemyAttack& b = addEnemy(vec3(-10.f, 0.f, 0.f));
    step();
    ASSERT_TRUE(shoot(a));
    EXPECT_EQ(markers(), 1);
    auto* indicator = a.object().getComponent<DamageIndicator>();
    ASSERT_TRUE(indicator->marker());
    EXPECT_NEAR(zTurn(indicator->marker()->transform().localRotation()), 90.f, 0.5f) << "attacker on +x";
    // The first enemy's marker is still showing, so the limit of one applies to each enemy and not
    // to the whole canvas.
    ASSERT_TRUE(shoot(b));
    EXPECT_EQ(markers(), 2) << "another enemy: its own marker";

    run(0.3);
    // A hit during the fade neither adds a marker nor restarts the first: at 0.8 s the marker is
    // gone, though only 0.5 s have passed since this hit.
    ASSERT_TRUE(shoot(a));
    EXPECT_EQ(markers(), 2) << "still fading: nothing new";
    EXPECT_TRUE(indicator->damageReceiver);
    run(0.5);  // 0.8 s after the first hit: faded and gone
    EXPECT_EQ(markers(), 0);
    EXPECT_FALSE(indicator->damageReceiver);
    // Once the old marker is gone, the same enemy can raise a new one.
    ASSERT_TRUE(shoot(a));
    EXPECT_EQ(markers(), 1);
}

TEST_F(DamageIndicatorTest, MarkersGoUnderTheHudsDialogs) {
    // Made before the marker, so a marker simply appended to the canvas would be child 1 and draw
    // over the dialog.
    SceneObject& dialog = ui::makeElement(*canvas, "rewardedDialog", ui::Place::fill()).object();
    KitEnemyAttack& a = addEnemy(vec3(10.f, 0.f, 0.f));
    step();
    ASSERT_TRUE(shoot(a));
    ASSERT_EQ(markers(), 1);
    // Children draw in order: the marker has to come before the dialog.
    EXPECT_EQ(canvas->transform().child(0)->object().name(), "Marker(Clone)");
    EXPECT_GT(dialog.transform().siblingIndex(), 0);
}

TEST_F(DamageIndicatorTest, AMarkerFadesToTheEndWhenItsEnemyIsGone) {
    KitEnemyAttack& a = addEnemy(vec3(0.f, 0.f, 10.f));
    step();
    ASSERT_TRUE(shoot(a));
    auto* indicator = a.object().getComponent<DamageIndicator>();
    // Taken before the enemy is destroyed, because the indicator goes with it. The Ref turns empty
    // when the marker itself is removed.
    Ref<SceneObject> marker = indicator->marker();
    ASSERT_TRUE(marker);
    // Being a child of the canvas and not of the enemy is what lets the marker outlive it.
    EXPECT_EQ(marker->transform().parent(), &canvas->transform());
    engine.destroy(a.object());
    // The alpha near one half shows that the fade goes on without the enemy; 0.5 s later, 0.85 s
    // in all, the marker has to be gone.
    run(0.35);
    ASSERT_TRUE(marker);
    const float half = marker->getComponent<ui::CanvasGroup>()->alpha;
    EXPECT_GT(half, 0.3f);
    EXPECT_LT(half, 0.7f);
    run(0.5);
    EXPECT_FALSE(marker);
}

class CameraScrollerTest : public ActorsFixture {
protected:
    CameraScrollerTest() {
        ui::Canvas& c = ui::makeCanvas(engine, "Canvas");
        // The right half of a 1280x720 screen.
        ui::RectTransform& area = ui::makeElement(c.object(), "LookArea", ui::Place::fill());
        // With a zero sizeDelta the area is exactly its anchors: x from 640 to 1280 over the full
        // height.
        area.setAnchors(vec2(0.5f, 0.f), vec2(1.f, 1.f), vec2(0.5f));
        area.sizeDelta = vec2(0.f);
        slider = ui::makeSlider(c.object(), "Sensitivity", ui::Place::center(vec2(200, 30)), 1.f, 10.f, 2.f).slider;
        // Finger movement is divided by this value, so 10 pixels give a look value of 5.
        slider->setValue(2.f);
        look = &engine.createObject("Look").addComponent<KitLookInput>();
        look->captureMouse = false;
        pad = &area.object().addComponent<CameraScroller>();
        pad->toucharea = &area;
        pad->lookinput = look;
        pad->touchSenstivityslider = slider;
        step();
    }
    // Queues the event for the engine's input and also calls the pad's own handler for presses and
    // releases. The handler is called wherever the touch lands, so the pad itself has to turn away
    // one outside its area. A move is only queued.
    void finger(InputEvent::Kind kind, int id, vec2 at) {
        engine.input().queue({kind, "", id, at});
        if (kind == InputEvent::Kind::TouchDown) pad->onPointerDown(PointerEvent{id, at, at, {}});
        if (kind == InputEvent::Kind::TouchUp) pad->onPointerUp(PointerEvent{id, at, at, {}});
    }
    /// Runs a frame and reads what the pad wrote in it (the look input clears it late in the frame).
    vec2 frame() {
        step();
        return vec2(written.x, written.y);
    }

    CameraScroller* pad = nullptr;
    KitLookInput* look = nullptr;
    ui::Slider* slider = nullptr;
    vec2 written{0.f};
};

/// Copies the look values between the pad's step and the look input's late step.
struct LookTap : Component {
    KitLookInput* look = nullptr;
    vec2* out = nullptr;
    // Uses both pointers unchecked, so they have to be set before the first frame that runs this
    // component.
    void update() override { *out = vec2(look->horizontal, look->vertical); }
};

TEST_F(CameraScrollerTest, TrackedFingerTurnsByItsMovementOverTheSlider) {
    engine.createObject("Tap").addComponent<LookTap>();
    auto* tap = engine.findObjectOfType<LookTap>();
    tap->look = look;
    tap->out = &written;

    finger(InputEvent::Kind::TouchDown, 3, vec2(900.f, 400.f));
    EXPECT_EQ(frame(), vec2(0.f)) << "resting";
    finger(InputEvent::Kind::TouchMove, 3, vec2(910.f, 404.f));  // 10 right, 4 down the screen
    // 10 / 2 = 5 across and 4 / 2 = 2 down: movement down the screen counts as positive.
    EXPECT_EQ(frame(), vec2(5.f, 2.f));
    EXPECT_EQ(frame(), vec2(0.f)) << "still: zeros while down";

    // A second finger inside the region is ignored, and so is its release.
    finger(InputEvent::Kind::TouchDown, 5, vec2(1000.f, 300.f));
    // Would give 50 across if the pad followed any finger and not just the one it tracks.
    finger(InputEvent::Kind::TouchMove, 5, vec2(1100.f, 300.f));
    EXPECT_EQ(frame(), vec2(0.f));
    // Letting go of finger 5 must not end the drag that finger 3 still holds.
    finger(InputEvent::Kind::TouchUp, 5, vec2(1100.f, 300.f));
    step();
    EXPECT_TRUE(pad->dragging());
    EXPECT_EQ(pad->trackedFinger(), 3);
    // Found by id though it is now first in the list.
    finger(InputEvent::Kind::TouchMove, 3, vec2(890.f, 400.f));
    // Measured from finger 3's own last place at (910, 404): -20 / 2 = -10 and -4 / 2 = -2.
    EXPECT_EQ(frame(), vec2(-10.f, -2.f));

    // Lifted where it last was, so there is no movement left to report and the drag simply ends.
    finger(InputEvent::Kind::TouchUp, 3, vec2(890.f, 400.f));
    EXPECT_EQ(frame(), vec2(0.f));
    EXPECT_FALSE(pad->dragging());
}

TEST_F(CameraScrollerTest, AFingerLandingOutsideNeverTurnsAndDisablingZeroesAtOnce) {
    // x 200 is left of the area's edge at 640. The press decides, so sliding in to 900 later
    // starts nothing, and -1 stands for no tracked finger.
    finger(InputEvent::Kind::TouchDown, 1, vec2(200.f, 400.f));  // left half
    step();
    EXPECT_FALSE(pad->dragging());
    finger(InputEvent::Kind::TouchMove, 1, vec2(900.f, 400.f));  // slides into the region
    step();
    EXPECT_FALSE(pad->dragging());
    EXPECT_EQ(pad->trackedFinger(), -1);

    finger(InputEvent::Kind::TouchDown, 2, vec2(900.f, 400.f));
    // The pad is updated by hand here because a full step would let the look input clear its
    // values before they are read.
    pad->update();
    finger(InputEvent::Kind::TouchMove, 2, vec2(920.f, 400.f));
    // Takes in the queued touches, which the hand-driven update would not do by itself.
    engine.input().beginFrame();
    pad->update();
    // 20 pixels over a slider value of 2.
    EXPECT_EQ(look->horizontal, 10.f);
    // The zeros have to come from disabling itself, since no update follows; otherwise the last
    // value of 10 would remain in the look input.
    pad->setEnabled(false);
    EXPECT_EQ(look->horizontal, 0.f);
    EXPECT_EQ(look->vertical, 0.f);
}

}  // namespace
}  // namespace sp::test
