// A fresh engine with physics, audio and the UI for the dressing, and small helpers to build it.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/Clip.h"
#include "platform/audio/scene/AudioComponents.h"
#include "platform/audio/scene/AudioSystem.h"
#include "platform/physics/scene/PhysicsComponents.h"
#include "platform/physics/scene/PhysicsSystem.h"
#include "platform/render/scene/RenderComponents.h"
#include "platform/ui/Ui.h"
#include "support/EngineFixture.h"

namespace sp::test {

class DressingFixture : public EngineFixture {
protected:
    DressingFixture()
        : physics(engine.addSystem<PhysicsSystem>(engine)), audio(engine.addSystem<AudioSystem>(engine, false)) {
        engine.addSystem<ui::UiSystem>(engine);
    }

    SceneObject& at(const std::string& name, const vec3& position) {
        SceneObject& o = engine.createObject(name);
        o.transform().setPosition(position);
        return o;
    }

    /// A 1 kg box body resting on nothing (gravity off) so only pushes move it.
    Rigidbody& floatingBody(const std::string& name, const vec3& position) {
        SceneObject& o = at(name, position);
        o.addComponent<BoxCollider>(vec3(0.4f));
        auto& rb = o.addComponent<Rigidbody>();
        rb.useGravity = false;
        return rb;
    }

    /// n clips of one second each.
    static std::vector<ClipPtr> clips(int n) {
        std::vector<ClipPtr> out;
        for (int i = 0; i < n; ++i) out.push_back(makeClip("clip" + std::to_string(i), std::vector<float>(44100, 0.2f)));
        return out;
    }

    int countNamed(const std::string& name) const {
        int n = 0;
        for (SceneObject* o : engine.objects())
            if (o->alive() && o->name() == name) ++n;
        return n;
    }

    PhysicsSystem& physics;
    AudioSystem& audio;
};

}  // namespace sp::test
