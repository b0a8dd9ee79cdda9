// A picture that names a file needs the file under pictures/; the check only looks
// for it, since reading and drawing it belong to the front end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/content.h"

namespace lb {
namespace {

namespace fs = std::filesystem;

struct TempContent {
  fs::path dir = fs::temp_directory_path() / ("lb_picture_files_" + std::to_string(getpid()));
  TempContent() {
    fs::remove_all(dir);
    fs::create_directories(dir / "pictures" / "plants");
    std::ofstream(dir / "pictures" / "plants" / "leaf.svg") << "<svg xmlns='http://www.w3.org/2000/svg'/>";
  }
  ~TempContent() { fs::remove_all(dir); }
  void pictures(const std::string& json) { std::ofstream(dir / "pictures" / "plants.json") << json; }
};

TEST(PictureFiles, AFileMustBeThereAndBeAPath) {
  TempContent t;
  t.pictures(R"({"叶": {"size": [1, 1], "file": "plants/leaf.svg"}})");
  auto c = Content::load(t.dir);
  EXPECT_EQ(c->find_picture("叶")->file, "plants/leaf.svg");

  struct Case {
    std::string json;
  } cases[] = {{R"({"叶": {"size": [1, 1], "file": "plants/stem.svg"}})"},
               {R"({"叶": {"size": [1, 1], "file": "plants"}})"},
               {R"({"叶": {"size": [1, 1], "file": 3}})"}};
  for (const Case& k : cases) {
    t.pictures(k.json);
    try {
      Content::load(t.dir);
      ADD_FAILURE() << "accepted " << k.json;
    } catch (const ContentError& e) {
      EXPECT_EQ(e.file(), (t.dir / "pictures" / "plants.json").string());
      EXPECT_EQ(e.object(), "叶");
      EXPECT_EQ(e.key(), "file");
    }
  }
}

}  // namespace
}  // namespace lb
