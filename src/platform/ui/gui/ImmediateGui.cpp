#include "platform/ui/gui/ImmediateGui.h"

#include <imgui.h>

#include <cfloat>
#include <cstdint>
#include <filesystem>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"


namespace sp {
namespace {

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

ImU32 packed(const vec4& c) {
    auto b = [](float v) { return static_cast<ImU32>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    return IM_COL32(b(c.x), b(c.y), b(c.z), b(c.w));
}
ImVec4 im(const vec4& c) { return {c.x, c.y, c.z, c.w}; }
ImTextureID textureId(TextureHandle h) { return reinterpret_cast<ImTextureID>(static_cast<uintptr_t>(h.id)); }

// The GUI that is in its pass right now, or null (with one log line) for calls outside onGUI.
ImmediateGui* active(const char* what) {
    Engine* e = Engine::current();
    ImmediateGui* g = e ? ImmediateGui::of(*e) : nullptr;
    if (!g || !g->inPass()) {
        if (e)
            e->reportOnce(std::string("gui-outside:") + what,
                          std::string("gui::") + what + " called outside an onGUI step; ignored");
        return nullptr;
    }
    return g;
}

}  // namespace

ImmediateGui* ImmediateGui::of(const Engine& engine) { return engine.system<ImmediateGui>(); }

ImmediateGui::ImmediateGui(Engine& engine) : engine_(engine) {
    IMGUI_CHECKVERSION();
    ImGuiContext* previous = ImGui::GetCurrentContext();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing of the GUI is stored
    io.LogFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    io.Fonts->TexDesiredWidth = 1024;
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowBorderSize = 0.f;
    style.WindowPadding = ImVec2(0, 0);
    ImGui::SetCurrentContext(previous ? previous : context_);
}

ImmediateGui::~ImmediateGui() { ImGui::DestroyContext(context_); }

// On the first frame that draws: most screens (a splash among them) never do, and the bake is ~4 ms.
void ImmediateGui::bakeFontAtlas() {
    if (fontAtlas_) return;
    ImGuiIO& io = ImGui::GetIO();
    if (std::filesystem::exists(kFontPath))
        io.Fonts->AddFontFromFileTTF(kFontPath, 18.f);
    else
        io.Fonts->AddFontDefault();
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    fontAtlas_ = std::make_shared<Image>(w, h);
    std::copy(pixels, pixels + static_cast<size_t>(w) * h * 4, fontAtlas_->pixels().begin());
    // The glyphs are baked: the library's own copies of the atlas and the font file are not read again.
    io.Fonts->ClearTexData();
    io.Fonts->ClearInputData();
}

TextureHandle ImmediateGui::texture(const std::shared_ptr<const Image>& picture) {
    return textures_ && picture ? textures_(picture) : TextureHandle{};
}

void ImmediateGui::feedInput() {
    ImGuiIO& io = ImGui::GetIO();
    const Input& in = engine_.input();
    io.DisplaySize = ImVec2(static_cast<float>(engine_.app().screenWidth),
                            static_cast<float>(engine_.app().screenHeight));
    io.DeltaTime = std::max(engine_.time().unscaledDeltaTime, 1e-4f) + skippedTime_;
    skippedTime_ = 0.f;
    // The first finger works as the mouse: the GUI has one pointer.
    vec2 pos = in.mousePosition();
    bool down = in.getMouseButton(0);
    bool tapped = in.getMouseButtonDown(0) && !down;
    for (const Touch& t : in.touches()) {
        pos = t.position;
        down = t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
        // Ended while the library last saw no press: the finger went down after that frame.
        tapped = t.phase == TouchPhase::Ended && !pointerWasDown_;
        break;
    }
    // The library reads the pointer's state, so a quick click or tap that went down and up
    // between two frames (a slow frame, a touchpad tap) would never reach it: it gets the press
    // now and the release on the next frame, where it happened.
    if (tapped) {
        down = true;
        pendingRelease_ = pos;
    } else if (pendingRelease_) {
        if (!down) pos = *pendingRelease_;
        pendingRelease_.reset();
    }
    io.MousePos = ImVec2(pos.x, pos.y);
    io.MouseDown[0] = down;
    io.MouseDown[1] = in.getMouseButton(1);
    io.MouseWheel = in.scrollDelta();
    pointerWasDown_ = io.MouseDown[0] || io.MouseDown[1];
}

bool ImmediateGui::pointerIdle() const {
    const Input& in = engine_.input();
    if (pointerWasDown_ || in.getMouseButton(0) || in.getMouseButton(1) || in.scrollDelta() != 0.f) return false;
    for (const Touch& t : in.touches())
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return false;
    return true;
}

void ImmediateGui::render() {
    ImGui::SetCurrentContext(context_);
    if (engine_.input().getKeyDown("f1")) overlay_ = !overlay_;
    // Nothing draws and the library has seen no press it must follow through: its frame would
    // build an empty canvas, so it is left out.
    skipped_ = !overlay_ && !drawEveryFrame && !engine_.guiStepsDue() && pointerIdle();
    if (skipped_) {
        skippedTime_ += std::max(engine_.time().unscaledDeltaTime, 1e-4f);
        return;
    }
    bakeFontAtlas();
    ImGui::GetIO().Fonts->SetTexID(textureId(texture(fontAtlas_)));
    feedInput();
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
    ImGui::Begin("##immediate", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoNav |
                     ImGuiWindowFlags_NoScrollWithMouse);
    color = vec4(1.f);
    inPass_ = true;
}

void ImmediateGui::afterGui() {
    ImGui::SetCurrentContext(context_);
    frameMs_.push_back(engine_.time().unscaledDeltaTime * 1000.f);
    while (frameMs_.size() > 240) frameMs_.pop_front();
    if (skipped_) {
        canvas_.begin(vec2(static_cast<float>(engine_.app().screenWidth),
                           static_cast<float>(engine_.app().screenHeight)));
        return;
    }
    inPass_ = false;
    ImGui::End();
    if (overlay_) drawOverlay();
    ImGui::Render();
    buildCanvas();
}

void ImmediateGui::buildCanvas() {
    const ImDrawData* data = ImGui::GetDrawData();
    canvas_.begin(vec2(ImGui::GetIO().DisplaySize.x, ImGui::GetIO().DisplaySize.y));
    if (!data) return;
    std::vector<CanvasVertex> verts;
    std::vector<uint32_t> idx;
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback || cmd.ElemCount == 0) continue;
            verts.clear();
            idx.clear();
            // Each command is drawn as its own run: copy the vertices it uses and rebase its indices.
            uint32_t lo = UINT32_MAX, hi = 0;
            for (unsigned i = 0; i < cmd.ElemCount; ++i) {
                const uint32_t v = cmd.VtxOffset + list->IdxBuffer[static_cast<int>(cmd.IdxOffset + i)];
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
            if (hi >= static_cast<uint32_t>(list->VtxBuffer.Size)) continue;
            for (uint32_t v = lo; v <= hi; ++v) {
                const ImDrawVert& iv = list->VtxBuffer[static_cast<int>(v)];
                const ImU32 c = iv.col;
                verts.push_back({vec2(iv.pos.x, iv.pos.y),
                                 vec2(iv.uv.x, iv.uv.y),
                                 {static_cast<uint8_t>(c & 0xff), static_cast<uint8_t>((c >> 8) & 0xff),
                                  static_cast<uint8_t>((c >> 16) & 0xff), static_cast<uint8_t>((c >> 24) & 0xff)}});
            }
            for (unsigned i = 0; i < cmd.ElemCount; ++i)
                idx.push_back(cmd.VtxOffset + list->IdxBuffer[static_cast<int>(cmd.IdxOffset + i)] - lo);
            const Rect clip{cmd.ClipRect.x, cmd.ClipRect.y, cmd.ClipRect.z - cmd.ClipRect.x,
                            cmd.ClipRect.w - cmd.ClipRect.y};
            canvas_.pushScissor(clip);
            canvas_.triangles(verts.data(), verts.size(), idx.data(), idx.size(),
                              TextureHandle{static_cast<uint32_t>(reinterpret_cast<uintptr_t>(cmd.TextureId))});
            canvas_.popScissor();
        }
    }
}

