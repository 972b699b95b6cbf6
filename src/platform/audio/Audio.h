// The audio server's public surface.
#pragma once

#include "platform/audio/AudioBackend.h"
#include "platform/audio/Clip.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/SdlAudioDevice.h"
