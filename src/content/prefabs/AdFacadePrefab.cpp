/*
 * Adds the facade component to a new object and copies four account ids into it from the engine's
 * publisher settings. Without the ad networks it logs a warning and still returns the component,
 * so callers always get a reference.
 */
#include "content/prefabs/AdFacadePrefab.h"

#include "ads/adstest.h"
#include "platform/adnet/AdNetworks.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace sp {

adstest& placeAdFacade(Engine& engine) {
    adstest& facade = engine.createObject("adstest").addComponent<adstest>();
    const AdNetworks* ads = AdNetworks::of(engine);
    if (!ads) {
        logWarning("ad facade placed without the ad networks; its account ids stay empty");
        return facade;
    }
    const PublisherSettings& p = ads->publisher();
    facade.DisplayBannerId = p.displayBannerId;
    facade.DisplayInterstitialId = p.displayInterstitialId;
    facade.VideoGameId = p.videoGameId;
    facade.DisplayAppId = p.displayAppId;
    return facade;
}

}  // namespace sp
