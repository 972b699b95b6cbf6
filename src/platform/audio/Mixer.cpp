#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/engine/Log.h"

namespace sp {
namespace {

constexpr float kMinPitch = 0.01f;
constexpr float kMaxPitch = 16.0f;

float checkedVolume(float v) {
    if (!std::isfinite(v)) {
        logWarning("audio: volume ", v, " is not a number; using 0");
        return 0.0f;
    }
    return std::clamp(v, 0.0f, 1.0f);
}

float checkedPitch(float p) {
    if (!std::isfinite(p)) {
        logWarning("audio: pitch ", p, " is not a number; using 1");
        return 1.0f;
    }
    if (p < kMinPitch || p > kMaxPitch) {
        logWarning("audio: pitch ", p, " out of range; clamped to [", kMinPitch, ", ", kMaxPitch, "]");
        return std::clamp(p, kMinPitch, kMaxPitch);
    }
    return p;
}

Spatial checkedSpatial(Spatial s) {
    // The negated comparisons also catch NaN, which becomes 0 here and the minimum distance below.
    // Afterwards 0 <= min <= max holds for every spatial voice.
    if (!(s.minDistance >= 0.0f)) s.minDistance = 0.0f;
    if (!(s.maxDistance >= s.minDistance)) {
        logWarning("audio: max distance ", s.maxDistance, " below min distance ", s.minDistance,
                   "; the source cuts off at min distance");
        s.maxDistance = s.minDistance;
    }
    return s;
}

}  // namespace

Mixer::Mixer(int maxVoices) {
    if (maxVoices < 1) {
        logWarning("audio: mixer asked for ", maxVoices, " voices; using ", kDefaultVoices);
        maxVoices = kDefaultVoices;
    }
    voices_.resize(static_cast<size_t>(maxVoices));
}

// When both distances are equal one of the two early returns applies, so the division never sees a
// zero range. With min 5 and max 25, a distance of 10 gives 15 / 20 = 0.75.
float Mixer::rollOff(float distance, float minDistance, float maxDistance) {
    if (distance <= minDistance) return 1.0f;
    if (distance >= maxDistance) return 0.0f;
    return (maxDistance - distance) / (maxDistance - minDistance);
}

Mixer::Voice* Mixer::find(VoiceId id) {
    if (!id.valid() || id.slot >= voices_.size()) return nullptr;
    Voice& v = voices_[id.slot];
    // The generation must match as well, or an old id would control whichever sound took over its
    // slot.
    return v.active && v.generation == id.generation ? &v : nullptr;
}

const Mixer::Voice* Mixer::find(VoiceId id) const { return const_cast<Mixer*>(this)->find(id); }

// Picks the lowest idle slot, else the one-shot that started first, else -1. The loop runs through
// the whole pool even after finding an idle slot, so that every ended voice gives up its clip.
int Mixer::freeSlotLocked() {
    int free = -1;
    int oldestOneShot = -1;
    for (size_t i = 0; i < voices_.size(); ++i) {
        Voice& v = voices_[i];
        if (!v.active) {
            v.clip.reset();  // voices the audio thread ended still hold their clip
            if (free < 0) free = static_cast<int>(i);
        } else if (v.oneShot && (oldestOneShot < 0 || v.started < voices_[oldestOneShot].started)) {
            oldestOneShot = static_cast<int>(i);
        }
    }
    return free >= 0 ? free : oldestOneShot;
}

VoiceId Mixer::play(ClipPtr clip, const PlayParams& params) {
    if (!clip) {
        logWarning("audio: play called without a clip");
        return {};
    }
    if (clip->samples.empty() || clip->sampleRate <= 0) {
        logWarning("audio: clip '", clip->name, "' has no samples; not played");
        return {};
    }
    const float volume = checkedVolume(params.volume);
    const float pitch = checkedPitch(params.pitch);
    std::optional<Spatial> spatial;
    if (params.spatial) spatial = checkedSpatial(*params.spatial);

    std::lock_guard lock(mutex_);
    const int slot = freeSlotLocked();
    if (slot < 0) {
        if (!warnedFull_)
            logWarning("audio: all ", voices_.size(), " voices busy with looping or held sounds; '", clip->name,
                       "' dropped");
        warnedFull_ = true;
        return {};
    }
    warnedFull_ = false;
    Voice& v = voices_[static_cast<size_t>(slot)];
    v.clip = std::move(clip);
    if (++v.generation == 0) v.generation = 1;
    v.started = nextStart_++;
    v.active = true;
    v.loop = params.loop;
    v.oneShot = params.oneShot;
    v.fresh = true;
    v.volume = volume;
    v.pitch = pitch;
    v.cursor = 0.0;
    v.spatial = spatial;
    v.lastGain = {};
    return {static_cast<uint32_t>(slot), v.generation};
}

VoiceId Mixer::playOneShot(ClipPtr clip, float volume, std::optional<Spatial> at) {
    PlayParams p;
    p.volume = volume;
    p.oneShot = true;
    p.spatial = at;
    return play(std::move(clip), p);
}

void Mixer::stop(VoiceId id) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(id)) {
        v->active = false;
        v->clip.reset();
    }
}

