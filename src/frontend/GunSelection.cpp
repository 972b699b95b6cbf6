#include "frontend/GunSelection.h"

#include <algorithm>
#include <string>

#include "ads/adstest.h"
#include "ids/GameIds.h"
#include "platform/audio/scene/AudioComponents.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/scene/PhysicsSystem.h"
#include "platform/render/scene/RenderComponents.h"
#include "platform/tween/scene/TweenSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace sp {
namespace {

// Price per gun, in the same order as the spec rows and the Cars models.
constexpr std::array<int, GunSelection::kGunCount> kGunPoints = {0, 50, 200, 400};
// One row per gun and one column per spec bar, as fill shares from 0 to 1.
constexpr std::array<std::array<float, GunSelection::kSpecCount>, GunSelection::kGunCount> kCarSpecs = {{
    {0.6f, 0.7f, 0.5f, 0.6f},
    {0.7f, 0.8f, 0.7f, 0.75f},
    {0.9f, 0.95f, 0.75f, 0.65f},
    {0.95f, 0.99f, 0.95f, 0.9f},
}};

constexpr float kPopScale = 0.1f;
constexpr float kPopSeconds = 0.5f;  // game time
constexpr float kBarSpeed = 4.f;     // share of the gap closed per second
// Far beyond any shop scene: the tap ray is meant to be unlimited.
constexpr float kRayLength = 1e6f;

}  // namespace

GunSelection::GunSelection() {
    // The fallback -1 is no gun, so SelectGunInside rejects it with an error.
    exposeMethod("SelectGunInside", [this](const MessageArg& a) { SelectGunInside(messageInt(a, -1)); });
    exposeMethod("BuyButton", [this] { BuyButton(); });
    exposeMethod("SelectButton", [this] { SelectButton(); });
    exposeMethod("BackButton", [this] { BackButton(); });
}

int GunSelection::price(int gun) const { return gun >= 0 && gun < kGunCount ? gunPoints[static_cast<size_t>(gun)] : 0; }

// The model of a gun, or nullptr when the slot is out of range or empty. Both cases share one
// report key per gun, and callers must check the result.
SceneObject* GunSelection::gunModel(int gun) {
    if (gun < 0 || gun >= static_cast<int>(Cars.size())) {
        engine().reportOnce(concat("GunSelection:car", gun), concat("GunSelection: no gun model ", gun, " in Cars"));
        return nullptr;
    }
    SceneObject* model = Cars[static_cast<size_t>(gun)].get();
    if (!model) engine().reportOnce(concat("GunSelection:car", gun), concat("GunSelection: Cars", gun, " is empty"));
    return model;
}

void GunSelection::start() {
    engine().timeScale().setBase(1.f);
    gunPoints = kGunPoints;
    carspecs = kCarSpecs;
    Currentindex = 0;
    IscurrentGunLocked = false;
    engine().prefs().setInt(ids::key(ids::kCarPrefix, 0), 1);
    if (Specs.size() > kSpecCount)
        logWarning("GunSelection: ", Specs.size(), " spec bars but only ", kSpecCount,
                   " specs; the rest stay as they are");
    AnimateGun(0);
}

void GunSelection::AnimateGun(int currentGun) {
    SceneObject* model = gunModel(currentGun);
    if (!model) return;
    // Shrinks the model to a tenth and lets the tween bounce it back to full size. If no tween
    // starts, the scale must be set to 1 by hand or the gun would stay tiny.
    model->transform().setLocalScale(vec3(kPopScale));
    if (!tween::scale(model->transform(), vec3(1.f), kPopSeconds, Ease::OutBounce)) {
        engine().reportOnce("GunSelection:tween", "GunSelection: no tweener; the gun model pops to full size at once");
        model->transform().setLocalScale(vec3(1.f));
    }
}

