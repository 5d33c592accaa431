// The desktop gallery: where the pictures folder is (user-dirs.dirs, else ~/Pictures), the
// album it makes, and that two pictures given one name are both kept.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "engine/sdk/desktop_gallery.h"
#include "tests/support/file_test_support.h"

namespace engine {
namespace {

// Runs the desktop gallery against temporary folders, so no test touches the user's real pictures.
// The first two tests settle where the pictures folder is: the parser is fed text directly, then
// the full look-up goes through environment variables and a real file. The last two save tiny byte
// arrays and inspect the disk, since the result's fields alone would not prove what was written or
// with which permissions.
TEST(DesktopGalleryTest, ReadsThePicturesFolderFromUserDirs) {
    struct Case {
        const char* text;
        std::optional<std::string> folder;
        const char* why;
    };
    // A null folder means the text gives no usable answer. In the second case the parser has to
    // skip a comment and another key, ignore the indent, and turn "/data/foto/" into "/data/foto".
    const Case cases[] = {
        {"XDG_PICTURES_DIR=\"$HOME/Gambar\"\n", "/home/budi/Gambar", "the usual form, $HOME expanded"},
        {"# a comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_PICTURES_DIR=\"/data/foto/\"\n", "/data/foto",
         "an absolute path among other keys, indented, the trailing slash dropped"},
        {"XDG_PICTURES_DIR=\"$HOME/\"\n", std::nullopt, "switched off: the home folder itself"},
        {"# XDG_PICTURES_DIR=\"$HOME/Old\"\n", std::nullopt, "only in a comment"},
        {"XDG_PICTURES_DIR=\"relative/path\"\n", std::nullopt, "neither $HOME nor absolute: not allowed"},
        {"", std::nullopt, "an empty file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(picturesDirFromUserDirs(c.text, "/home/budi"), c.folder);
    }
}

TEST(DesktopGalleryTest, FindsTheFolderThroughTheConfigElseFallsBackToPictures) {
    test::TempFolder home;
    test::ScopedEnvironment homeVariable("HOME", home.path());
    // Both variables point into the temporary home, otherwise the developer's own user-dirs.dirs
    // would decide the result. The config folder does not exist yet, which is what the first
    // expectation needs.
    test::ScopedEnvironment config("XDG_CONFIG_HOME", home.file("config"));
    EXPECT_EQ(userPicturesFolder(), home.path() + "/Pictures") << "no user-dirs.dirs";
    std::filesystem::create_directories(home.file("config"));
    test::writeFile(home.file("config/user-dirs.dirs"), "XDG_PICTURES_DIR=\"$HOME/Foto\"\n");
    EXPECT_EQ(userPicturesFolder(), home.path() + "/Foto");
    EXPECT_EQ(DesktopGallery().picturesFolder(), home.path() + "/Foto");
    EXPECT_EQ(DesktopGallery(home.file("set")).picturesFolder(), home.file("set")) << "a folder given wins";
}

TEST(DesktopGalleryTest, MakesTheAlbumPrivateAndNeverOverwritesAPicture) {
    test::TempFolder pictures;
    DesktopGallery gallery(pictures.file("Pictures"));
    const std::vector<std::uint8_t> first{1, 2, 3}, second{4, 5};
    const GallerySaveResult a = gallery.savePng("AlbumName", "ScreenshotName-20261225-041530-123.png", first);
    const GallerySaveResult b = gallery.savePng("AlbumName", "ScreenshotName-20261225-041530-123.png", second);
    ASSERT_TRUE(a.saved) << a.error;
    ASSERT_TRUE(b.saved) << b.error;
    EXPECT_NE(a.location, b.location);
    // The second save of a taken name gets "-2" before the extension, so "...-123.png" becomes
    // "...-123-2.png".
    EXPECT_EQ(b.location, pictures.file("Pictures/AlbumName/ScreenshotName-20261225-041530-123-2.png"));
    // The bytes contain no zero, which would end the string literal early and shorten the
    // comparison.
    EXPECT_EQ(test::readFile(a.location), std::string("\x01\x02\x03"));
    EXPECT_EQ(test::readFile(b.location), std::string("\x04\x05"));
    struct stat album {};
    ASSERT_EQ(::stat(pictures.file("Pictures/AlbumName").c_str(), &album), 0);
    // The mask drops the file type bits from st_mode and leaves the permissions: all for the
    // owner, none for group or others.
    EXPECT_EQ(album.st_mode & 0777, 0700u);
}

TEST(DesktopGalleryTest, RefusesNamesThatLeaveTheAlbum) {
    test::TempFolder pictures;
    DesktopGallery gallery(pictures.path());
    // An empty name, the parent folder and names with a slash are each refused with an error text,
    // not quietly changed into something valid.
    for (const char* name : {"../escape.png", "", "..", "a/b.png"}) {
        SCOPED_TRACE(name);
        const GallerySaveResult result = gallery.savePng("AlbumName", name, {1});
        EXPECT_FALSE(result.saved);
        EXPECT_FALSE(result.error.empty());
    }
    EXPECT_FALSE(gallery.savePng("..", "x.png", {1}).saved);
    EXPECT_FALSE(std::filesystem::exists(pictures.path() + "/../escape.png"));
}

}  // namespace
}  // namespace engine
