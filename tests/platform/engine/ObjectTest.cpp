// Objects, refs, templates, removal, messages, lookup and scene loads.
#include <gtest/gtest.h>

#include <functional>

#include "support/EngineFixture.h"

namespace sp::test {
namespace {

// Checks scene objects from creation to removal, with small components as probes: Health and Armor
// both answer "Damage", one by losing hp and one by adding up, so a single message shows who
// received it. The tests build objects through the fixture's engine, advance it with step(), run()
// or runFrame(), and then read references, lookups and log lines. Removals and scene loads asked
// for between frames take effect at the end of a frame, so a frame must run between the request
// and the check of its result.
struct Health : Component {
    float hp = 100;
    int named = 0;
    Health() {
        exposeMethod("Damage", [this](const MessageArg& a) { hp -= messageFloat(a); });
        exposeMethod("setName", [this](const MessageArg& a) { named = messageInt(a); });
    }
};
struct Armor : Component {
    float absorbed = 0;
    Armor() {
        exposeMethod("Damage", [this](const MessageArg& a) { absorbed += messageFloat(a); });
    }
};
// The gap between updates and reached is the number of updates cut short by the throw, which is
// how a test sees that the rest of the step was skipped.
struct Holder : Component {
    // The label is what the unset reference test searches the log for, so the two strings must
    // change together.
    Ref<Health> target{"target"};
    int updates = 0;
    int reached = 0;
    void update() override {
        ++updates;
        target->hp -= 1;  // throws when unset: the rest of this step is skipped
        ++reached;
    }
};

class ObjectTest : public EngineFixture {};

TEST_F(ObjectTest, RefsReadEmptyAfterRemovalAlsoInsideATemplatesTree) {
    const Template enemy{"Enemy", [](SceneObject& root) {
                             root.addComponent<Health>();
                             // The child is made through the root's own engine, so the builder
                             // captures nothing from the test and the tree is complete when
                             // instantiate returns.
                             auto& head = root.engine().createObject("Head", &root.transform());
                             head.addComponent<Armor>();
                         }};
    SceneObject* e = engine.instantiate(enemy, vec3(1, 2, 3), quat(1, 0, 0, 0));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->name(), "Enemy(Clone)");
    EXPECT_TRUE(e->activeInHierarchy());
    EXPECT_EQ(e->transform().position(), vec3(1, 2, 3));
    // These references are taken before the removal and must not keep their targets alive:
    // afterwards each has to read empty, the ones to the child's parts included, though only the
    // root is destroyed.
    Ref<SceneObject> root = e;
    Ref<Health> health = e->getComponent<Health>();
    Ref<Armor> armor = e->getComponentInChildren<Armor>();
    Ref<Transform> head = e->transform().find("Head");
    ASSERT_TRUE(health && armor && head);