void Mixer::stopAll() {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        v.active = false;
        v.clip.reset();
    }
}

void Mixer::setVolume(VoiceId id, float volume) {
    volume = checkedVolume(volume);
    std::lock_guard lock(mutex_);
    if (Voice* v = find(id)) v->volume = volume;
}

void Mixer::setPitch(VoiceId id, float pitch) {
    pitch = checkedPitch(pitch);
    std::lock_guard lock(mutex_);
    if (Voice* v = find(id)) v->pitch = pitch;
}

void Mixer::setLoop(VoiceId id, bool loop) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(id)) v->loop = loop;
}

void Mixer::setSpatial(VoiceId id, std::optional<Spatial> spatial) {
    if (spatial) spatial = checkedSpatial(*spatial);
    std::lock_guard lock(mutex_);
    if (Voice* v = find(id)) v->spatial = spatial;
}

void Mixer::setPosition(VoiceId id, const glm::vec3& position) {
    std::lock_guard lock(mutex_);
    Voice* v = find(id);
    if (v && v->spatial) v->spatial->position = position;
}

bool Mixer::isPlaying(VoiceId id) const {
    std::lock_guard lock(mutex_);
    return find(id) != nullptr;
}

double Mixer::time(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = find(id);
    // An active voice still has its clip, and play() refused rates of 0 or less, so the division
    // is sound.
    return v ? v->cursor / v->clip->sampleRate : 0.0;
}

int Mixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; }));
}

StereoGain Mixer::gain(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = find(id);
    return v ? targetGainLocked(*v) : StereoGain{};
}

// Computes the gain a voice should reach now, without the ramp that mix() applies towards it. The
// caller holds the mutex.
StereoGain Mixer::targetGainLocked(const Voice& v) const {
    const float global = listenerOn_ && !muted_ ? master_ : 0.0f;
    float g = v.volume * global;
    float pan = 0.0f;
    if (v.spatial && g > 0.0f) {
        const glm::vec3 offset = v.spatial->position - listenerPos_;
        const float d = glm::length(offset);
        g *= rollOff(d, v.spatial->minDistance, v.spatial->maxDistance);
        // The pan is the cosine between the source direction and the listener's right: 1 is hard
        // right, -1 hard left, 0 ahead or behind. A source on top of the listener has no direction
        // and stays centred.
        if (d > 1e-4f) pan = std::clamp(glm::dot(offset / d, listenerRight_), -1.0f, 1.0f);
    }
    // Only the far ear is lowered: at pan 1 the left gets 0.2 g and the right keeps g.
    return {g * (1.0f - kPanDepth * std::max(pan, 0.0f)), g * (1.0f - kPanDepth * std::max(-pan, 0.0f))};
}

void Mixer::setListener(const glm::vec3& position, const glm::quat& orientation) {
    const glm::vec3 right = orientation * glm::vec3(1.0f, 0.0f, 0.0f);
    const float len = glm::length(right);
    std::lock_guard lock(mutex_);
    listenerPos_ = position;
    // A zero or NaN orientation keeps the previous right vector, so the pan stays finite.
    if (std::isfinite(len) && len > 1e-6f) listenerRight_ = right / len;
}

void Mixer::setListenerEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    listenerOn_ = enabled;
}

bool Mixer::listenerEnabled() const {
    std::lock_guard lock(mutex_);
    return listenerOn_;
}

void Mixer::setMasterVolume(float volume) {
    volume = checkedVolume(volume);
    std::lock_guard lock(mutex_);
    master_ = volume;
}

float Mixer::masterVolume() const {
    std::lock_guard lock(mutex_);
    return master_;
}

