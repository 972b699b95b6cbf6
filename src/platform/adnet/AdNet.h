// The ad network clients module: include this for everything the game's ad code needs.
#pragma once

#include "platform/adnet/AdCalls.h"
#include "platform/adnet/AdCard.h"
#include "platform/adnet/AdNetworks.h"
#include "platform/adnet/AdTypes.h"
#include "platform/adnet/AutoInterstitialNetwork.h"
#include "platform/adnet/CachedInterstitialNetwork.h"
#include "platform/adnet/DisplayAdNetwork.h"
#include "platform/adnet/MainLoopQueue.h"
#include "platform/adnet/PublisherSettings.h"
#include "platform/adnet/VideoAdNetwork.h"
