// SP_ART_DUMP=dir writes every picture and a preview sheet of every model as PNGs, to look at.
#include "ModelCases.h"
#include "ModelPreview.h"
#include "content/art/Pictures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace sp {
namespace {

// An unset variable and an empty one both give null, so the caller has a single case to check.
const char* dumpDir() {
    const char* dir = std::getenv("SP_ART_DUMP");
    return dir && *dir ? dir : nullptr;
}

TEST(ArtDump, WritesPicturesAndModelPreviews) {
    const char* dir = dumpDir();
    if (!dir) GTEST_SKIP() << "set SP_ART_DUMP=dir to write the pictures and previews";
    // This makes dir and its models folder in one call, so both must come before the first save.
    std::filesystem::create_directories(std::string(dir) + "/models");
    for (const std::string& name : pictureNames()) {
        const Picture pic = makePicture(name);
        // The assert leaves the test before pic is dereferenced, while a failed save is only
        // recorded and the remaining files are still written.
        ASSERT_TRUE(pic) << name;
        EXPECT_TRUE(pic->savePng(std::string(dir) + "/" + name + ".png")) << name;
    }
    for (const test::ModelCase& c : test::modelCases()) {
        const Image sheet = test::previewSheet(c.make(), c.name);
        EXPECT_TRUE(sheet.savePng(std::string(dir) + "/models/" + c.name + ".png")) << c.name;
    }
}

}  // namespace
}  // namespace sp
