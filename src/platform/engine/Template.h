// Templates are named builders that make a fresh, inactive object tree; no live object is copied.
#pragma once

#include <functional>
#include <string>

namespace sp {

class SceneObject;

struct Template {
    std::string name;
    /// Fills the (inactive) root: adds components and children. Runs once per instantiation.
    std::function<void(SceneObject& root)> build;

    explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace sp
