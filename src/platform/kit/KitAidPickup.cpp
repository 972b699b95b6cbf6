#include "platform/kit/KitAidPickup.h"

#include "platform/audio/scene/AudioComponents.h"
#include "platform/audio/scene/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/kit/KitPlayer.h"
#include "platform/physics/scene/PhysicsComponents.h"

namespace sp {

void KitAidPickup::onTriggerStay(Collider& other) {
    KitPlayer* player = other.object().getComponentInParent<KitPlayer>();
    if (!player || player->dead || usedUp_) return;
    Use(*player);
}

bool KitAidPickup::Use(KitPlayer& player) {
    if (usedUp_) return false;
    if (player.hitPoints >= player.maxHitPoints) {
        // The player standing in the box is one long use: it does not nag every physics step.
        const double now = engine().time().time;
        if (now - fullSoundAt_ >= fullHealthRepeat) {
            fullSoundAt_ = now;
            play(fullHealthSound);
        }
        return false;
    }
    player.Heal(amount, true);  // the box plays its own sound
    play(pickupSound);
    if (!removeOnUse) return true;
    usedUp_ = true;
    if (Component* manager = healtmanager.get())
        if (!manager->callMethod("Remove_Box"))
            logWarning("aid box '", object().name(), "': its manager ", manager->typeName(), " has no Remove_Box");
    engine().destroy(object());
    return true;
}

void KitAidPickup::play(const ClipPtr& clip) {
    if (!clip) return;
    // The box may be gone next frame, so the sound is not tied to a source of its own.
    if (auto* source = object().getComponent<AudioSource>()) {
        source->playOneShot(clip);
    } else if (AudioSystem* audio = AudioSystem::of(engine())) {
        audio->mixer().playOneShot(clip, 1.f, Spatial{transform().position(), 1.f, 30.f});
    }
}

}  // namespace sp
