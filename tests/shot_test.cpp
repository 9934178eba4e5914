// SPDX-License-Identifier: MIT
#include "platform/shot.h"

#include <allegro.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/screen.h"
#include "tests/fixture.h"

namespace fs = std::filesystem;

namespace {

// Turns a failed parse into "(none)", which no accepted folder can equal because those begin with
// a slash. The table can then hold both outcomes in one column.
std::string Parsed(const std::string &text, const char *home)
{
    char out[256];
    if (FolderUserDirsParse(text.data(), text.size(), home, out, sizeof out) != 0)
        return "(none)";
    return out;
}

// The line forms the xdg-user-dirs file takes, and the ones it does not.
TEST(ShotUserDirs, ReadsThePicturesLineInEitherForm)
{
    struct Case {
        const char *text;
        const char *home;
        // The last usable line wins, so A followed by B gives B. A later line in a form that is
        // not allowed does not undo an earlier one: A followed by a relative name still gives A.
        const char *folder;
    } cases[] = {
        {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "/home/pat", "/home/pat/Pictures"},
        {"XDG_PICTURES_DIR=\"/srv/photos\"\n", "/home/pat", "/srv/photos"},
        {"XDG_PICTURES_DIR=\"/srv/photos\"", nullptr, "/srv/photos"},   // no newline, no home
        {"  XDG_PICTURES_DIR = \"$HOME/Bilder\"  \n", "/home/pat", "/home/pat/Bilder"},
        {"XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\"\"\n", "/h", "/h/My \"Pics\""},   // escapes
        {"XDG_PICTURES_DIR=\"$HOME/a\\\\b\"\n", "/h", "/h/a\\b"},
        {"XDG_PICTURES_DIR=\"$HOME/Pictures/\"\n", "/h", "/h/Pictures"},   // trailing slash
        {"XDG_PICTURES_DIR=\"$HOME\"\n", "/home/pat", "/home/pat"},
        {"XDG_PICTURES_DIR=\"$HOME/\"\n", "/home/pat", "/home/pat"},
        {"XDG_PICTURES_DIR=\"/\"\n", "/h", "/"},
        {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/P\"\r\n", "/h", "/h/P"},
        {"# XDG_PICTURES_DIR=\"$HOME/Old\"\nXDG_PICTURES_DIR=\"$HOME/New\"\n", "/h", "/h/New"},
        {"XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"$HOME/B\"\n", "/h", "/h/B"},   // last
        {"XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"Pictures\"\n", "/h", "/h/A"},
        // Not the forms the file allows: no quotes, relative, another variable, unclosed.
        {"XDG_PICTURES_DIR=$HOME/Pictures\n", "/h", "(none)"},
        {"XDG_PICTURES_DIR=\"Pictures\"\n", "/h", "(none)"},
        {"XDG_PICTURES_DIR=\"$HOMEWORK/x\"\n", "/h", "(none)"},
        {"XDG_PICTURES_DIRS=\"/x\"\n", "/h", "(none)"},
        {"XDG_PICTURES_DIR=\"/unclosed\n", "/h", "(none)"},
        {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", nullptr, "(none)"},   // $HOME with no home
        {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "", "(none)"},
        {"XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n", "/h", "(none)"},
        {"", "/h", "(none)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Parsed(c.text, c.home), c.folder);
    }
    // "/a/long/folder" has 14 characters and cannot fit in 8 bytes. It must be refused whole, as a
    // shortened name would point at another folder.
    char small[8];
    const char *text = "XDG_PICTURES_DIR=\"/a/long/folder\"\n";
    EXPECT_EQ(FolderUserDirsParse(text, strlen(text), "/h", small, sizeof small), -1)
        << "a name that does not fit is none at all";
}

class ShotTest : public TempFolderTest {
protected:
    std::string Found(const char *configHome, const char *homeFolder)
    {
        char out[512];
        if (ShotFolderFind({homeFolder, nullptr, configHome, nullptr}, out, sizeof out) != 0)
            return "(none)";
        return out;
    }

    // The stream is a temporary, closed at the end of its statement, so the text is on disk before
    // the code under test opens the file.
    static void Write(const fs::path &path, const std::string &text)
    {
        fs::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
};

// Where the file is looked for and what stands in when it names nothing.
TEST_F(ShotTest, FolderComesFromTheUserDirsFileOrPicturesInHome)
{
    const std::string h = folder.string() + "/home";
    const std::string cfg = folder.string() + "/cfg";
    // The files name different folders, so the result alone tells which of them was read.
    Write(h + "/.config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    Write(cfg + "/user-dirs.dirs", "XDG_PICTURES_DIR=\"/srv/shots\"\n");
    Write(folder / "other/user-dirs.dirs", "XDG_MUSIC_DIR=\"$HOME/Music\"\n");
    struct Case {
        const char *what;
        // A std::string cannot hold a null pointer, so "-" stands for a variable that is not set
        // and is turned into nullptr at the call. An empty string stays a case of its own. The
        // relative "cfg" does name a real folder from the working directory, so a lookup that
        // accepted it would give /srv/shots.
        std::string configHome;   // "-": unset
        std::string homeFolder;   // "-": unset
        std::string want;
    } cases[] = {
        {"XDG_CONFIG_HOME unset", "-", h, h + "/Bilder/Tessarin"},
        {"XDG_CONFIG_HOME empty", "", h, h + "/Bilder/Tessarin"},
        {"XDG_CONFIG_HOME relative", "cfg", h, h + "/Bilder/Tessarin"},
        {"XDG_CONFIG_HOME set", cfg, h, "/srv/shots/Tessarin"},
        {"XDG_CONFIG_HOME set, HOME unset", cfg, "-", "/srv/shots/Tessarin"},
        {"no pictures line", folder.string() + "/other", h, h + "/Pictures/Tessarin"},
        {"no file", folder.string() + "/nowhere", h, h + "/Pictures/Tessarin"},
        {"no file, HOME unset", folder.string() + "/nowhere", "-", "(none)"},
        {"HOME relative", "-", "home", "(none)"},
        {"both unset", "-", "-", "(none)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Found(c.configHome == "-" ? nullptr : c.configHome.c_str(),
                        c.homeFolder == "-" ? nullptr : c.homeFolder.c_str()),
                  c.want);
    }
    Write(cfg + "/user-dirs.dirs", "XDG_PICTURES_DIR=\"/\"\n");
    // The root already ends in a slash, so joining must not add a second one.
    EXPECT_EQ(Found(cfg.c_str(), h.c_str()), "/Tessarin");
}

// The PNG's pixels read back: 8-bit RGB, 512x384.
struct Png {
    // What is left when the file cannot be opened or read. Neither a width of 0 nor a colour type
    // of -1 can pass for a real picture in the checks.
    int width = 0, height = 0, colourType = -1, bitDepth = 0;
    // Three bytes a pixel, row after row from the top. It stays empty for a picture that is not
    // plain RGB.
    std::vector<png_byte> rgb;
};

Png PngRead(const char *path)
{
    Png png;
    FILE *file = fopen(path, "rb");
    if (!file)
        return png;
    png_structp read = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(read);
    // libpng reports an error by jumping back to here with a value other than 0. The reading is
    // then skipped, and control goes on to the clean-up below, which frees the structures and
    // closes the file in both cases.
    if (setjmp(png_jmpbuf(read)) == 0) {
        png_init_io(read, file);
        // No transformation is asked for, so the depth and colour type are those in the file and
        // not ones made to suit the reader.
        png_read_png(read, info, PNG_TRANSFORM_IDENTITY, nullptr);
        png.width = static_cast<int>(png_get_image_width(read, info));
        png.height = static_cast<int>(png_get_image_height(read, info));
        png.colourType = png_get_color_type(read, info);
        png.bitDepth = png_get_bit_depth(read, info);
        // The rows belong to the read structures and go with them, so the pixels are copied out
        // before the clean-up.
        png_bytepp rows = png_get_rows(read, info);
        for (int y = 0; y < png.height && png.colourType == PNG_COLOR_TYPE_RGB; y++)
            png.rgb.insert(png.rgb.end(), rows[y], rows[y] + png.width * 3);
    }
    png_destroy_read_struct(&read, &info, nullptr);
    fclose(file);
    return png;
}

// A picture of every colour channel's range, at 16 and 32 bits: the file holds each pixel's colour
// as the library reads it, whatever the layout of the pixels. A larger bitmap gives its corner.
TEST_F(ShotTest, PngHoldsThePicturesColours)
{
    for (int depth : {16, 32}) {
        SCOPED_TRACE(depth);
        BITMAP *picture = create_bitmap_ex(depth, SCREEN_WIDTH + 8, SCREEN_HEIGHT + 4);
        // The three channels follow different patterns, so swapped channels or a shifted row give
        // wrong colours. The pixel at x 10, y 3 gets red 10, green 3 and blue 73.
        for (int y = 0; y < picture->h; y++)
            for (int x = 0; x < picture->w; x++)
                putpixel(picture, x, y, makecol_depth(depth, x % 256, y % 256, (x * 7 + y) % 256));
        FILE *out = fopen("shot.png", "wb");
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(ShotPngWrite(picture, out), 0);
        // Closed before it is read back, since part of the picture may still be in the stream's
        // buffer until then.
        fclose(out);
        const Png png = PngRead("shot.png");
        // The size and the colour type are fatal checks because the loop below indexes the pixel
        // bytes by them; with a smaller picture it would read past the end.
        ASSERT_EQ(png.width, SCREEN_WIDTH);
        ASSERT_EQ(png.height, SCREEN_HEIGHT);
        EXPECT_EQ(png.bitDepth, 8);
        ASSERT_EQ(png.colourType, PNG_COLOR_TYPE_RGB);
        // Wrong pixels are counted and checked once, or a bad picture could print a failure for
        // each of its 196608 pixels.
        int wrong = 0;
        for (int y = 0; y < SCREEN_HEIGHT; y++)
            for (int x = 0; x < SCREEN_WIDTH; x++) {
                // The expected colour is read back from the bitmap and not computed again: at 16
                // bits a channel keeps fewer than 8 bits, so the colour put in is not always the
                // one held.
                const int c = getpixel(picture, x, y);
                const png_byte *p = &png.rgb[static_cast<size_t>(y * SCREEN_WIDTH + x) * 3];
                wrong += p[0] != getr_depth(depth, c) || p[1] != getg_depth(depth, c) ||
                         p[2] != getb_depth(depth, c);
            }
        EXPECT_EQ(wrong, 0);
        destroy_bitmap(picture);
    }
    // One column too narrow is enough to be refused; writing it anyway would mean reading pixels
    // that the bitmap does not have.
    BITMAP *small = create_bitmap(SCREEN_WIDTH - 1, SCREEN_HEIGHT);
    FILE *out = fopen("small.png", "wb");
    EXPECT_EQ(ShotPngWrite(small, out), -1) << "a picture smaller than the game's is refused";
    fclose(out);
    destroy_bitmap(small);
}

// Missing folders are made; a second picture in the same second takes the next number, and a
// file already there is never replaced.
TEST_F(ShotTest, SaveMakesTheFolderAndNeverReplacesAFile)
{
    const std::string target = (folder / "a/b/Tessarin").string();
    struct tm local {};
    // struct tm counts years from 1900 and months from 0, so 126 and 2 mean March 2026.
    local.tm_year = 2026 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 7;
    local.tm_hour = 9;
    local.tm_min = 5;
    local.tm_sec = 3;
    // Lets mktime find out whether summer time applies, so that the time comes back as 09:05:03 in
    // whatever zone the test runs.
    local.tm_isdst = -1;
    const time_t when = mktime(&local);
    const std::string base = target + "/tessarin-20260307-090503";
    char saved[1024], error[1024];
    std::vector<std::string> names;
    // All three saves have the same second. The first takes the plain name and the second -2; the
    // third finds -2 taken, and -3 too by the file put there after the second save, so it takes
    // -4.
    for (int i = 0; i < 3; i++) {
        ASSERT_EQ(ShotSave(screen, when, target.c_str(), saved, sizeof saved, error, sizeof error),
                  0)
            << error;
        names.push_back(saved);
        if (i == 1)
            std::ofstream(base + "-3.png") << "not ours";
    }
    EXPECT_EQ(names, (std::vector<std::string>{base + ".png", base + "-2.png", base + "-4.png"}));
    EXPECT_EQ(PngRead(names[2].c_str()).width, SCREEN_WIDTH);
    std::ifstream kept(base + "-3.png");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "not ours");
}

// A folder that cannot be made or written into: one line naming it and why, and no file.
TEST_F(ShotTest, UnwritableFolderIsNamedWithTheReason)
{
    // The name is in use by an ordinary file, so no folder can be made below it. This fails for
    // any user, where a folder without write permission would not stop root.
    std::ofstream("Pictures") << "a file where the folder would be";
    const std::string target = (folder / "Pictures/Tessarin").string();
    char saved[1024], error[1024];
    EXPECT_EQ(ShotSave(screen, 0, target.c_str(), saved, sizeof saved, error, sizeof error), -1);
    EXPECT_EQ(std::string(error), "cannot save the picture in " + target + ": Not a directory");
    // The one entry is the file made above: the failed save left neither a folder nor part of a
    // picture.
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
}

}   // namespace
