// The full-screen card a simulated ad shows over the game: its own canvas above every other one,
// whose backdrop catches every press, so nothing underneath gets input while it is up.
#pragma once

#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace sp {

namespace ui {
class Text;
}

struct AdCardContent {
    /// Shown large under "Advertisement".
    std::string network;
    /// "Interstitial", "Video", "Rewarded video".
    std::string kind;
    /// A small line under the kind ("Non-personalised", "Test ad"); empty shows none.
    std::string detail;
    /// Put before the seconds left, e.g. "Reward in"; empty: the card has no countdown.
    std::string countdownLabel;
};

class AdCard : public Component {
public:
    /// Above any canvas the game makes.
    static constexpr int kSortOrder = 30000;
    /// Objects: "AdCard" (the canvas) with "AdBackdrop", "AdTitle", "AdNetworkName", "AdKind",
    /// "AdDetail", "AdCountdown" and the close control "AdCloseButton".
    static AdCard& open(Engine& engine, const AdCardContent& content, std::function<void()> onClosed);

    /// Seconds left, shown rounded up to whole seconds.
    void setCountdown(double seconds);
    /// Runs onClosed (once, whatever closes the card) and removes the card at the end of the frame.
    void close();
    bool closed() const { return closed_; }
    /// Forgets the close handler, for an owner that goes away before the card.
    void detach() { onClosed_ = nullptr; }
    /// What the countdown shows; empty without one.
    std::string countdownText() const;

    /// A card removed by anything else (a full clear) still counts as closed.
    void onDestroy() override;

private:
    std::function<void()> onClosed_;
    Ref<ui::Text> countdown_;
    std::string countdownLabel_;
    bool closed_ = false;
};

}  // namespace sp
