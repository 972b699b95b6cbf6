/*
 * Watches the player's hit points and puts out a set of aid boxes when they drop below the
 * threshold. spawn blocks another set while boxes are out, and boxplaced counts those left. Each
 * used box reports through Remove_Box, and the last report schedules GiveDelay, which clears
 * spawn.
 */
#include "actors/HealthManager.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/kit/KitAidPickup.h"
#include "platform/kit/KitPlayer.h"

namespace sp {

HealthManager::HealthManager() {
    exposeMethod("Remove_Box", [this] { Remove_Box(); });
    // invoke finds this method by its name, so the text here and in Remove_Box must match.
    exposeMethod("GiveDelay", [this] { GiveDelay(); });
}

void HealthManager::start() {
    kitplayer = object().getComponent<KitPlayer>();
    if (!kitplayer) logWarning("HealthManager on '", object().name(), "': no KitPlayer on this object; no boxes");
}

void HealthManager::update() {
    KitPlayer* player = kitplayer.get();
    if (!player || spawn) return;
    // The test is strict: with a threshold of 30, 29.5 places boxes and 30 does not.
    if (!(player->hitPoints < static_cast<float>(healththreshold))) return;
    placeBoxes();
    spawn = true;
}

void HealthManager::placeBoxes() {
    Engine& e = engine();
    for (size_t i = 0; i < boxPositions.size(); ++i) {
        Transform* spot = boxPositions[i].get();
        if (!spot) {
            logWarning("HealthManager: box spot ", i, " is not set; no box there");
            continue;
        }
        SceneObject* box = e.instantiate(healthAid, spot->position(), spot->rotation());
        if (!box) continue;
        // The pickup needs this link to call Remove_Box.
        if (KitAidPickup* pickup = box->getComponent<KitAidPickup>())
            pickup->healtmanager = this;
        else
            logWarning("HealthManager: the box template '", healthAid.name, "' has no KitAidPickup; it never reports");
        ++boxplaced;
    }
}

void HealthManager::Remove_Box() {
    --boxplaced;
    // With three boxes the count goes 2, 1, 0 and only the third call starts the delay. A player
    // still below the threshold when it ends gets a new set.
    if (boxplaced == 0) invoke("GiveDelay", kRearmSeconds);
}

void HealthManager::GiveDelay() { spawn = false; }

}  // namespace sp
