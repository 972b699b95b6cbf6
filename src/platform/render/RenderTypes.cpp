/*
 * Computes rectangle overlaps, transformed boxes and world matrices from their inputs alone, with
 * no shared state.
 */
#include "platform/render/RenderTypes.h"

#include <algorithm>

namespace sp {

Rect Rect::intersect(const Rect& o) const {
    const float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    const float x1 = std::min(right(), o.right()), y1 = std::min(bottom(), o.bottom());
    // Rectangles that only touch do not overlap: x from 0 to 10 and from 10 to 15 give x0 = x1 =
    // 10.
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

Bounds Bounds::transformed(const glm::mat4& m) const {
    if (!valid()) return {};
    // Centre/extent form: the new extent is |M| times the old one (Arvo's method).
    const glm::vec3 c = center(), e = (max - min) * 0.5f;
    const glm::vec3 nc = glm::vec3(m * glm::vec4(c, 1.f));
    glm::vec3 ne(0.f);
    // Absolute values make every axis push outwards: half-extents of 1 turned 45 degrees about Z
    // become 0.707 + 0.707 = 1.414 in x and y.
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row) ne[row] += std::abs(m[col][row]) * e[col];
    Bounds b;
    b.min = nc - ne;
    b.max = nc + ne;
    return b;
}

glm::mat4 trsMatrix(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) {
    glm::mat4 m = glm::mat4_cast(rotation);
    // Scaling the columns applies the scale before the rotation, along the object's own axes.
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = glm::vec4(position, 1.f);
    return m;
}

}  // namespace sp
