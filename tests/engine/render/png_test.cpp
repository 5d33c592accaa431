// PNG files: what is written reads back pixel for pixel; empty images and unwritable or
// unreadable paths fail with a message instead of crashing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render/image_file.h"

namespace {

// Exercises PNG encoding, writing and reading through real files in the system's temporary folder,
// since the reader is given a path. Two tests build a picture in memory, send it to disk by
// writePng or by encodePng and a plain stream, and compare what readPng returns. The last test
// feeds in bad pictures and bad paths and expects false. Each test uses file names of its own, so
// they don't overwrite one another's files.
std::string tempPath(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

TEST(PngFile, RoundTripKeepsEveryPixel) {
    engine::RgbaImage image;
    image.width = 7;  // odd widths catch row-padding faults
    image.height = 3;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // The factors keep each channel inside a byte: red reaches 6 * 36 = 216, green 2 * 100
            // = 200, blue falls to 255 - 180 = 75, and alpha runs from 128 to 130. A larger
            // picture would wrap these values, and the literal checks below would need the same
            // cast.
            image.pixels.insert(image.pixels.end(), {static_cast<std::uint8_t>(x * 36), static_cast<std::uint8_t>(y * 100),
                                                     static_cast<std::uint8_t>(255 - x * 30), static_cast<std::uint8_t>(128 + y)});
        }
    }
    const std::string path = tempPath("gaspol_png_round_trip.png");
    std::string error;
    ASSERT_TRUE(engine::writePng(path, image, &error)) << error;
    engine::RgbaImage back;
    ASSERT_TRUE(engine::readPng(path, back, &error)) << error;
    EXPECT_EQ(back.width, image.width);
    EXPECT_EQ(back.height, image.height);
    EXPECT_EQ(back.pixels, image.pixels);
    // The first row is the top of the picture.
    EXPECT_EQ(back.at(6, 0)[0], 6 * 36);
    EXPECT_EQ(back.at(0, 2)[1], 200);
    std::filesystem::remove(path);
}

TEST(PngFile, BytesEncodedInMemoryReadBackAsTheImage) {
    engine::RgbaImage image;
    image.width = 5;
    image.height = 2;
    // Ten is 5 * 2, one RGBA group a pixel; red climbs to 9 * 25 = 225 without wrapping.
    for (int i = 0; i < 10; ++i) {
        image.pixels.insert(image.pixels.end(), {static_cast<std::uint8_t>(i * 25), 7, 200, 255});
    }
    std::vector<std::uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(engine::encodePng(image, bytes, &error)) << error;
    const std::string path = tempPath("gaspol_png_bytes.png");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // readPng opens the path.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
    engine::RgbaImage back;
    ASSERT_TRUE(engine::readPng(path, back, &error)) << error;
    std::filesystem::remove(path);
    EXPECT_EQ(back.pixels, image.pixels);

    EXPECT_FALSE(engine::encodePng(engine::RgbaImage{}, bytes, &error));
    EXPECT_TRUE(bytes.empty()) << "nothing is left from the earlier picture";
}

TEST(PngFile, FailuresSayWhy) {
    std::string error;
    EXPECT_FALSE(engine::writePng(tempPath("gaspol_empty.png"), engine::RgbaImage{}, &error));
    EXPECT_FALSE(error.empty());

    engine::RgbaImage wrongSize;
    wrongSize.width = 4;
    wrongSize.height = 4;
    // A 4 by 4 RGBA picture needs 4 * 4 * 4 = 64 bytes, so 10 contradict the stated size.
    wrongSize.pixels.resize(10);
    EXPECT_FALSE(engine::writePng(tempPath("gaspol_short.png"), wrongSize, &error));

    engine::RgbaImage pixel;
    pixel.width = pixel.height = 1;
    pixel.pixels = {1, 2, 3, 4};
    // Earlier failures share this string; clearing it means the path found below can come only
    // from this call.
    error.clear();
    EXPECT_FALSE(engine::writePng("/nonexistent-folder/shot.png", pixel, &error));
    EXPECT_NE(error.find("/nonexistent-folder/shot.png"), std::string::npos);

    engine::RgbaImage read;
    EXPECT_FALSE(engine::readPng(tempPath("gaspol_missing.png"), read, &error));
    const std::string notImage = tempPath("gaspol_not_an_image.png");
    std::ofstream(notImage) << "plain text";
    EXPECT_FALSE(engine::readPng(notImage, read, &error));
    std::filesystem::remove(notImage);
}

}  // namespace