// ---------------------------------------------------------------- the gui:: calls

namespace gui {

void drawTexture(const Rect& r, const std::shared_ptr<const Image>& picture) {
    ImmediateGui* g = active("drawTexture");
    if (!g || !picture) return;
    const TextureHandle t = g->texture(picture);
    ImGui::GetWindowDrawList()->AddImage(textureId(t), ImVec2(r.x, r.y), ImVec2(r.right(), r.bottom()), ImVec2(0, 0),
                                         ImVec2(1, 1), packed(g->color));
}

bool button(const Rect& r, const std::string& labelText) {
    ImmediateGui* g = active("button");
    if (!g) return false;
    const vec4 c = g->color;
    ImGui::PushStyleColor(ImGuiCol_Button, im(g->skin.button * c));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, im(g->skin.buttonHovered * c));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, im(g->skin.buttonActive * c));
    ImGui::PushStyleColor(ImGuiCol_Text, im(g->skin.text * c));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, g->skin.rounding);
    ImGui::SetCursorScreenPos(ImVec2(r.x, r.y));
    // The rectangle makes the id, so buttons with the same caption stay apart.
    const std::string id = labelText + "##" + std::to_string(static_cast<int>(r.x)) + "_" +
                           std::to_string(static_cast<int>(r.y));
    const bool clicked = ImGui::Button(id.c_str(), ImVec2(r.w, r.h));
    ImGui::PopStyleVar();
    ImGui::PopStyleColor(4);
    return clicked;
}