    engine.destroy(*e);
    EXPECT_TRUE(root && health && armor) << "alive until the end of the frame";
    step();
    EXPECT_FALSE(root);
    EXPECT_FALSE(health);
    EXPECT_FALSE(armor);
    EXPECT_FALSE(head);
    // The pointer itself must be null as well, so that code which fetches it once and tests it
    // never holds an old address.
    EXPECT_EQ(health.get(), nullptr);
    EXPECT_EQ(engine.find("Head"), nullptr);
}

TEST_F(ObjectTest, TwoInstancesOfATemplateAreIndependent) {
    const Template t{"Crate", [](SceneObject& root) { root.addComponent<Health>(); }};
    SceneObject* a = engine.instantiate(t);
    SceneObject* b = engine.instantiate(t);
    // Takes 30 from the first instance only: 100 - 30 = 70 there, while the second keeps 100.
    // State shared through the template would show up in both.
    a->sendMessage("Damage", 30.f);
    EXPECT_EQ(a->getComponent<Health>()->hp, 70.f);
    EXPECT_EQ(b->getComponent<Health>()->hp, 100.f);
    // A template without a builder function gives null and one log line with its name, not an
    // empty object.
    EXPECT_EQ(engine.instantiate(Template{"Empty", {}}), nullptr);
    EXPECT_EQ(logsWith("Empty").size(), 1u);
}

TEST_F(ObjectTest, FirstRemovalRequestWins) {
    auto& late = engine.createObject("late");
    // If the second request replaced the first, the object would already be gone after the single
    // step below. It has to last until the 1.0 s delay has passed.
    engine.destroy(late, 1.0f);
    engine.destroy(late);  // ignored: the delayed request came first
    step();
    EXPECT_TRUE(late.alive());
    run(1.0);
    EXPECT_EQ(engine.findAny("late"), nullptr);

    // The same rule the other way round: an immediate request cannot be put off by a later one
    // with a 5 s delay.
    auto& now = engine.createObject("now");
    Ref<SceneObject> r = &now;
    engine.destroy(now);
    engine.destroy(now, 5.f);
    step();
    EXPECT_FALSE(r);
}

TEST_F(ObjectTest, DelayedRemovalRunsOnGameTime) {
    auto& o = engine.createObject("o");
    Ref<SceneObject> r = &o;
    engine.destroy(o, 0.5f);
    // At scale 0 the two seconds run below add no game time, so the 0.5 s countdown must not move
    // at all.
    engine.time().timeScale = 0.f;
    run(2.0);
    EXPECT_TRUE(r);
    engine.time().timeScale = 1.f;
    // Runs 0.05 s past the delay, three frames at 60 per second, so rounding in the summed frame
    // times cannot decide the result.
    run(0.55);
    EXPECT_FALSE(r);
}

TEST_F(ObjectTest, MessagesReachEveryAnsweringComponentAndNoReceiverIsFine) {
    auto& body = engine.createObject("body");
    auto& h = body.addComponent<Health>();
    auto& a = body.addComponent<Armor>();
    auto& arm = engine.createObject("arm", &body.transform());
    auto& armArmor = arm.addComponent<Armor>();

    // Both components on the object answer the same name, and neither may stop the other: hp goes
    // from 100 to 90 and absorbed from 0 to 10.
    body.sendMessage("Damage", 10.f);
    EXPECT_EQ(h.hp, 90.f);
    EXPECT_EQ(a.absorbed, 10.f);
    EXPECT_EQ(armArmor.absorbed, 0.f) << "plain messages stay on the object";

    // Sent as an int though the handlers read a float, so the conversion is tested too. The
    // sender's own object is included: its armor takes 5, and the parent's hp goes from 90 to 85.
    arm.sendMessageUpwards("Damage", 5);
    EXPECT_EQ(armArmor.absorbed, 5.f);
    EXPECT_EQ(h.hp, 85.f) << "upwards reaches the ancestors";

    body.sendMessage("NobodyAnswers", 1);
    body.sendMessage("setName", 77);
    EXPECT_EQ(h.named, 77);
    EXPECT_TRUE(takeLogLines().empty()) << "a message without receivers is not an error";
}

TEST_F(ObjectTest, UnsetReferenceIsLoggedOnceAndTheStepSkipped) {
    auto& o = engine.createObject("Spawner");
    auto& holder = o.addComponent<Holder>();
    // The throw must stay inside the one update: three steps still give three calls, so a failing
    // component is neither switched off nor able to end the frame.
    step(3);
    EXPECT_EQ(holder.updates, 3);
    EXPECT_EQ(holder.reached, 0);
    auto lines = logsWith("target");
    // Three failed updates leave one line, and it has to name the object and the component type so
    // that the missing reference can be found.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Spawner"), std::string::npos);
    EXPECT_NE(lines[0].find("Holder"), std::string::npos);

    auto& t = engine.createObject("t").addComponent<Health>();
    // Setting the reference is enough to recover. Two steps then take hp from 100 to 98, and
    // reached counts both.
    holder.target = &t;
    step(2);
    EXPECT_EQ(holder.reached, 2);
    EXPECT_EQ(t.hp, 98.f);
}

TEST_F(ObjectTest, LookupByNamePathTagAndType) {
    auto& a = engine.createObject("Panel");
    auto& b = engine.createObject("Panel");
    auto& child = engine.createObject("Label", &b.transform());
    child.setTag("Player");
    // Switching off the first "Panel" separates the lookups: find passes over it and gives the
    // second, while findAny ignores the active flag and gives the first.
    a.setActive(false);
    EXPECT_EQ(engine.find("Panel"), &b) << "first active one";
    EXPECT_EQ(engine.findAny("Panel"), &a);
    // Each part of a path must match. The label's parent is the second panel, so "Panel/Label"
    // finds it and "Other/Label" does not, although a "Label" exists.
    EXPECT_EQ(engine.find("Panel/Label"), &child);
    EXPECT_EQ(engine.find("Other/Label"), nullptr);
    EXPECT_EQ(engine.findWithTag("Player"), &child);
    child.addComponent<Armor>();
    a.addComponent<Armor>();
    // The armor on the inactive panel is left out here. Passing true below includes inactive
    // objects and makes the count 2.
    EXPECT_EQ(engine.findObjectOfType<Armor>(), child.getComponent<Armor>());
    EXPECT_EQ(engine.findObjectsOfType<Armor>(true).size(), 2u);
    // An empty name matches nothing, rather than the first object.
    EXPECT_EQ(engine.find(""), nullptr);
}

TEST_F(ObjectTest, ChildrenFollowTheirParentsPoseAndActiveFlag) {
    auto& p = engine.createObject("p");
    auto& c = engine.createObject("c", &p.transform());
    // Two units ahead of a parent at x = 10 that is yawed by 90 degrees: the offset (0, 0, 2)
    // turns into (2, 0, 0), which gives the world position (12, 0, 0).
    c.transform().setLocalPosition({0, 0, 2});
    p.transform().setPosition({10, 0, 0});
    p.transform().setEulerAngles({0, 90, 0});
    const vec3 w = c.transform().position();
    EXPECT_NEAR(w.x, 12.f, 1e-4);
    EXPECT_NEAR(w.z, 0.f, 1e-4);
    EXPECT_NEAR(p.transform().forward().x, 1.f, 1e-5) << "a yaw of +90 turns forward to +X";
    c.transform().setParent(nullptr);
    EXPECT_NEAR(c.transform().position().x, 12.f, 1e-4) << "world pose stays";
    c.transform().setParent(&p.transform());
    // Only the effective state is inherited. The child's own flag stays true, so it can become
    // active again together with its parent.
    p.setActive(false);
    EXPECT_FALSE(c.activeInHierarchy());
    EXPECT_TRUE(c.activeSelf());
    EXPECT_NEAR(toEuler(fromEuler({30, 45, 10})).x, 30.f, 1e-3);
    EXPECT_NEAR(toEuler(fromEuler({30, 45, 10})).y, 45.f, 1e-3);
    EXPECT_NEAR(toEuler(fromEuler({30, 45, 10})).z, 10.f, 1e-3);
}

// World values are kept between reads; every change above a transform must still reach it.
TEST_F(ObjectTest, KeptWorldPoseFollowsEveryChangeAbove) {
    auto& a = engine.createObject("a");
    auto& b = engine.createObject("b", &a.transform());
    auto& c = engine.createObject("c", &b.transform());
    auto& d = engine.createObject("d");
    Transform &ta = a.transform(), &tb = b.transform(), &tc = c.transform(), &td = d.transform();
    tb.setLocalPosition({0, 1, 0});
    tc.setLocalPosition({0, 0, 2});
    td.setPosition({-5, 0, 3});
    // From the local values alone, as nothing is kept.
    auto expected = [](const Transform& t) {
        mat4 m(1.f);
        for (const Transform* x = &t; x; x = x->parent())
            m = glm::translate(mat4(1.f), x->localPosition()) * glm::mat4_cast(x->localRotation()) *
                glm::scale(mat4(1.f), x->localScale()) * m;
        return m;
    };
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"grandparent moved",
         [&] {
             ta.setPosition({3, 0, 0});
         }},
        {"grandparent turned",
         [&] {
             ta.rotate({0, 90, 0});
         }},
        {"grandparent scaled",
         [&] {
             ta.setLocalScale({2, 2, 2});
         }},
        {"parent turned by euler angles",
         [&] {
             tb.setLocalEulerAngles({0, 0, 45});
         }},
        {"parent moved to another object, local pose kept", [&] { tb.setParent(&td, false); }},
        {"new grandparent moved",
         [&] {
             td.translate({0, 4, 0}, Space::World);
         }},
        {"new grandparent turned about a point",
         [&] {
             td.rotateAround({0, 0, 0}, {0, 1, 0}, 30.f);
         }},
        {"parent detached, local pose kept", [&] { tb.setParent(nullptr, false); }},
        {"parent put back, world pose kept", [&] { tb.setParent(&ta, true); }},
        {"grandparent aimed",
         [&] {
             ta.lookAt({10, 2, -7});
         }},
        {"itself moved in world space",
         [&] {
             tc.setPosition({1, 1, 1});
         }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        (void)tc.position(), (void)tc.rotation(), (void)tc.lossyScale();  // keep them
        const uint32_t revision = tc.poseRevision();
        change();
        EXPECT_NE(tc.poseRevision(), revision) << "what caches the pose must see the change";
        const mat4 m = expected(tc);
        const vec3 p = tc.position();
        EXPECT_NEAR(glm::distance(p, vec3(m[3])), 0.f, 1e-4f);
        EXPECT_NEAR(glm::distance(tc.forward(), glm::normalize(vec3(m[2]))), 0.f, 1e-4f);
        EXPECT_NEAR(tc.lossyScale().x, glm::length(vec3(m[0])), 1e-4f);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(glm::distance(tc.localToWorld()[i], m[i]), 0.f, 1e-4f);
    }
    // Reading the pose, or writing the values it already has, is no change.
    const uint32_t revision = tc.poseRevision();
    (void)tc.position(), (void)tc.localToWorld(), (void)ta.rotation();
    tc.setLocalPosition(tc.localPosition());
    ta.setLocalRotation(ta.localRotation());
    EXPECT_EQ(tc.poseRevision(), revision);
    // A child made under a kept transform starts from it.
    auto& e2 = engine.createObject("e", &tc);
    EXPECT_NEAR(glm::distance(e2.transform().position(), tc.position()), 0.f, 1e-5f);
}

