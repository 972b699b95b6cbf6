// Scene 2: the gun shop. A showroom with the gun on show on a pedestal, the four gun buttons down
// the left, the spec bars and price on the right, the balance top right.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "content/art/Models.h"
#include "content/art/Palette.h"
#include "content/prefabs/Assets.h"
#include "content/scenes/FrontEndShopScenes.h"
#include "content/scenes/FrontEndShopWidgets_internal.h"
#include "dressing/rotate_drag.h"
#include "frontend/GunSelection.h"
#include "platform/audio/scene/AudioComponents.h"
#include "platform/engine/Engine.h"
#include "platform/physics/scene/PhysicsComponents.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/scene/RenderComponents.h"

namespace sp {
namespace {

namespace pal = palette;
using frontend_shop::button;
using frontend_shop::label;
using frontend_shop::picture;
using ui::Place;

// The gun pivots are put on this layer and the shop's mask is built from it (1 << 8 = 256), so the
// two agree as long as both use this constant.
constexpr int kGunTapLayer = 8;
constexpr float kShownLength = 1.f;    // metres: every gun is shown at about this length...
constexpr float kShownHeight = 0.42f;  // ...unless that makes it taller than this
const vec3 kGunSpot(0.f, 1.22f, 0.f);
// The order is the gun index shared with gunModel(i), the "gun_icon" sprites, shop.Cars and
// shop.locks. Reordering one of them alone would label the wrong gun.
const std::array<const char*, GunSelection::kGunCount> kGunNames = {"COMPACT PISTOL", "SMG", "ASSAULT RIFLE",
                                                                    "BATTLE RIFLE"};
// Caption i stands over the bar stored as shop.Specs[i], so this order has to follow the shop's
// order of specs.
const std::array<const char*, GunSelection::kSpecCount> kSpecCaptions = {"DAMAGE", "ACCURACY", "RANGE", "FIRE RATE"};

// The name of the gun on show and which gun button is lit; the shop itself leaves these to the artwork.
class ShopHighlights : public Component {
public:
    // The widgets are filled in by gunButtons and specPanel. Each Ref is tested before use, so one
    // that is unset or gone is passed over.
    Ref<GunSelection> shop;
    Ref<ui::Text> gunName;
    std::array<Ref<ui::Image>, GunSelection::kGunCount> buttons;
    std::array<Ref<ui::Text>, GunSelection::kGunCount> prices;

