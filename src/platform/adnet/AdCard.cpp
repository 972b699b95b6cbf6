#include "platform/adnet/AdCard.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/ui/UiBuilders.h"

namespace sp {

using ui::Place;

AdCard& AdCard::open(Engine& engine, const AdCardContent& content, std::function<void()> onClosed) {
    ui::Canvas& canvas = ui::makeCanvas(engine, "AdCard", kSortOrder);
    SceneObject& root = canvas.object();
    // A scene load under the ad must not take the ad away before the player closes it.
    engine.dontDestroyOnLoad(root);
    AdCard& card = root.addComponent<AdCard>();
    // As on a phone, the game under the ad stops until it closes.
    engine.setAppPaused(AppPause::AdCard, true);
    card.onClosed_ = std::move(onClosed);
    card.countdownLabel_ = content.countdownLabel;

    ui::makePanel(root, "AdBackdrop", Place::fill(), rgb(0x0d0f14));  // a raycast target: it blocks
    ui::makeText(root, "AdTitle", Place::at({0.5f, 1.f}, {800.f, 60.f}, {0.f, -40.f}), "Advertisement", 40.f,
                 rgb(0xd8dce4));
    ui::makeText(root, "AdNetworkName", Place::center({1000.f, 80.f}, {0.f, 50.f}), content.network, 52.f).bold = true;
    ui::makeText(root, "AdKind", Place::center({1000.f, 40.f}, {0.f, -20.f}), content.kind, 30.f, rgb(0xb8c0cc));
    if (!content.detail.empty())
        ui::makeText(root, "AdDetail", Place::center({1000.f, 32.f}, {0.f, -64.f}), content.detail, 22.f, rgb(0x8890a0));
    if (!content.countdownLabel.empty())
        card.countdown_ = &ui::makeText(root, "AdCountdown", Place::at({0.5f, 0.f}, {700.f, 50.f}, {0.f, 70.f}), "",
                                        30.f);
    auto close = ui::makeButton(root, "AdCloseButton", "Close",
                                Place::at({1.f, 1.f}, {170.f, ui::kFingerUnits}, {-24.f, -24.f}), rgb(0x3a3f4b), 26.f);
    close.button->onClick.add([ref = Ref<AdCard>(&card)] {
        if (AdCard* c = ref.get()) c->close();
    });
    return card;
}

void AdCard::setCountdown(double seconds) {
    ui::Text* t = countdown_.get();
    if (!t) return;
    // Rounded up, so 4.2 shows 5 and 0 appears only when no time is left; negative values show 0.
    const long long whole = seconds > 0 ? static_cast<long long>(std::ceil(seconds)) : 0;
    t->text = concat(countdownLabel_, " ", whole, " s");
}

std::string AdCard::countdownText() const {
    const ui::Text* t = countdown_.get();
    return t ? t->text : std::string();
}

void AdCard::close() {
    if (closed_) return;
    // Set before the destroy, so the onDestroy that follows does not end the pause or run a
    // handler a second time.
    closed_ = true;
    // Moved out first: the handler may open the next card.
    auto handler = std::move(onClosed_);
    onClosed_ = nullptr;
    engine().destroy(object());
    // The pause ends before the handler runs: if the handler opens another card, that card's own
    // pause must not be undone here.
    engine().setAppPaused(AppPause::AdCard, false);
    if (handler) handler();
}

// Covers removal without close: the app would otherwise stay paused and the ad's owner would never
// hear of the end. After detach there is no handler, but the pause still ends.
void AdCard::onDestroy() {
    if (closed_) return;
    closed_ = true;
    auto handler = std::move(onClosed_);
    onClosed_ = nullptr;
    engine().setAppPaused(AppPause::AdCard, false);
    if (handler) handler();
}

}  // namespace sp
