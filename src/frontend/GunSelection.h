// The gun shop: one gun model on show with its spec bars, price and the coin balance; buying with
// coins, equipping the owned gun on show, and the way on to level selection or back to the menu.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/audio/Clip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace sp {

class SceneObject;
class Transform;
namespace ui {
class Text;
}  // namespace ui

class GunSelection : public Component {
public:
    static constexpr int kGunCount = 4;
    static constexpr int kSpecCount = 4;

    GunSelection();

    /// The four gun models; element i is gun i. Only the gun on show is active.
    std::vector<Ref<SceneObject>> Cars;
    /// Spec bars: objects with a canvas image whose fill amount shows one spec column (at most four).
    std::vector<Ref<SceneObject>> Specs;

private:
    int Currentindex = 0;
    bool IscurrentGunLocked = false;
    std::array<int, kGunCount> gunPoints{};
    std::array<std::array<float, kSpecCount>, kGunCount> carspecs{};

public:
    /// Lock overlays of the four gun buttons; element i belongs to gun i.
    std::vector<Ref<Transform>> locks;
    /// Played once on this object's audio source by every button operation.
    ClipPtr buttonClick;
    Ref<ui::Text> carselectiontext{"carselectiontext"};
    Ref<ui::Text> totalcashyouhave{"totalcashyouhave"};
    /// Shown while the gun on show is not owned.
    Ref<Transform> buybutton{"buybutton"};

private:
    int previous = 0;

public:
    /// Layers the tap-on-gun ray cast tests (the gun models' colliders).
    uint32_t mask = 0xFFFFFFFFu;

    // Button operations.
    /// Puts gun currentGun (0-3) on show.
    void SelectGunInside(int currentGun);
    /// Buys the gun on show when the balance is strictly greater than its price.
    void BuyButton();
    void SelectButton();
    void BackButton();

    /// First frame: time scale 1, the tables, gun 0 owned and popping up.
    void start() override;
    /// Once per frame: labels, the tap on the gun, the bars gliding, ownership and the equipped gun.
    void update() override;

    // Read-outs for tests and the drive protocol.
    int currentGun() const { return Currentindex; }
    bool currentGunLocked() const { return IscurrentGunLocked; }
    int price(int gun) const;

private:
    void AnimateGun(int currentGun);
    void GenerateRayCast();
    void ShowLocks();
    void CheckLocked(int current);
    void click();
    SceneObject* gunModel(int gun);
};

}  // namespace sp
