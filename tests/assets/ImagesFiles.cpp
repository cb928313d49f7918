// The generated images: every file the manifest names exists at 1x, "@2" and "@3", in the format
// its extension says, at 1, 2 and 3 times its logical size; and the generator gives the same bytes
// on every run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "ImagesCommon.h"
#include "battle/enemies/RigData.h"

namespace {

namespace fs = std::filesystem;
using imagetest::Dim;
using imagetest::ReadDim;

std::optional<std::pair<int, int>> RigSize(const std::string& path) {
    for (const bm::rig::KindRig& kind : bm::rig::Kinds()) {
        for (const auto& part : kind.frames) {
            for (int f = 0; f < kind.frameCount; ++f) {
                if (part[f].file == path) return std::pair{part[f].width, part[f].height};
            }
        }
    }
    return std::nullopt;
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(ImageFiles, ManifestListsImagesOnce) {
    const auto rows = imagetest::ManifestImages();
    ASSERT_GT(rows.size(), 350u);
    std::set<std::string> seen;
    for (const auto& r : rows) EXPECT_TRUE(seen.insert(r.path).second) << r.path << " listed twice";
}

TEST(ImageFiles, EveryImageAtEveryScaleWithItsSize) {
    int checked = 0;
    for (const auto& row : imagetest::ManifestImages()) {
        const std::string expectedFormat = row.path.substr(row.path.size() - 3) == "jpg" ? "jpg" : "png";
        const Dim base = ReadDim(std::string(BM_ASSETS_DIR) + "/" + row.path);
        ASSERT_EQ(base.format, expectedFormat) << row.path << " missing or not a " << expectedFormat;
        // The logical size: the manifest's, the rig table's for enemy parts, else the 1x file's.
        double lw = base.w, lh = base.h;
        if (row.width) {
            lw = *row.width;
            lh = *row.height;
        } else if (auto rig = RigSize(row.path)) {
            lw = rig->first;
            lh = rig->second;
        }
        for (int s = 1; s <= 3; ++s) {
            const std::string file = std::string(BM_ASSETS_DIR) + "/" + imagetest::Variant(row.path, s);
            const Dim d = ReadDim(file);
            EXPECT_EQ(d.format, expectedFormat) << file;
            EXPECT_EQ(d.w, imagetest::Pixels(lw, s)) << file;
            EXPECT_EQ(d.h, imagetest::Pixels(lh, s)) << file;
            ++checked;
        }
    }
    EXPECT_GT(checked, 1000);
}

TEST(ImageFiles, HalfPointSizesRoundUp) {
    // The stamina marker is 42.5 points wide: 43, 85 and 128 pixels.
    EXPECT_EQ(imagetest::Pixels(42.5, 1), 43);
    EXPECT_EQ(imagetest::Pixels(42.5, 2), 85);
    EXPECT_EQ(imagetest::Pixels(42.5, 3), 128);
    const Dim d = ReadDim(std::string(BM_ASSETS_DIR) + "/HUDGraphics/HUDStaminaOverlayBar@3.png");
    EXPECT_EQ(d.w, 128);
}

TEST(ImageFiles, SameBytesOnEveryRun) {
    // A slice of the set drawn again into a fresh folder matches the build's files exactly.
    const fs::path tool = fs::path(BM_BUILD_DIR) / "artgen";
    ASSERT_TRUE(fs::exists(tool));
    char tmpl[] = "/tmp/bm-art-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const fs::path out = tmpl;
    for (const char* only : {"EnemyGraphics/Tank", "Stage3BGb", "Tip5", "HUDGraphics/Quit"}) {
        const std::string cmd = tool.string() + " --out " + out.string() + " --manifest " + BM_MANIFEST +
                                " --only " + only + " --threads 2";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    int compared = 0;
    for (const auto& entry : fs::recursive_directory_iterator(out)) {
        if (!entry.is_regular_file()) continue;
        const fs::path rel = fs::relative(entry.path(), out);
        const std::string fresh = ReadAll(entry.path());
        const std::string built = ReadAll(fs::path(BM_ASSETS_DIR) / rel);
        EXPECT_TRUE(!fresh.empty() && fresh == built) << rel;
        ++compared;
    }
    EXPECT_GT(compared, 50);
    fs::remove_all(out);
}

TEST(ImageTool, FailsNamingWhatItCannotDo) {
    const fs::path tool = fs::path(BM_BUILD_DIR) / "artgen";
    char tmpl[] = "/tmp/bm-art-bad-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const fs::path dir = tmpl;
    // An output folder that cannot be made: a plain file stands where it should go.
    std::ofstream(dir / "blocked") << "not a folder";
    const fs::path log = dir / "log.txt";
    std::string cmd = tool.string() + " --out " + (dir / "blocked").string() + " --manifest " + BM_MANIFEST +
                      " --only Crowbar 2> " + log.string();
    EXPECT_NE(std::system(cmd.c_str()), 0);
    EXPECT_NE(ReadAll(log).find("blocked"), std::string::npos) << ReadAll(log);
    // A manifest row without a size that nothing else can size.
    std::ofstream(dir / "manifest.tsv") << "path\tkind\tlogical_width\tlogical_height\tnote\n"
                                           "Interface/Mystery.png\timage\t\t\tunknown\n";
    cmd = tool.string() + " --out " + (dir / "out").string() + " --manifest " +
          (dir / "manifest.tsv").string() + " 2> " + log.string();
    EXPECT_NE(std::system(cmd.c_str()), 0);
    EXPECT_NE(ReadAll(log).find("Interface/Mystery.png"), std::string::npos) << ReadAll(log);
    // A sized row no painter knows.
    std::ofstream(dir / "manifest.tsv") << "path\tkind\tlogical_width\tlogical_height\tnote\n"
                                           "Interface/Mystery.png\timage\t10\t10\tunknown\n";
    EXPECT_NE(std::system(cmd.c_str()), 0);
    EXPECT_NE(ReadAll(log).find("no painter for Interface/Mystery.png"), std::string::npos) << ReadAll(log);
    fs::remove_all(dir);
}

}  // namespace
