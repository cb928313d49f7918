// The atlas index and the meshes beside it: a mesh is taken only whole and inside its image's kept
// box, and assets without meshes draw every kept box whole.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/AtlasIndex.h"

namespace bm {
namespace {

class AtlasIndexTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("bm-atlas-index-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "atlases");
        // A: kept [10, 50) x [20, 60) of 64 x 64, at (2, 2) on a 128 x 128 page.
        std::ofstream(dir_ / "atlases" / "index.tsv")
            << "# member\tpage\tx\ty\tw\th\tleft\ttop\tfull_w\tfull_h\tpage_w\tpage_h\n"
            << "F/A.png\tatlases/P-0.png\t2\t2\t40\t40\t10\t20\t64\t64\t128\t128\n"
            << "F/B.png\tatlases/P-0.png\t50\t2\t40\t40\t10\t20\t64\t64\t128\t128\n"
            << "F/C.png\tatlases/P-0.png\t2\t50\t40\t40\t10\t20\t64\t64\t128\t128\n";
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

TEST_F(AtlasIndexTest, WithoutMeshesEveryKeptBoxIsWhole) {
    AtlasIndex index;
    ASSERT_TRUE(index.Load(dir_.string()));
    ASSERT_NE(index.Find("F/A.png"), nullptr);
    EXPECT_TRUE(index.Find("F/A.png")->mesh.empty());
}

TEST_F(AtlasIndexTest, AMeshIsTakenOnlyWholeAndInsideTheKeptBox) {
    std::ofstream(dir_ / "atlases" / "meshes.tsv") << "# member\tparts\n"
                                                   << "F/A.png\t10 20 30 40 32 24 50 60\n"
                                                   << "F/B.png\t10 20 30 40 32 24 51 60\n"  // past the box
                                                   << "F/C.png\t10 20 30 40 32 24 50\n"  // a part cut short
                                                   << "F/Unknown.png\t0 0 1 1\n";
    AtlasIndex index;
    ASSERT_TRUE(index.Load(dir_.string()));
    const AtlasPlace* a = index.Find("F/A.png");
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->mesh.size(), 2u);
    EXPECT_EQ(a->mesh[1].x0, 32);
    EXPECT_EQ(a->mesh[1].y0, 24);
    EXPECT_EQ(a->mesh[1].x1, 50);
    EXPECT_EQ(a->mesh[1].y1, 60);
    EXPECT_TRUE(index.Find("F/B.png")->mesh.empty());
    EXPECT_TRUE(index.Find("F/C.png")->mesh.empty());
    EXPECT_EQ(index.Find("F/Unknown.png"), nullptr);
}

}  // namespace
}  // namespace bm
