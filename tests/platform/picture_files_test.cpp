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

// Feeds small picture definitions to the content loader and checks what it keeps and how it
// reports a bad one. TempContent builds a content folder on disk with one real drawing, and
// pictures() writes the JSON that Content::load then reads. The second test needs no disk and
// hands parsed JSON straight to add_pictures_json. Both loop over bad inputs, expecting a
// ContentError that names the file, the picture and the key.
struct TempContent {
  fs::path dir = fs::temp_directory_path() / ("lb_picture_files_" + std::to_string(getpid()));
  TempContent() {
    fs::remove_all(dir);
    fs::create_directories(dir / "pictures" / "plants");
    std::ofstream(dir / "pictures" / "plants" / "leaf.svg") << "<svg xmlns='http://www.w3.org/2000/svg'/>";
  }
  ~TempContent() { fs::remove_all(dir); }
  // Opening truncates, so each call replaces the previous JSON; the temporary stream closes at the
  // semicolon, before any load.
  void pictures(const std::string& json) { std::ofstream(dir / "pictures" / "plants.json") << json; }
};

TEST(PictureFiles, AFileMustBeThereAndBeAPath) {
  TempContent t;
  t.pictures(R"({"叶": {"size": [1, 1], "file": "plants/leaf.svg"}})");
  auto c = Content::load(t.dir);
  EXPECT_EQ(c->find_picture("叶")->file, "plants/leaf.svg");

  // In turn: a path with nothing there, a path that exists but is a folder, and a value that is no
  // string.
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

TEST(PictureLook, WordsAndReachAreReadAndCheckedStrictly) {
  auto c = Content::empty();
  c->add_pictures_json("p.json", Json::parse(R"({"板": {"size": [4, 3], "text": "暂停", "text_at": [0.5, 0.9],
      "text_size": 0.1, "text_color": [0, 0, 0], "extend": [0, 0, 0.1, 0.2]}})"));
  const PictureInfo* p = c->find_picture("板");
  EXPECT_EQ(p->text, "暂停");
  EXPECT_FLOAT_EQ(p->text_at.y, 0.9f);
  EXPECT_FLOAT_EQ(p->text_size, 0.1f);
  // Only three components were given, so alpha must come out as 1.
  EXPECT_FLOAT_EQ(p->text_color.a, 1);
  EXPECT_FLOAT_EQ(p->extend[3], 0.2f);

  // These entries leave out size, so an error about that instead would fail the key check. A
  // text_size of 0.1 passed above, while 0 and 2 must not.
  struct Case {
    const char* json;
    const char* key;
  } cases[] = {
      {R"({"板": {"text": 3}})", "text"},
      {R"({"板": {"text_at": [0.5]}})", "text_at"},
      {R"({"板": {"text_at": ["a", 1]}})", "text_at"},
      {R"({"板": {"text_size": 0}})", "text_size"},
      {R"({"板": {"text_size": 2}})", "text_size"},
      {R"({"板": {"text_color": [1, 1]}})", "text_color"},
      {R"({"板": {"extend": [0, 0, 0]}})", "extend"},
      {R"({"板": {"extend": [0, 0, 0, -0.1]}})", "extend"},
      {R"({"板": {"texts": "x"}})", "texts"},
  };
  for (const Case& k : cases) {
    try {
      Content::empty()->add_pictures_json("p.json", Json::parse(k.json));
      ADD_FAILURE() << "accepted " << k.json;
    } catch (const ContentError& e) {
      EXPECT_EQ(e.file(), "p.json");
      EXPECT_EQ(e.object(), "板");
      EXPECT_EQ(e.key(), k.key) << e.what();
    }
  }
}

}  // namespace
}  // namespace lb
