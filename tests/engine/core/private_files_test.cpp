// Owner-only files and folders whatever the umask, and the tightening of files others can read.
#include "engine/core/private_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/log.h"
#include "engine/core/log_file.h"
#include "tests/support/file_test_support.h"

namespace engine {
namespace {

using test::fileMode;

// Sets the process umask for one test and puts the old one back.
class ScopedUmask {
public:
    // `::umask` returns the mask it replaces, so one call both sets and saves. The mask belongs to
    // the whole process and affects whatever is created until the destructor runs.
    explicit ScopedUmask(mode_t mask) : previous_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(previous_); }

private:
    mode_t previous_;
};

TEST(PrivateFiles, NewFilesAndFoldersAreOwnerOnlyWhateverTheUmask) {
    // 0 would let everyone read; 0277 would leave even the owner unable to write.
    for (const mode_t mask : {mode_t{0}, mode_t{022}, mode_t{0277}}) {
        SCOPED_TRACE(mask);
        // Set before the temporary folder is made. Locals are destroyed in reverse order, so the
        // folder goes first and the old mask comes back last.
        const ScopedUmask umask(mask);
        const test::TempFolder folder;
        const std::string nested = folder.file("a/b/c");
        // An empty string means success. Under mask 0277 a plain mkdir with 0700 would give 0500,
        // and the next level could not be made inside it by an ordinary user.
        ASSERT_EQ(makePrivateFolders(nested), "");
        EXPECT_EQ(fileMode(folder.file("a")), 0700u);
        EXPECT_EQ(fileMode(nested), 0700u);

        std::optional<std::string> warning;
        // The flags carry no O_CREAT, yet the missing file is created. The caller owns the
        // descriptor and closes it.
        const int fd = openPrivateFile(nested + "/new.db", O_RDWR, warning);
        ASSERT_GE(fd, 0);
        ::close(fd);
        // With mask 0277 a plain create with 0600 would end as 0400.
        EXPECT_EQ(fileMode(nested + "/new.db"), 0600u);
        EXPECT_FALSE(warning) << "a new file needs no tightening";
    }
}

TEST(PrivateFiles, AFolderThatExistsIsLeftAsItIs) {
    // The player may point --profile-dir at a folder of his own: its mode is his choice.
    const test::TempFolder folder;
    ::chmod(folder.path().c_str(), 0755);
    ASSERT_EQ(makePrivateFolders(folder.path()), "");
    EXPECT_EQ(fileMode(folder.path()), 0755u);
    ASSERT_EQ(makePrivateFolders(folder.file("x/y")), "");
    EXPECT_EQ(fileMode(folder.file("x")), 0700u) << "only the folders it makes are owner-only";
    EXPECT_EQ(fileMode(folder.path()), 0755u);
    // A file in the folder's place is reported by a message that names the path.
    test::writeFile(folder.file("plain"), "x");
    EXPECT_EQ(makePrivateFolders(folder.file("plain")), folder.file("plain") + " is not a folder");
}

TEST(PrivateFiles, AnExistingFileOthersCanReadIsTightenedWithAWarning) {
    // With mask 0 no permission bit asked for in the table is lost to the umask.
    const ScopedUmask umask(0);
    const test::TempFolder folder;
    struct Case {
        const char* why;
        mode_t before;
        mode_t after;
        bool warns;
    };
    // In each row `after` equals `before & 0700`: group and other bits go and owner bits stay, so
    // 0444 becomes 0400 and not 0600. A warning is due exactly when the mode changes.
    const Case cases[] = {
        {"readable by all", 0644, 0600, true},
        {"writable by the group", 0620, 0600, true},
        {"owner-only already", 0600, 0600, false},
        {"read-only for the owner stays read-only", 0444, 0400, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The rows share one path. The previous row's file is removed first, so that this one
        // starts with its own mode.
        const std::string path = folder.file("file");
        ::unlink(path.c_str());
        test::writeFile(path, "kept", c.before);
        ASSERT_EQ(fileMode(path), c.before);
        const std::optional<std::string> warning = tightenPrivateFile(path);
        EXPECT_EQ(fileMode(path), c.after);
        EXPECT_EQ(warning.has_value(), c.warns);
        EXPECT_EQ(test::readFile(path), "kept") << "tightening never touches the content";
    }
    // A missing file is neither an error nor a reason to warn.
    EXPECT_EQ(tightenPrivateFile(folder.file("absent")), std::nullopt);
    test::writeFile(folder.file("shared.log"), "old\n", 0644);
    std::optional<std::string> warning;
    const int fd = openPrivateFile(folder.file("shared.log"), O_WRONLY | O_APPEND, warning);
    ASSERT_GE(fd, 0);
    ::close(fd);
    // Pins the whole message, with the old mode written in octal.
    EXPECT_EQ(warning, folder.file("shared.log") + " could be read by other users (mode 0644); made it owner-only (0600)");
}

TEST(PrivateFiles, TheLogFileIsOwnerOnlyAndSaysWhenItWasNot) {
    const ScopedUmask umask(022);
    const test::TempFolder folder;
    Log& log = Log::instance();
    // Capture must begin before the file is opened, because the warnings checked below are logged
    // during `openFile`.
    log.startCapture();
    ASSERT_TRUE(log.openFile(folder.file("gaspol.log")));
    EXPECT_EQ(fileMode(folder.file("gaspol.log")), 0600u);
    log.closeFile();
    EXPECT_FALSE(log.capturedContains("could be read by other users"));

    test::writeFile(folder.file("old.log"), "", 0644);
    // There is no "old.log.1", so the handling of rotated files must not stop at the first gap in
    // the numbers.
    test::writeFile(folder.file("old.log.2"), "older lines\n", 0644);
    ASSERT_TRUE(log.openFile(folder.file("old.log")));
    EXPECT_EQ(fileMode(folder.file("old.log")), 0600u);
    EXPECT_EQ(fileMode(folder.file("old.log.2")), 0600u) << "a rotated file holds the same kind of lines";
    EXPECT_TRUE(log.capturedContains(folder.file("old.log") + " could be read by other users (mode 0644)"));
    EXPECT_TRUE(log.capturedContains(folder.file("old.log.2") + " could be read by other users (mode 0644)"));
    EXPECT_TRUE(test::fileContains(folder.file("old.log"), "made it owner-only")) << "the warning is in the file too";
    log.closeFile();

    // A rotation starts its new file owner-only too.
    LogFile small;
    ASSERT_TRUE(small.open(folder.file("small.log"), {16, 2}));
    small.write("first line, long enough\n");
    small.write("second line, rotates\n");
    // Mask 022 is still in force and would leave a file created with 0666 at 0644, so these modes
    // do not come from the umask.
    EXPECT_EQ(fileMode(folder.file("small.log")), 0600u);
    EXPECT_EQ(fileMode(folder.file("small.log.1")), 0600u);
    log.stopCapture();
}

}  // namespace
}  // namespace engine
