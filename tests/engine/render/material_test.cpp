// Material colours by name: "_Color" and "_EmissionColor" are the base colour and the
// emission, other names are kept as given, absent ones read nothing; and opacity decides
// whether the surface is drawn blended.
#include <gtest/gtest.h>

#include "engine/render/material.h"

namespace {

// Each colour is written by one route and read by the other, name to field and then field to name,
// so both must share the same storage.
TEST(Material, NamedColoursReachTheirFields) {
    engine::Material material;
    material.setColour("_Color", {0.2f, 0.3f, 0.4f, 1.0f});
    EXPECT_EQ(material.colour, glm::vec4(0.2f, 0.3f, 0.4f, 1.0f));
    EXPECT_EQ(material.getColour("_Color"), material.colour);
    // The emission has three components, so the fourth value given here is not kept in that field.
    material.setColour("_EmissionColor", {1.0f, 0.1f, 0.0f, 1.0f});
    EXPECT_EQ(material.emission, glm::vec3(1.0f, 0.1f, 0.0f));
    material.colour = {0, 0, 1, 1};
    EXPECT_EQ(material.getColour("_Color"), glm::vec4(0, 0, 1, 1)) << "the name reads the field, not a copy";
}

TEST(Material, OtherNamesAreKeptAndReplaced) {
    engine::Material material;
    EXPECT_FALSE(material.hasColour("_RimColor"));
    EXPECT_FALSE(material.getColour("_RimColor").has_value());
    material.setColour("_RimColor", {1, 0, 0, 1});
    // The second write under the same name must replace the first: an entry merely added behind it
    // could leave a lookup finding the old red.
    material.setColour("_RimColor", {0, 1, 0, 1});
    material.setColour("_Tint", {0, 0, 1, 1});
    // The getter returns an optional, and an empty one never equals a value, so this also proves
    // the name is present.
    EXPECT_EQ(material.getColour("_RimColor"), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(material.getColour("_Tint"), glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(material.colour, glm::vec4(1.0f)) << "other names leave the base colour alone";
    EXPECT_FALSE(material.hasColour("_color")) << "names are case-sensitive";
}

TEST(Material, OpacityAndColourAlphaMakeItTransparent) {
    struct Case {
        float alpha;
        float opacity;
        bool transparent;
    };
    // Alpha and opacity multiply, and a product below 1 means blended: 0.5 × 1.0 = 0.5 is
    // transparent, 1.0 × 1.0 is not. Zero alpha counts as transparent too.
    for (const Case& c : {Case{1.0f, 1.0f, false}, Case{1.0f, 0.5f, true}, Case{0.5f, 1.0f, true}, Case{0.0f, 1.0f, true}}) {
        engine::Material material({1, 1, 1, c.alpha});
        material.opacity = c.opacity;
        EXPECT_FLOAT_EQ(material.finalAlpha(), c.alpha * c.opacity);
        EXPECT_EQ(material.transparent(), c.transparent) << "alpha " << c.alpha << " opacity " << c.opacity;
    }
}

}  // namespace
