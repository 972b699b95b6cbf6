/*
 * Collects reset functions and runs them in registration order.
 */
#include "platform/engine/StaticState.h"

#include <vector>

namespace sp {
namespace {
// Being function-local, the list exists before the first registration, whatever the initialisation
// order.
std::vector<void (*)()>& resets() {
    static std::vector<void (*)()> list;
    return list;
}
}  // namespace

StaticReset::StaticReset(void (*reset)()) { resets().push_back(reset); }

void StaticReset::resetAll() {
    for (auto fn : resets()) fn();
}

}  // namespace sp
