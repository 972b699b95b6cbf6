/*
 * Checks that a material keeps float and vector parameters in two separate sets keyed by name,
 * that reading an unset name gives back the caller's fallback, and that a copy carries its
 * parameters along.
 */
#include "platform/render/Material.h"

#include <gtest/gtest.h>

namespace sp {
namespace {

TEST(MaterialTest, ParametersAreKeptByName) {
    Material m;
    EXPECT_FALSE(m.hasFloat("_Range"));
    EXPECT_EQ(m.getFloat("_Range", 7.f), 7.f);
    m.setFloat("_Range", 12.5f);
    m.setFloat("_Range", 15.f);  // overwrite, not a second entry
    m.setVector("_ChannelFactor", {1, 0, 0, 1});
    m.setVector("_ClipRange", {0, 0, 0.5f, 1});
    EXPECT_EQ(m.getFloat("_Range"), 15.f);
    EXPECT_EQ(m.getVector("_ChannelFactor"), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(m.getVector("_Missing", glm::vec4(2)), glm::vec4(2));
    EXPECT_EQ(m.floats().size(), 1u);
    // Still two: the lookup of _Missing above must not add an entry.
    EXPECT_EQ(m.vectors().size(), 2u);
    EXPECT_FALSE(m.hasVector("_Range")) << "floats and vectors are separate";
    const Material copy = m;  // materials are plain values
    EXPECT_EQ(copy.getVector("_ClipRange").z, 0.5f);
}

}  // namespace
}  // namespace sp