bool button(const Rect& hit, const Rect& drawn, const std::string& labelText, bool focused) {
    ImmediateGui* g = active("button");
    if (!g) return false;
    ImGui::SetCursorScreenPos(ImVec2(hit.x, hit.y));
    const std::string id = labelText + "##" + std::to_string(static_cast<int>(hit.x)) + "_" +
                           std::to_string(static_cast<int>(hit.y));
    const bool clicked = ImGui::InvisibleButton(id.c_str(), ImVec2(hit.w, hit.h));
    const vec4 c = g->color;
    const vec4 fill = ImGui::IsItemActive()    ? g->skin.buttonActive
                      : ImGui::IsItemHovered() ? g->skin.buttonHovered
                                               : g->skin.button;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    dl->AddRectFilled(ImVec2(drawn.x, drawn.y), ImVec2(drawn.right(), drawn.bottom()), packed(fill * c),
                      g->skin.rounding);
    const ImVec2 size = ImGui::CalcTextSize(labelText.c_str());
    dl->AddText(ImVec2(drawn.x + (drawn.w - size.x) * 0.5f, drawn.y + (drawn.h - size.y) * 0.5f),
                packed(g->skin.text * c), labelText.c_str());
    if (focused) focusFrame(drawn);
    return clicked;
}

void focusFrame(const Rect& r) {
    ImmediateGui* g = active("focusFrame");
    if (!g) return;
    // The colour and width of the canvas menus' focus frame.
    constexpr float kWidth = 5.f;
    const float o = kWidth * 0.5f;
    ImGui::GetWindowDrawList()->AddRect(ImVec2(r.x - o, r.y - o), ImVec2(r.right() + o, r.bottom() + o),
                                        IM_COL32(255, 199, 51, 255), g->skin.rounding + o, 0, kWidth);
}

void label(const Rect& r, const std::string& text) {
    ImmediateGui* g = active("label");
    if (!g) return;
    ImGui::GetWindowDrawList()->PushClipRect(ImVec2(r.x, r.y), ImVec2(r.right(), r.bottom()), true);
    ImGui::GetWindowDrawList()->AddText(ImVec2(r.x, r.y), packed(g->skin.text * g->color), text.c_str());
    ImGui::GetWindowDrawList()->PopClipRect();
}

void caption(const Rect& r, const std::string& text, float pixelSize) {
    ImmediateGui* g = active("caption");
    if (!g) return;
    ImFont* font = ImGui::GetFont();
    const float size = pixelSize > 0.f ? pixelSize : ImGui::GetFontSize();
    const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0.f, text.c_str());
    const ImVec2 at(r.x + 0.5f * (r.w - extent.x), r.y + 0.5f * (r.h - extent.y));
    ImGui::GetWindowDrawList()->AddText(font, size, at, packed(g->skin.text * g->color), text.c_str());
}

void setColor(const vec4& c) {
    if (ImmediateGui* g = active("setColor")) g->color = c;
}

vec4 color() {
    ImmediateGui* g = active("color");
    return g ? g->color : vec4(1.f);
}

void setSkin(const Skin& s) {
    if (ImmediateGui* g = active("setSkin")) g->skin = s;
}

const Skin& skin() {
    static const Skin fallback;
    ImmediateGui* g = active("skin");
    return g ? g->skin : fallback;
}

int screenWidth() {
    Engine* e = Engine::current();
    return e ? e->app().screenWidth : 0;
}

int screenHeight() {
    Engine* e = Engine::current();
    return e ? e->app().screenHeight : 0;
}

}  // namespace gui
}  // namespace sp
