#include <array>

#include "FrontEndFixture.h"
#include "frontend/GunSelection.h"
#include "platform/physics/scene/PhysicsComponents.h"
#include "platform/render/scene/RenderComponents.h"

namespace sp::test {
namespace {

constexpr int kGunLayer = 8;
constexpr int kShopScene = 2;
const vec2 kScreenCentre(640.f, 360.f);  // where the model on show sits
const vec2 kScreenCorner(20.f, 20.f);    // empty floor-free sky

// A camera 5 m in front of the models, each a 1 m box on the tap layer at the origin.
class GunSelectionTest : public FrontEndFixture {
protected:
    // May be called again in the same test: the scene is loaded anew and build() points gs, bars
    // and canvasObject at the new objects, while the prefs stay as the earlier visit left them.
    void openShop() {
        open(kShopScene, [this] { build(); });
        step();  // first frame
    }

    void build() {
        SceneObject& cam = engine.createObject("Main Camera");
        cam.setTag("MainCamera");
        cam.transform().setPosition(vec3(0.f, 0.f, -5.f));
        cam.transform().lookAt(vec3(0.f));
        cam.addComponent<SceneCamera>();

        ui::Canvas& canvas = ui::makeCanvas(engine, "Canvas");
        SceneObject& c = canvas.object();
        canvasObject = &c;
        SceneObject& shop = engine.createObject("GunSelection");
        shop.setActive(false);
        shop.addComponent<AudioSource>();
        gs = &shop.addComponent<GunSelection>();
        gs->buttonClick = clickClip;
        gs->mask = 1u << kGunLayer;
        for (int i = 0; i < 4; ++i) {
            SceneObject& gun = engine.createObject("Cars" + std::to_string(i));
            gun.setLayer(kGunLayer);
            gun.addComponent<BoxCollider>(vec3(1.f));
            gun.setActive(i == 0);
            gs->Cars.emplace_back(&gun);
            bars[static_cast<size_t>(i)] = &ui::makePanel(c, "Specs" + std::to_string(i),
                                                          ui::Place::center(vec2(100, 10)), vec4(1.f));
            bars[static_cast<size_t>(i)]->fillAmount = 0.f;
            bars[static_cast<size_t>(i)]->raycastTarget = false;  // as in the shop: a bar takes no taps
            gs->Specs.emplace_back(&bars[static_cast<size_t>(i)]->object());
            gs->locks
                .emplace_back(&ui::makeElement(c, "locks" + std::to_string(i), ui::Place::fill()).object().transform());
        }
        gs->carselectiontext = &ui::makeText(c, "carselectiontext", ui::Place::fill(), "");
        gs->totalcashyouhave = &ui::makeText(c, "totalcashyouhave", ui::Place::fill(), "");
        gs->buybutton = &ui::makeElement(c, "buybutton", ui::Place::fill()).object().transform();
        shop.setActive(true);
    }

    SceneObject& car(int i) { return *gs->Cars[static_cast<size_t>(i)].get(); }
    bool lockShown(int i) { return gs->locks[static_cast<size_t>(i)]->object().activeSelf(); }
    bool buyShown() { return gs->buybutton->object().activeSelf(); }
    int pref(const std::string& key) { return engine.prefs().getInt(key); }

    /// A press of the left button at the pixel, seen on the next frame.
    void tap(vec2 at) {
        // The move is queued ahead of the press so that the press happens at the new position. The
        // release is only queued after the step, so it takes effect on the next frame; a test that
        // wants a finished click must step once more.
        InputEvent move{InputEvent::Kind::MouseMove};
        move.value = at;
        engine.input().queue(move);
        engine.input().queue(InputEvent{InputEvent::Kind::MouseDown});
        step();
        engine.input().queue(InputEvent{InputEvent::Kind::MouseUp});
    }

    // Only queues the event; the caller steps. A down and its matching up need the same id.
    void finger(InputEvent::Kind kind, int id, vec2 at) {
        InputEvent e{kind};
        e.index = id;
        e.value = at;
        engine.input().queue(e);
    }

