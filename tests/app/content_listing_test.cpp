// The content folders' listing finds the files the standard library's recursive listing finds
// (links to files taken, links to folders not followed), in the order of paths part by part.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/content_check.h"

namespace lb {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> by_the_library(const fs::path& dir) {
  std::vector<fs::path> files;
  for (auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
  std::sort(files.begin(), files.end());  // paths compare part by part
  return files;
}

TEST(ContentListing, FindsWhatTheLibraryFindsInPathOrder) {
  const fs::path dir = fs::temp_directory_path() / ("lb_listing_" + std::to_string(getpid()));
  fs::remove_all(dir);
  const fs::path outside = dir.string() + "_outside";
  fs::remove_all(outside);
  fs::create_directories(outside / "deep");
  std::ofstream(outside / "linked_folder_file.json") << "{}";
  // Names that sort differently by text and by part ('-' and '.' sort below '/'), names that
  // only look like .json files, and links of every kind.
  for (const char* f : {"a.json", "a-b.json", "a.b.json", "a/x.json", "a/b/y.json", "a-/z.json", "b/.json",
                        "b/..json", "b/c.JSON", "b/d.json.txt", "b/e.json/inside.json", "b/.hidden.json", "c d/ü.json"}) {
    fs::create_directories((dir / f).parent_path());
    std::ofstream(dir / f) << "{}";
  }
  fs::create_directory_symlink(outside, dir / "linked_folder");
  fs::create_symlink(outside / "linked_folder_file.json", dir / "b" / "link.json");
  fs::create_symlink(dir / "missing.json", dir / "b" / "dangling.json");
  fs::create_directory_symlink(outside / "deep", dir / "a" / "deep.json");
  const std::vector<fs::path> expected = by_the_library(dir);
  ASSERT_EQ(expected.size(), 11u);  // a check of the listing above, not of the code under test
  const std::string trailing = dir.string() + "/";
  for (const fs::path& at : {dir, fs::path(trailing)}) {
    SCOPED_TRACE(at.string());
    EXPECT_EQ(json_files_under(at), expected);
  }
  EXPECT_TRUE(json_files_under(dir / "a.json").empty());  // a file is no folder
  EXPECT_TRUE(json_files_under(dir / "none").empty());
  fs::remove_all(dir);
  fs::remove_all(outside);
}

}  // namespace
}  // namespace lb