// getComponent keeps what it found per type; adding and removing components must show at once.
TEST_F(ObjectTest, GetComponentSeesComponentsComeAndGo) {
    struct Tough : Health {};
    auto& o = engine.createObject("o");
    // This miss is a result that can be kept as well. Adding a component must drop it, or the next
    // lookup would still give null.
    EXPECT_EQ(o.getComponent<Health>(), nullptr);
    Tough& first = o.addComponent<Tough>();
    EXPECT_EQ(o.getComponent<Health>(), &first) << "found through its base after a miss";
    EXPECT_EQ(o.getComponent<Armor>(), nullptr);
    Health& second = o.addComponent<Health>();
    EXPECT_EQ(o.getComponent<Health>(), &first) << "the first added still comes first";
    engine.destroy(first);
    engine.runFrame(1.0 / 60.0);
    // The kept answer was the removed component, so the lookup has to move on to the next match,
    // while the derived type now has none.
    EXPECT_EQ(o.getComponent<Health>(), &second);
    EXPECT_EQ(o.getComponent<Tough>(), nullptr);
    engine.destroy(second);
    EXPECT_EQ(o.getComponent<Health>(), &second) << "removal waits for the end of the frame";
    engine.runFrame(1.0 / 60.0);
    EXPECT_EQ(o.getComponent<Health>(), nullptr);
    Armor& armor = o.addComponent<Armor>();
    EXPECT_EQ(o.getComponent<Armor>(), &armor);
}

