// Class-level game state (the few static fields the game really has) registers how to reset
// itself, so a test fixture that builds a fresh engine also starts from fresh statics.
#pragma once

namespace sp {

class StaticReset {
public:
    /// Register at namespace scope in the class's own source file: `static StaticReset r{[] {...}};`
    explicit StaticReset(void (*reset)());
    static void resetAll();
};

}  // namespace sp