    // Reads the shop afresh at each update instead of being told of changes, so a new selection or
    // price shows at the next one. With no shop the widgets keep their last look.
    void update() override {
        const GunSelection* s = shop.get();
        if (!s) return;
        const int shown = s->currentGun();
        // The index is used unchecked, so currentGun() must lie between 0 and kGunCount - 1.
        if (ui::Text* t = gunName.get()) t->text = kGunNames[static_cast<size_t>(shown)];
        for (int i = 0; i < GunSelection::kGunCount; ++i)
            if (ui::Image* img = buttons[static_cast<size_t>(i)].get())
                img->color = i == shown ? pal::kOrange : pal::kSlateLight;
        for (int i = 0; i < GunSelection::kGunCount; ++i)
            if (ui::Text* t = prices[static_cast<size_t>(i)].get())
                t->text = s->price(i) == 0 ? "FREE" : std::to_string(s->price(i));
    }
};

// Builds what surrounds the gun: environment, a directional key light, two coloured point lights,
// the furniture and the camera. Sizes are in metres, and the floor's top lies at y = 0.
void showroom(Engine& e) {
    SceneObject& air = e.createObject("Environment");
    auto& env = air.addComponent<SceneEnvironment>().environment;
    env.sky.zenith = {0.04f, 0.05f, 0.07f};
    env.sky.horizon = {0.12f, 0.13f, 0.16f};
    env.ambient = {0.32f, 0.34f, 0.4f};
    env.ambientGround = {0.16f, 0.15f, 0.15f};

    SceneObject& key = e.createObject("KeyLight");
    key.transform().setEulerAngles({40.f, -60.f, 0.f});
    auto& k = key.addComponent<SceneLight>();
    k.type = LightType::Directional;
    k.color = {1.f, 0.92f, 0.82f};
    k.intensity = 1.15f;
    auto point = [&](const char* name, const vec3& at, const vec3& colour, float intensity) {
        SceneObject& o = e.createObject(name);
        o.transform().setPosition(at);
        auto& l = o.addComponent<SceneLight>();
        l.color = colour;
        l.intensity = intensity;
        l.range = 6.f;
    };
    point("WarmLight", {-1.2f, 2.2f, 1.4f}, {1.f, 0.7f, 0.4f}, 1.6f);
    point("CoolLight", {1.4f, 1.8f, -1.2f}, {0.45f, 0.65f, 1.f}, 1.4f);

    // Takes the mesh by value and moves it into shared ownership for the renderer. Fog is switched
    // off so that the colours stay as given.
    auto solid = [&](const char* name, MeshData mesh, const vec4& colour, const vec3& at) {
        SceneObject& o = e.createObject(name);
        o.transform().setPosition(at);
        Material m;
        m.color = colour;
        m.fog = false;
        o.addComponent<MeshRenderer>(std::make_shared<MeshData>(std::move(mesh)), m);
        return &o;
    };
    solid("Floor", mesh::box(vec3(30.f, 0.2f, 30.f)), pal::shade(pal::kSlateMid, 0.8f), {0.f, -0.1f, 0.f});
    solid("BackWall", mesh::box(vec3(30.f, 8.f, 0.3f)), pal::kSlate, {0.f, 4.f, 3.5f});
    solid("Pedestal", mesh::cylinder(0.55f, 0.45f, 0.8f, 24), pal::kGunmetal, {0.f, 0.4f, 0.f});
    // The heights stack: the pedestal ends at 0.8 and this plate fills 0.80 to 0.86. A gun centred
    // at 1.22 and at most 0.42 tall reaches down to 1.01, so it hovers clear of the plate.
    solid("PedestalTop", mesh::cylinder(0.6f, 0.6f, 0.06f, 24), pal::kOrange, {0.f, 0.83f, 0.f});
    // Stripes at x = -3, -1.5, 0, 1.5 and 3. The wall's face is at z = 3.35 and a stripe spans
    // 3.305 to 3.355, so its back is sunk in the wall and the two faces do not flicker against
    // each other.
    for (int i = 0; i < 5; ++i)
        solid("Stripe", mesh::box(vec3(0.12f, 7.f, 0.05f)), pal::alpha(pal::kSlateLight, 1.f),
              {-3.f + 1.5f * static_cast<float>(i), 3.5f, 3.33f});

    SceneObject& cam = e.createObject("Main Camera");
    cam.setTag("MainCamera");
    // The guns lie along z, so a camera off to the side on x sees them in profile. Its z equals
    // that of the point it looks at, which keeps the view square to the gun.
    cam.transform().setPosition({-2.5f, 1.7f, -0.1f});
    cam.transform().lookAt(kGunSpot + vec3(0.f, -0.05f, -0.1f));
    auto& c = cam.addComponent<SceneCamera>();
    c.fieldOfView = 40.f;
    cam.addComponent<AudioListener>();
}

// Gun i on its own pivot, named after the shop's field, scaled to the common length and centred
// on the pivot, with a box for taps on the tap layer.
SceneObject& gunOnShow(Engine& e, int i) {
    SceneObject& pivot = e.createObject("Cars" + std::to_string(i));
    pivot.transform().setPosition(kGunSpot);
    pivot.setLayer(kGunTapLayer);
    const ModelPart model = gunModel(i);
    const Bounds b = modelBounds(model);
    // The smaller scale wins, so neither limit is exceeded. A model 0.9 long and 0.25 tall gets
    // min(1.11, 1.68) = 1.11; one 0.2 long and 0.14 tall gets min(5, 3) = 3 and shows 0.6 long.
    // The 0.01 floor avoids dividing by zero for a flat or empty model.
    const float k = std::min(kShownLength / std::max(b.size().z, 0.01f), kShownHeight / std::max(b.size().y, 0.01f));
    SceneObject& gun = spawnModelParts(e, model, &pivot.transform());
    gun.transform().setLocalScale(vec3(k));
    // Scale applies before position, so the centre has to be scaled too: with k = 2, a centre at z
    // = 0.1 lands at 0.2 and is moved back by 0.2. The gun then turns about its own middle.
    gun.transform().setLocalPosition(-b.center() * k);
    // The box is on the unscaled pivot, hence the size times k. The extra 0.08 gives a finger 4 cm
    // of margin on each side.
    pivot.addComponent<BoxCollider>(b.size() * k + vec3(0.08f));
    // A drag anywhere off the gun turns it on its pedestal; it starts facing the customer.
    pivot.transform().setEulerAngles({0.f, 180.f, 0.f});
    auto& turn = pivot.addComponent<rotate>();
    turn.speed = 6;
    turn.friction = 0.5f;
    turn.lerpSpeed = 5.f;
    // The same angle as the pivot's yaw set above; change the two together.
    turn.xDeg = 180.f;
    // Just the first gun starts visible, since all the pivots stand on the same spot.
    pivot.setActive(i == 0);
    return pivot;
}

void gunButtons(SceneObject& root, GunSelection& shop, ShopHighlights& lit) {
    Ref<GunSelection> s = &shop;
    label(root, "GunsCaption", Place::at(vec2(0.f, 1.f), vec2(280.f, 30.f), vec2(150.f, -56.f)), "CHOOSE YOUR GUN", 20.f,
          pal::kSteelLight, ui::TextAnchor::MiddleLeft);
    for (int i = 0; i < GunSelection::kGunCount; ++i) {
        // Finger-sized and a finger's gap apart on the smallest phone, under the back arrow.
        const float y = -154.f - ui::kFingerStep * static_cast<float>(i);
        ui::ButtonParts b = button(root, "SelectGunInside" + std::to_string(i), "",
                                   Place::at(vec2(0.f, 1.f), vec2(290.f, ui::kFingerUnits), vec2(20.f, y)),
                                   pal::kSlateLight, [s, i] {
                                       if (GunSelection* g = s.get()) g->SelectGunInside(i);
                                   });
        SceneObject& o = b.button->object();
        lit.buttons[static_cast<size_t>(i)] = b.image;
        picture(o, "Icon", Place::at(vec2(0.f, 0.5f), vec2(170.f, 85.f), vec2(10.f, 6.f)),
                ("gun_icon" + std::to_string(i)).c_str());
        label(o, "Name", Place::at(vec2(0.f, 0.f), vec2(270.f, 26.f), vec2(12.f, 6.f)), kGunNames[static_cast<size_t>(i)],
              17.f, pal::kPaper, ui::TextAnchor::MiddleLeft);
        lit.prices[static_cast<size_t>(i)] = &label(o, "Price",
                                                    Place::at(vec2(1.f, 0.f), vec2(100.f, 26.f), vec2(-12.f, 6.f)), "",
                                                    17.f, pal::kGold, ui::TextAnchor::MiddleRight);
        ui::Image& lock = picture(o, "locks" + std::to_string(i), Place::at(vec2(1.f), vec2(56.f), vec2(-10.f, -8.f)),
                                  "lock");
        shop.locks.emplace_back(&lock.object().transform());
    }
}

void specPanel(SceneObject& root, GunSelection& shop, ShopHighlights& lit) {
    ui::Image& panel = ui::makePanel(root, "SpecPanel",
                                     Place::at(vec2(1.f, 0.5f), vec2(380.f, 440.f), vec2(-20.f, -10.f)),
                                     gameSprite("dialog"), vec4(1.f, 1.f, 1.f, 0.94f));
    panel.raycastTarget = false;
    SceneObject& p = panel.object();
    lit.gunName = &label(p, "GunName", Place::at(vec2(0.5f, 1.f), vec2(330.f, 44.f), vec2(0.f, -34.f)), "", 30.f,
                         pal::kAmber);
    for (int i = 0; i < GunSelection::kSpecCount; ++i) {
        const float y = -108.f - 60.f * static_cast<float>(i);
        label(p, std::string("Caption") + std::to_string(i), Place::at(vec2(0.f, 1.f), vec2(300.f, 24.f), vec2(40.f, y)),
              kSpecCaptions[static_cast<size_t>(i)], 17.f, pal::kSteelLight, ui::TextAnchor::MiddleLeft);
        ui::Image& trough = ui::makePanel(p, std::string("Trough") + std::to_string(i),
                                          Place::at(vec2(0.f, 1.f), vec2(300.f, 22.f), vec2(40.f, y - 28.f)),
                                          gameSprite("bar_back"));
        trough.raycastTarget = false;
        ui::Image& fill = ui::makePanel(trough.object(), "Specs" + std::to_string(i), Place::fill(),
                                        gameSprite("bar_fill"), pal::kOrange);
        fill.fillMethod = ui::FillMethod::Horizontal;
        fill.fillAmount = 0.f;
        fill.raycastTarget = false;
        shop.Specs.emplace_back(&fill.object());
    }
    ui::Image& priceRow = ui::makePanel(p, "PriceRow", Place::at(vec2(0.5f, 0.f), vec2(300.f, 60.f), vec2(0.f, 34.f)),
                                        gameSprite("panel"));
    priceRow.raycastTarget = false;
    SceneObject& r = priceRow.object();
    label(r, "PriceCaption", Place::at(vec2(0.f, 0.5f), vec2(120.f, 40.f), vec2(16.f, 0.f)), "PRICE", 20.f,
          pal::kSteelLight, ui::TextAnchor::MiddleLeft);
    picture(r, "PriceCoin", Place::at(vec2(1.f, 0.5f), vec2(38.f), vec2(-120.f, 0.f)), "coin");
    shop.carselectiontext = &label(r, "carselectiontext", Place::at(vec2(1.f, 0.5f), vec2(100.f, 44.f), vec2(-14.f, 0.f)),
                                   "0", 30.f, pal::kGold, ui::TextAnchor::MiddleRight);
}

void actionButtons(SceneObject& root, GunSelection& shop) {
    Ref<GunSelection> s = &shop;
    auto call = [s](void (GunSelection::*op)()) {
        return [s, op] {
            if (GunSelection* g = s.get()) (g->*op)();
        };
    };
    ui::RectTransform& buySlot =
        ui::makeElement(root, "buybutton", Place::at(vec2(1.f, 0.f), vec2(180.f, ui::kFingerUnits), vec2(-228.f, 26.f)));
    button(buySlot.object(), "BuyButton", "BUY", Place::fill(), pal::kGreen, call(&GunSelection::BuyButton), 32.f);
    shop.buybutton = &buySlot.object().transform();
    button(root, "SelectButton", "SELECT", Place::at(vec2(1.f, 0.f), vec2(180.f, ui::kFingerUnits), vec2(-20.f, 26.f)),
           pal::kOrange, call(&GunSelection::SelectButton), 32.f);
    ui::ButtonParts back = button(root, "BackButton", "",
                                  Place::at(vec2(0.f, 1.f), vec2(ui::kFingerUnits), vec2(16.f, -10.f)), vec4(1.f),
                                  call(&GunSelection::BackButton));
    back.image->sprite = gameSprite("icon_back");
    back.image->preserveAspect = true;
}

}  // namespace

// Creates the shop first, then the guns and widgets, each helper handing the shop or
// ShopHighlights what it has made. From then on clicks go into GunSelection, and ShopHighlights
// reads the result back for the name, prices and lit button.
void buildGunShopScene(Engine& engine) {
    showroom(engine);
    SceneObject& shopObject = engine.createObject("GunSelection");
    shopObject.setActive(false);  // fields first, then its steps
    shopObject.addComponent<AudioSource>();
    GunSelection& shop = shopObject.addComponent<GunSelection>();
    shop.buttonClick = gameSound("ui_click");
    shop.mask = 1u << kGunTapLayer;
    // Appended in index order, so Cars[i] is the pivot showing gunModel(i).
    for (int i = 0; i < GunSelection::kGunCount; ++i) shop.Cars.emplace_back(&gunOnShow(engine, i));

    ui::Canvas& canvas = ui::makeCanvas(engine, "Canvas");
    SceneObject& root = canvas.object();
    label(root, "Title", Place::at(vec2(0.5f, 1.f), vec2(600.f, 70.f), vec2(0.f, -18.f)), "GUN SHOP", 52.f, pal::kAmber);
    shop.totalcashyouhave = &frontend_shop::coinCounter(root, "totalcashyouhave");
    // On the same object as the shop, so it too stays asleep until the end. It must exist before
    // gunButtons and specPanel, which fill its fields.
    auto& lit = shopObject.addComponent<ShopHighlights>();
    lit.shop = &shop;
    gunButtons(root, shop, lit);
    specPanel(root, shop, lit);
    actionButtons(root, shop);
    label(root, "Hint", Place::at(vec2(0.5f, 0.f), vec2(560.f, 30.f), vec2(-40.f, 22.f)),
          "Tap an owned gun to take it into battle", 18.f, pal::alpha(pal::kPaper, 0.75f));
    // Has to stay last: by now the guns, locks, bars and texts are all in place for the components
    // that start here.
    shopObject.setActive(true);
}

}  // namespace sp
