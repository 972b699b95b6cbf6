#include "platform/ui/UiBuilders.h"

#include "platform/engine/Engine.h"

namespace sp::ui {

Place Place::center(vec2 size, vec2 position) {
    Place p;
    p.size = size;
    p.position = position;
    return p;
}

Place Place::fill(float inset) {
    Place p;
    p.anchorMin = vec2(0.f);
    p.anchorMax = vec2(1.f);
    // With stretched anchors the size is added to the parent's, so an inset of 10 in a parent 200
    // wide leaves 180.
    p.size = vec2(-2.f * inset);
    return p;
}

Place Place::at(vec2 anchor, vec2 size, vec2 position) {
    Place p;
    // Sharing one point for anchor and pivot lines up the same spot of both rects: (1, 1) puts the
    // element's top-right corner in the parent's.
    p.anchorMin = p.anchorMax = p.pivot = anchor;
    p.size = size;
    p.position = position;
    return p;
}

void Place::applyTo(RectTransform& rt) const {
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.pivot = pivot;
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
}

Canvas& makeCanvas(Engine& engine, const std::string& name, int sortOrder) {
    SceneObject& o = engine.createObject(name);
    // The root rect fills the screen, as it has no parent rect.
    o.addComponent<RectTransform>().stretch();
    Canvas& c = o.addComponent<Canvas>();
    c.sortOrder = sortOrder;
    return c;
}

RectTransform& makeElement(SceneObject& parent, const std::string& name, const Place& place) {
    SceneObject& o = parent.engine().createObject(name, &parent.transform());
    RectTransform& rt = o.addComponent<RectTransform>();
    place.applyTo(rt);
    return rt;
}

Image& makePanel(SceneObject& parent, const std::string& name, const Place& place, const vec4& color) {
    Image& img = makeElement(parent, name, place).object().addComponent<Image>();
    img.color = color;
    return img;
}

Image& makePanel(SceneObject& parent, const std::string& name, const Place& place, const Sprite& sprite,
                 const vec4& color) {
    Image& img = makePanel(parent, name, place, color);
    img.sprite = sprite;
    return img;
}

Text& makeText(SceneObject& parent, const std::string& name, const Place& place, const std::string& text, float fontSize,
               const vec4& color, TextAnchor alignment) {
    Text& t = makeElement(parent, name, place).object().addComponent<Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.color = color;
    t.alignment = alignment;
    return t;
}

ButtonParts makeButton(SceneObject& parent, const std::string& name, const std::string& label, const Place& place,
                       const vec4& color, float fontSize) {
    Image& img = makePanel(parent, name, place, color);
    Button& b = img.object().addComponent<Button>();
    b.targetGraphic = &img;
    // The label covers the whole button, but Text turns raycastTarget off, so presses still reach
    // the button.
    Text& t = makeText(img.object(), "Text", Place::fill(), label, fontSize);
    return {&b, &img, &t};
}

SliderParts makeSlider(SceneObject& parent, const std::string& name, const Place& place, float minValue, float maxValue,
                       float value, bool wholeNumbers) {
    RectTransform& rt = makeElement(parent, name, place);
    SceneObject& o = rt.object();
    Image& bg = makePanel(o, "Background", Place::fill(), rgb(0x30343c));
    Image& fill = makePanel(o, "Fill", Place::fill(), rgb(0x3d8bfd));
    const float h = place.size.y > 0.f ? place.size.y : 20.f;
    Place hp;
    hp.anchorMin = vec2(0.f, 0.f);
    hp.anchorMax = vec2(0.f, 1.f);
    hp.size = vec2(h, 0.f);
    Image& handle = makePanel(o, "Handle", hp, vec4(1.f));
    // The slider comes last so its creation step finds the children by name.
    Slider& s = o.addComponent<Slider>();
    s.fillRect = fill.object().getComponent<RectTransform>();
    s.handleRect = handle.object().getComponent<RectTransform>();
    s.setWholeNumbers(wholeNumbers);
    s.setRange(minValue, maxValue);
    s.setValueWithoutNotify(value);
    return {&s, &bg, &fill, &handle};
}

}  // namespace sp::ui