    GunSelection* gs = nullptr;
    SceneObject* canvasObject = nullptr;
    std::array<ui::Image*, 4> bars{};
};

TEST_F(GunSelectionTest, FirstVisitWithAnEmptyStoreOwnsAndEquipsTheStarterGun) {
    engine.time().timeScale = 0.f;  // left frozen by a mission's failure dialog
    openShop();
    EXPECT_EQ(engine.time().timeScale, 1.f);
    EXPECT_EQ(pref("Car0"), 1);
    // Gun 0 is stored as 1, because EquipGuns is the gun number plus one.
    EXPECT_EQ(pref("EquipGuns"), 1);
    EXPECT_EQ(gs->carselectiontext->text, "0");
    EXPECT_EQ(gs->totalcashyouhave->text, "0");
    EXPECT_FALSE(buyShown());
    EXPECT_FALSE(lockShown(0));
    for (int i = 1; i < 4; ++i) EXPECT_TRUE(lockShown(i)) << "gun " << i;
    EXPECT_TRUE(car(0).activeSelf());
    EXPECT_FALSE(car(1).activeSelf());
    EXPECT_FALSE(gs->currentGunLocked());
}

TEST_F(GunSelectionTest, StarterGunPopsUpFromATenthAndBouncesToFullSize) {
    open(kShopScene, [this] { build(); });
    step();
    const float early = car(0).transform().localScale().x;
    // One frame in, the scale has left its start of 0.1 but is still well short of full size.
    EXPECT_GE(early, 0.1f);
    EXPECT_LT(early, 0.5f);
    run(0.6);
    EXPECT_FLOAT_EQ(car(0).transform().localScale().x, 1.f);
}

// Gun 1 costs 50. A balance of exactly 50 buys nothing and stays 50, while 51 buys the gun and
// leaves 1.
TEST_F(GunSelectionTest, APurchaseNeedsABalanceStrictlyAboveThePrice) {
    struct Case {
        int balance;
        bool bought;
        int left;
    };
    for (const Case& k : {Case{50, false, 50}, Case{51, true, 1}}) {
        SCOPED_TRACE(k.balance);
        engine.prefs().setInt("TotalReward", k.balance);
        // Both cases run on one engine, so ownership and the equipped gun are put back before the
        // shop is opened again. EquipGuns starts at 0, so the 1 expected below must have been
        // written by the shop.
        engine.prefs().setInt("Car1", 0);
        engine.prefs().setInt("EquipGuns", 0);
        openShop();
        gs->SelectGunInside(1);
        step();
        EXPECT_EQ(gs->carselectiontext->text, "50");
        EXPECT_TRUE(buyShown());
        EXPECT_EQ(pref("EquipGuns"), 1) << "a gun not owned is not equipped";
        gs->BuyButton();
        // The balance and the ownership change inside BuyButton itself; the label, button, lock
        // and equipped gun are checked after a frame.
        EXPECT_EQ(pref("TotalReward"), k.left);
        EXPECT_EQ(pref("Car1"), k.bought ? 1 : 0);
        step();
        EXPECT_EQ(gs->totalcashyouhave->text, std::to_string(k.left));
        EXPECT_EQ(buyShown(), !k.bought);
        EXPECT_EQ(lockShown(1), !k.bought);
        EXPECT_EQ(pref("EquipGuns"), k.bought ? 2 : 1);
    }
}

// Gun 3 takes 400 of the 450. The 50 left over does not pay for gun 2, which stays on show with
// its buy button while gun 3 remains equipped as number 4.
TEST_F(GunSelectionTest, FourHundredFiftyBuysTheBestGunAndThenNotTheThird) {
    engine.prefs().setInt("TotalReward", 450);
    openShop();
    gs->SelectGunInside(3);
    gs->BuyButton();
    step();
    EXPECT_EQ(pref("TotalReward"), 50);
    EXPECT_EQ(pref("EquipGuns"), 4);
    gs->SelectGunInside(2);
    gs->BuyButton();
    step();
    EXPECT_EQ(pref("TotalReward"), 50);
    EXPECT_EQ(pref("Car2"), 0);
    EXPECT_TRUE(buyShown());
    EXPECT_EQ(pref("EquipGuns"), 4) << "the last owned gun shown stays equipped";
}

TEST_F(GunSelectionTest, PressingTheGunOnShowOnlyClicks) {
    openShop();
    run(0.6);  // the pop-up is over
    const int before = voices();
    gs->SelectGunInside(0);
    EXPECT_EQ(voices(), before + 1) << "one click";
    // No frame is stepped after the call, so a restarted pop-up would show here as a scale of 0.1.
    EXPECT_FLOAT_EQ(car(0).transform().localScale().x, 1.f) << "no second bounce";
    EXPECT_TRUE(car(0).activeSelf());
    EXPECT_EQ(gs->currentGun(), 0);
}

TEST_F(GunSelectionTest, ShowingAnotherGunSwapsModelsAndRestartsItsPopUp) {
    openShop();
    gs->SelectGunInside(1);
    EXPECT_FALSE(car(0).activeSelf());
    EXPECT_TRUE(car(1).activeSelf());
    // Stops gun 1 partway through its pop-up. Coming back to it must begin again at 0.1 instead of
    // carrying on from there, and the unfinished first run must not keep it from settling at 1.
    run(0.2);
    gs->SelectGunInside(2);
    gs->SelectGunInside(1);
    EXPECT_FLOAT_EQ(car(1).transform().localScale().x, 0.1f);
    EXPECT_FALSE(car(2).activeSelf());
    run(0.6);
    EXPECT_FLOAT_EQ(car(1).transform().localScale().x, 1.f);
}

TEST_F(GunSelectionTest, BarsGlideTowardTheShownGunsSpecs) {
    openShop();
    // Long enough for the bars to come from empty to within the tolerance of gun 0's specs; the
    // glide slows as the gap shrinks, hence NEAR.
    run(5.0);
    EXPECT_NEAR(bars[0]->fillAmount, 0.6f, 1e-4f);
    EXPECT_NEAR(bars[3]->fillAmount, 0.6f, 1e-4f);
    gs->SelectGunInside(3);
    step(1, 0.05);  // closes 4 x 0.05 = a fifth of the gap
    // From 0.5 toward 0.95 the gap is 0.45; a fifth of it is 0.09, so the bar stands at 0.59.
    EXPECT_NEAR(bars[2]->fillAmount, 0.5f + (0.95f - 0.5f) * 0.2f, 1e-5f);
    // 4 x 0.5 would be twice the gap, so the share has to be capped at the whole of it or the bar
    // would overshoot.
    step(1, 0.5);  // a long frame lands exactly
    EXPECT_FLOAT_EQ(bars[2]->fillAmount, 0.95f);
    EXPECT_FLOAT_EQ(bars[1]->fillAmount, 0.99f);
}

TEST_F(GunSelectionTest, TapOnTheModelOpensLevelSelectionOnlyWhenTheGunIsOwned) {
    openShop();
    gs->SelectGunInside(2);  // not owned
    step();
    tap(kScreenCentre);
    EXPECT_FALSE(engine.loadPending());
    gs->SelectGunInside(0);
    step();
    tap(kScreenCorner);
    EXPECT_FALSE(engine.loadPending()) << "a tap beside the model";
    // The frame stepped inside tap() both sees the press and carries out the load, so the new
    // scene is already active here.
    tap(kScreenCentre);
    EXPECT_EQ(engine.activeSceneIndex(), 3);
}

TEST_F(GunSelectionTest, FirstTouchOnTheOwnedModelOpensLevelSelection) {
    openShop();
    InputEvent touch{InputEvent::Kind::TouchDown};
    touch.value = kScreenCentre;
    engine.input().queue(touch);
    // The touch is sent without any mouse event, so it has to open the scene by itself, within one
    // frame.
    EXPECT_EQ(sceneAfterFrame(), 3);
}

TEST_F(GunSelectionTest, APressOnAButtonOverTheModelStaysWithTheButton) {
    openShop();
    int clicks = 0;
    ui::makeButton(*canvasObject, "SelectButton", "SELECT", ui::Place::center(vec2(200, 80))).button->onClick.add([&] {
        ++clicks;
    });
    step();
    tap(kScreenCentre);
    step();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(engine.loadPending()) << "the mouse press went through the button to the model";

    finger(InputEvent::Kind::TouchDown, 3, kScreenCentre);
    step();
    EXPECT_FALSE(engine.loadPending()) << "the touch went through the button to the model";
    finger(InputEvent::Kind::TouchUp, 3, kScreenCentre);
    step();
    EXPECT_EQ(clicks, 2);
}

// Gun 3 is not owned on a fresh store, so tapping its model would do nothing, yet the Select
// button still moves on. The equipped gun remains the starter, so the mission does not get an
// unbought one from here.
TEST_F(GunSelectionTest, SelectIgnoresOwnershipAndBackReturnsToTheMenu) {
    openShop();
    gs->SelectGunInside(3);
    step();
    gs->SelectButton();
    EXPECT_EQ(sceneAfterFrame(), 3);
    EXPECT_EQ(pref("EquipGuns"), 1);

    openShop();
    const int before = voices();
    gs->BackButton();
    EXPECT_EQ(voices(), before + 1);
    EXPECT_EQ(sceneAfterFrame(), 1);
}

TEST_F(GunSelectionTest, AGunNumberOutsideTheShopIsLoggedAndIgnored) {
    openShop();
    // The two nearest numbers out of range: one past the last gun and one below the first. Each
    // leaves its own log line and the gun on show stays.
    gs->SelectGunInside(4);
    gs->SelectGunInside(-1);
    EXPECT_EQ(logsWith("is not a gun").size(), 2u);
    step();
    EXPECT_EQ(gs->currentGun(), 0);
    EXPECT_TRUE(car(0).activeSelf());
}

}  // namespace
}  // namespace sp::test
