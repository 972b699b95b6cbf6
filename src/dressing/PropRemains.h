// Marks what a breakable prop left behind, so that tools can still tell which prop it was.
#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace sp {

class PropRemains : public Component {
public:
    /// The broken prop's object name.
    std::string propName;
    /// "light", "crate" or "barrel".
    std::string kind;
};

}  // namespace sp
