// The texture library: a texture is made on its first load only and then shared, an unknown
// name gives nullptr, and a name keeps the factory it was first registered with.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/texture_library.h"

namespace {

// Covers registering texture factories by name and loading through them, with no GL context. Each
// test fills a library of its own with factories built on this helper, whose 1 by 1 RGBA texture
// carries its mark in the red byte. Comparing the returned pointers then shows whether two loads
// gave the same texture object.
engine::TexturePtr oneTexel(std::uint8_t red) {
    return std::make_shared<engine::Texture>(1, 1, std::vector<std::uint8_t>{red, 0, 0, 255});
}

TEST(TextureLibrary, MakesOnFirstLoadAndSharesAfter) {
    engine::TextureLibrary library;
    int made = 0;
    library.add("Skin/flame", [&] {
        // Counts factory runs through a captured reference: 0 after registering, and still 1 after
        // two loads.
        ++made;
        return oneTexel(200);
    });
    EXPECT_EQ(made, 0) << "registering makes nothing yet";
    const engine::TexturePtr first = library.load("Skin/flame");
    const engine::TexturePtr second = library.load("Skin/flame");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second) << "every load shares the one texture";
    EXPECT_EQ(made, 1);
    EXPECT_EQ(first->pixels()[0], 200);
}

TEST(TextureLibrary, UnknownNamesGiveNothing) {
    engine::TextureLibrary library;
    library.add("Skin/flame", [] { return oneTexel(1); });
    EXPECT_EQ(library.load("Skin/none"), nullptr);
    // A bare prefix of a registered name must not match it.
    EXPECT_EQ(library.load("Skin/"), nullptr);
    EXPECT_EQ(library.load("skin/flame"), nullptr) << "names are case-sensitive";
    EXPECT_FALSE(library.has("Skin/none"));
    library.add("Skin/empty", [] { return engine::TexturePtr(); });
    // Being registered and being loadable are separate: this name is known although its load gives
    // nullptr.
    EXPECT_TRUE(library.has("Skin/empty"));
    EXPECT_EQ(library.load("Skin/empty"), nullptr) << "a factory that makes nothing gives nothing";
}

TEST(TextureLibrary, ANameKeepsItsFirstFactory) {
    engine::TextureLibrary library;
    library.add("Skin/camo", [] { return oneTexel(10); });
    const engine::TexturePtr before = library.load("Skin/camo");
    library.add("Skin/camo", [] { return oneTexel(99); });
    // Compares pointers, so even a rebuilt texture with the same red value of 10 would fail.
    EXPECT_EQ(library.load("Skin/camo"), before) << "registering again replaces nothing";
}

}  // namespace