void GunSelection::update() {
    if (engine().input().getButtonDown("Back")) {
        BackButton();
        return;
    }
    PrefStore& prefs = engine().prefs();
    if (ui::Text* t = carselectiontext.get()) t->text = std::to_string(gunPoints[static_cast<size_t>(Currentindex)]);
    if (ui::Text* t = totalcashyouhave.get()) t->text = std::to_string(prefs.getInt(ids::kTotalReward));
    GenerateRayCast();

    const float k = std::min(1.f, kBarSpeed * engine().time().deltaTime);
    const size_t bars = std::min(Specs.size(), static_cast<size_t>(kSpecCount));
    for (size_t i = 0; i < bars; ++i) {
        SceneObject* bar = Specs[i].get();
        ui::Image* image = bar ? bar->getComponent<ui::Image>() : nullptr;
        if (!image) {
            engine().reportOnce(concat("GunSelection:spec", i), concat("GunSelection: spec bar ", i, " has no image"));
            continue;
        }
        const float target = carspecs[static_cast<size_t>(Currentindex)][i];
        image->fillAmount += (target - image->fillAmount) * k;
    }

    const bool owned = prefs.getInt(ids::key(ids::kCarPrefix, Currentindex)) == 1;
    IscurrentGunLocked = !owned;
    if (Transform* buy = buybutton.get()) buy->object().setActive(!owned);
    if (owned) prefs.setInt(ids::kEquipGuns, Currentindex + 1);
    ShowLocks();
}

void GunSelection::GenerateRayCast() {
    Input& in = engine().input();
    // A press the canvas took (BUY, SELECT, a gun button) is not also a tap on the model behind it.
    bool pressed = in.getMouseButtonDown(0) && !in.pointerOnUi(-1);
    vec2 pointer = in.mousePosition();
    if (!pressed && in.touchCount() > 0 && in.touches()[0].phase == TouchPhase::Began &&
        !in.pointerOnUi(in.touches()[0].fingerId)) {
        pressed = true;
        pointer = in.touches()[0].position;
    }
    if (!pressed) return;
    SceneCamera* cam = SceneCamera::main(engine());
    PhysicsSystem* physics = PhysicsSystem::of(engine());
    if (!cam || !physics) {
        engine().reportOnce("GunSelection:ray", "GunSelection: no main camera or physics; taps on the gun do nothing");
        return;
    }
    const vec3 origin = cam->transform().position();
    const vec3 direction = cam->screenPointToRayDirection(pointer);
    if (!physics->raycast(origin, direction, kRayLength, mask)) return;
    if (IscurrentGunLocked) return;
    click();
    engine().loadScene(ids::kLevelSelectionScene);
}

void GunSelection::ShowLocks() {
    for (size_t i = 0; i < locks.size(); ++i) {
        Transform* lock = locks[i].get();
        if (!lock) {
            engine().reportOnce(concat("GunSelection:lock", i), concat("GunSelection: locks", i, " is empty"));
            continue;
        }
        lock->object().setActive(engine().prefs().getInt(ids::key(ids::kCarPrefix, static_cast<int>(i))) != 1);
    }
}

void GunSelection::click() {
    AudioSource* source = object().getComponent<AudioSource>();
    // An added source stays on the object, so later clicks find it and add no more.
    if (!source) {
        // A shop without a source still clicks: it gets a flat one.
        source = &object().addComponent<AudioSource>();
        source->spatialBlend = 0.f;
    }
    source->playOneShot(buttonClick);
}

// Switches the shown gun. The click sounds even for a rejected or repeated choice, but only a real
// change moves Currentindex, swaps the models and restarts the pop.
void GunSelection::SelectGunInside(int currentGun) {
    click();
    if (currentGun < 0 || currentGun >= kGunCount) {
        logError("GunSelection: SelectGunInside(", currentGun, ") is not a gun; the guns are 0 to ", kGunCount - 1);
        return;
    }
    if (currentGun == previous) return;
    Currentindex = currentGun;
    if (SceneObject* old = gunModel(previous)) old->setActive(false);
    // Scaled down before it is activated, so the model does not first appear at full size.
    AnimateGun(currentGun);
    if (SceneObject* shown = gunModel(currentGun)) shown->setActive(true);
    previous = currentGun;
}

void GunSelection::BuyButton() {
    click();
    CheckLocked(Currentindex);
}

void GunSelection::CheckLocked(int current) {
    PrefStore& prefs = engine().prefs();
    const int balance = prefs.getInt(ids::kTotalReward);
    const int cost = gunPoints[static_cast<size_t>(current)];
    if (balance <= cost) return;
    prefs.setInt(ids::kTotalReward, balance - cost);
    prefs.setInt(ids::key(ids::kCarPrefix, current), 1);
    logInfo("GunSelection: bought gun ", current, "; balance ", balance - cost);
}

void GunSelection::SelectButton() {
    click();
    engine().loadScene(ids::kLevelSelectionScene);
}

void GunSelection::BackButton() {
    if (adstest* ads = adstest::Instance()) ads->HideDisplayBanner();
    click();
    engine().loadScene(ids::kMainMenuScene);
}

}  // namespace sp
