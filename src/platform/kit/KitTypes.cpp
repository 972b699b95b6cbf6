/*
 * Keeps noises in an engine system that is created on first use. emit() appends to the current
 * list and endFrame() turns that into the previous one, so a noise lasts until the end of the next
 * frame.
 */
#include "platform/kit/KitTypes.h"

#include "platform/engine/Engine.h"
#include "platform/engine/System.h"

namespace sp {
namespace {
// Noises live for two frames so that whoever runs before the shooter still hears it.
class NoiseSystem : public System {
public:
    void endFrame() override {
        previous.swap(current);
        current.clear();
        merged.clear();
    }
    const std::vector<KitNoise>& all() {
        if (merged.empty()) {
            merged = previous;
            merged.insert(merged.end(), current.begin(), current.end());
        }
        // The reference is to a shared list that the next emit() or endFrame() clears, so callers
        // should not keep it.
        return merged;
    }
    std::vector<KitNoise> previous, current, merged;
};

NoiseSystem& board(Engine& engine) {
    if (NoiseSystem* s = engine.system<NoiseSystem>()) return *s;
    return engine.addSystem<NoiseSystem>();
}
}  // namespace

void KitNoiseBoard::emit(Engine& engine, const KitNoise& noise) {
    NoiseSystem& b = board(engine);
    b.current.push_back(noise);
    b.merged.clear();
}

const std::vector<KitNoise>& KitNoiseBoard::recent(Engine& engine) { return board(engine).all(); }

}  // namespace sp
