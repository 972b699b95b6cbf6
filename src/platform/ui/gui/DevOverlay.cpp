// The developer overlay (F1): frame times, the scene tree with active flags, and the store.
#include <imgui.h>

#include <algorithm>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/ui/gui/ImmediateGui.h"

namespace sp {
namespace {

// Draws one object and, if its node is open, its components and children by recursion. The
// object's address is the node id, so objects with equal names open and close separately.
void objectNode(const SceneObject& o) {
    const bool leaf = o.transform().childCount() == 0;
    // Grey follows the whole hierarchy and the suffix only the object's own flag: an active child
    // of an inactive parent is grey but has no "(inactive)".
    ImGui::PushStyleColor(ImGuiCol_Text, o.activeInHierarchy() ? ImVec4(1, 1, 1, 1) : ImVec4(0.55f, 0.55f, 0.55f, 1));
    const bool open = ImGui::TreeNodeEx(static_cast<const void*>(&o), leaf ? ImGuiTreeNodeFlags_Leaf : 0, "%s%s",
                                        o.name().c_str(), o.activeSelf() ? "" : "  (inactive)");
    // Popped before the early return and the recursion, so the colour stack stays balanced and the
    // components below keep the normal colour.
    ImGui::PopStyleColor();
    if (!open) return;
    for (auto& c : o.components())
        if (c->alive()) ImGui::BulletText("%s%s", c->typeName().c_str(), c->enabled() ? "" : " (disabled)");
    for (Transform* t : o.transform().children()) objectNode(t->object());
    // Only an open node has pushed a level, so the early return above must skip this.
    ImGui::TreePop();
}

}  // namespace

void ImmediateGui::drawOverlay() {
    const float w = ImGui::GetIO().DisplaySize.x;
    // FirstUseEver sets only the starting place; afterwards a window stays where the user drags
    // it.
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(360, 150), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.85f);
    if (ImGui::Begin("Frame times")) {
        // Copied because PlotLines needs the values in one contiguous array.
        std::vector<float> ms(frameMs_.begin(), frameMs_.end());
        float worst = 0, sum = 0;
        for (float v : ms) {
            worst = std::max(worst, v);
            sum += v;
        }
        const float avg = ms.empty() ? 0.f : sum / static_cast<float>(ms.size());
        // The rate comes from the mean time, not from a mean of rates: frames of 10 and 30 ms
        // average 20 ms, shown as 50 fps.
        ImGui::Text("%.2f ms average, %.2f ms worst, %.0f fps", avg, worst, avg > 0 ? 1000.f / avg : 0.f);
        ImGui::Text("frame %llu  scene %d  time scale %.2f", static_cast<unsigned long long>(engine_.time().frameCount),
                    engine_.activeSceneIndex(), engine_.time().timeScale);
        // The plot's top is at least 33 ms, so small jitter in fast frames stays small; a slower
        // frame raises it.
        if (!ms.empty())
            ImGui::PlotLines("##ms", ms.data(), static_cast<int>(ms.size()), 0, nullptr, 0.f, std::max(33.f, worst),
                             ImVec2(ImGui::GetContentRegionAvail().x, 60));
    }
    // End must follow Begin even when Begin returns false for a collapsed window.
    ImGui::End();

    ImGui::SetNextWindowPos(ImVec2(10, 170), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(360, 420), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.85f);
    if (ImGui::Begin("Scene")) {
        ImGui::Text("%s (%d)", engine_.activeSceneName().c_str(), engine_.activeSceneIndex());
        for (SceneObject* o : engine_.rootObjects()) objectNode(*o);
    }
    ImGui::End();

    // Places the 280 wide window 10 units from the right edge.
    ImGui::SetNextWindowPos(ImVec2(w - 290, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(280, 300), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.85f);
    if (ImGui::Begin("Preferences")) {
        ImGui::TextDisabled("%s", engine_.prefs().path().c_str());
        if (ImGui::BeginTable("prefs", 2, ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerV)) {
            for (const auto& [key, value] : engine_.prefs().snapshot()) {
                ImGui::TableNextRow();
                ImGui::TableSetColumnIndex(0);
                // Unformatted, so a percent sign in a key is shown as it is.
                ImGui::TextUnformatted(key.c_str());
                ImGui::TableSetColumnIndex(1);
                ImGui::Text("%d", value);
            }
            // Unlike End, EndTable may be called only when BeginTable returned true.
            ImGui::EndTable();
        }
    }
    ImGui::End();
}

}  // namespace sp