void Mixer::setMuted(bool muted) {
    std::lock_guard lock(mutex_);
    muted_ = muted;
}

bool Mixer::muted() const {
    std::lock_guard lock(mutex_);
    return muted_;
}

void Mixer::setOutputRate(int hz) {
    // mix() divides by this rate, so the range check also keeps zero out; a rejected value leaves
    // the old rate in force.
    if (hz < 8000 || hz > 384000) {
        logWarning("audio: output rate ", hz, " Hz ignored");
        return;
    }
    std::lock_guard lock(mutex_);
    outputRate_ = hz;
}

int Mixer::outputRate() const {
    std::lock_guard lock(mutex_);
    return outputRate_;
}

// Moves a voice and returns false once it has ended. The caller holds the mutex.
bool Mixer::moveCursor(Voice& v, double clipSamples) {
    const auto n = static_cast<double>(v.clip->samples.size());
    v.cursor += clipSamples;
    if (v.cursor < n) return true;
    if (v.loop) {
        // The remainder carries over, so loops do not drift, and a step longer than the clip works
        // too: position 250 in 100 samples becomes 50.
        v.cursor = std::fmod(v.cursor, n);
        return true;
    }
    // The clip is kept, since dropping the last reference here could free memory on the audio
    // thread.
    v.active = false;
    return false;
}

void Mixer::advance(double seconds) {
    // A negative step could put the cursor before the first sample, where mix() could not index
    // it.
    if (!std::isfinite(seconds) || seconds < 0.0) {
        logWarning("audio: advance by ", seconds, " s ignored");
        return;
    }
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        if (v.active) moveCursor(v, seconds * v.pitch * v.clip->sampleRate);
    }
}

void Mixer::mix(float* out, int frames) {
    if (frames <= 0 || !out) return;
    // Voices add into the buffer, so it must start at zero; this is also the silence left after a
    // voice ends mid-block.
    std::fill(out, out + 2 * static_cast<size_t>(frames), 0.0f);
    std::lock_guard lock(mutex_);
    const double outRate = outputRate_;
    for (Voice& v : voices_) {
        if (!v.active) continue;
        const StereoGain target = targetGainLocked(v);
        // A new voice starts at its target so that its attack is not faded in; others continue
        // from where the last block ended.
        const StereoGain start = v.fresh ? target : v.lastGain;
        v.fresh = false;
        v.lastGain = target;
        // Clip samples per output frame: a 44100 Hz clip at pitch 1 on a 48000 Hz device moves
        // 0.91875.
        const double step = v.pitch * v.clip->sampleRate / outRate;
        // Both ends must be silent; a voice fading to zero still has this block to render.
        if (start.left == 0.0f && start.right == 0.0f && target.left == 0.0f && target.right == 0.0f) {
            moveCursor(v, step * frames);  // silent, but keeps time
            continue;
        }
        // Ramp gains over the block so moving sources and volume changes do not click.
        const float dl = target.left - start.left;
        const float dr = target.right - start.right;
        const float perFrame = 1.0f / static_cast<float>(frames);
        const int16_t* s = v.clip->samples.data();
        const size_t n = v.clip->samples.size();
        constexpr float kUnit = 1.f / Clip::kFullScale;
        for (int f = 0; f < frames; ++f) {
            const auto i = static_cast<size_t>(v.cursor);
            const auto frac = static_cast<float>(v.cursor - static_cast<double>(i));
            const float a = s[i] * kUnit;
            // Past the last sample, a loop blends into its first sample and any other voice into
            // silence.
            const float b = (i + 1 < n ? s[i + 1] : (v.loop ? s[0] : 0)) * kUnit;
            // Linear interpolation: a cursor of 2.25 takes three quarters of sample 2 and one
            // quarter of sample 3.
            const float x = a + (b - a) * frac;
            // Runs from 1 / frames to 1, so the last frame lands on the target, which is the next
            // block's start.
            const float t = static_cast<float>(f + 1) * perFrame;
            const float gl = start.left + dl * t;
            const float gr = start.right + dr * t;
            out[2 * f] += x * gl;
            out[2 * f + 1] += x * gr;
            if (!moveCursor(v, step)) break;
        }
    }
    // Voices can add up beyond full scale: two at 0.8 make 1.6, which is cut to 1.
    for (size_t i = 0; i < 2 * static_cast<size_t>(frames); ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace sp