TEST_F(ObjectTest, SceneLoadKeepsSurvivorsAndRestartsSceneTime) {
    // Counts the builds of scene 0. It must still be 1 at the end: neither the move to the other
    // scene nor the refused loads may build it again.
    int built = 0;
    engine.registerScene({0, "Splash", [&](Engine& e) {
                              ++built;
                              e.createObject("splashThing");
                          }});
    engine.registerScene({1, "Menu", [&](Engine& e) { e.createObject("menuThing"); }});
    ASSERT_TRUE(engine.loadSceneNow(0));
    auto& keeper = engine.createObject("Facade");
    engine.createObject("FacadeChild", &keeper.transform());
    // Only the parent is marked. The child is expected to survive because it hangs below a
    // survivor.
    engine.dontDestroyOnLoad(keeper);
    run(1.0);
    EXPECT_NEAR(engine.time().timeSinceLevelLoad, 1.0, 1e-6);

    EXPECT_TRUE(engine.loadScene("Menu"));
    EXPECT_NE(engine.find("splashThing"), nullptr) << "a load takes effect at the end of the frame";
    step();
    EXPECT_EQ(engine.activeSceneIndex(), 1);
    EXPECT_EQ(engine.activeSceneName(), "Menu");
    EXPECT_EQ(engine.find("splashThing"), nullptr);
    EXPECT_NE(engine.find("menuThing"), nullptr);
    EXPECT_NE(engine.find("Facade"), nullptr);
    EXPECT_NE(engine.find("Facade/FacadeChild"), nullptr);
    // Scene time is exactly 0 because the load came at the end of the step, after that frame's
    // time had been added. Total time keeps running: 1 s plus one frame of 1/60 s.
    EXPECT_EQ(engine.time().timeSinceLevelLoad, 0.0);
    EXPECT_NEAR(engine.time().time, 1.0 + 1.0 / 60.0, 1e-6);

    // An unknown index and an unknown name are both refused at the call, with one line each.
    // Nothing stays pending, so the step below leaves the scene as it is.
    EXPECT_FALSE(engine.loadScene(42));
    EXPECT_FALSE(engine.loadScene("Nowhere"));
    EXPECT_EQ(logsWith("scene load refused").size(), 2u);
    step();
    EXPECT_EQ(engine.activeSceneIndex(), 1);
    EXPECT_EQ(built, 1);
}

}  // namespace
}  // namespace sp::test
