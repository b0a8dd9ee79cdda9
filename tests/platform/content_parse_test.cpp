// Content files are parsed quickly when they are sound and carefully when they are not: a sound
// text gives the very document the careful reader gives, and every fault names the file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/content_check.h"

namespace lb {
namespace {

struct Sound {
  const char* name;
  std::string text;
};

class SoundText : public ::testing::TestWithParam<Sound> {};

// The document, down to each number's kind (a whole number without a sign is unsigned) and the
// order of keys, is the one nlohmann builds from the same text.
TEST_P(SoundText, GivesTheCarefulReadersDocument) {
  const std::string& text = GetParam().text;
  Json got = parse_content_text(text, "t.json");
  Json want = Json::parse(text);
  EXPECT_EQ(got, want);
  EXPECT_EQ(got.dump(), want.dump());
  std::function<void(const Json&, const Json&)> same_kinds = [&](const Json& a, const Json& b) {
    ASSERT_EQ(a.type(), b.type()) << a.dump();
    if (a.is_structured())
      for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) same_kinds(*ia, *ib);
  };
  same_kinds(got, want);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SoundText,
    ::testing::Values(Sound{"Numbers", R"({"a": 1, "b": -2, "c": 2.5, "d": 1e3, "e": 18446744073709551615, "f": -0.0})"},
                      Sound{"KeysInWrittenOrder", R"({"z": true, "a": null, "m": [1, "二", {"k": []}]})"},
                      Sound{"EscapesAndCjk", R"({"名": "\u8c4c\u8c46\n\"q\"", "空": ""})"},
                      Sound{"TopLevelList", R"([1, [2, [3, {}]], "x"])"},
                      Sound{"ManyKeys", [] {
                              std::string s = "{";
                              for (int i = 0; i < 80; ++i) s += (i ? ", \"k" : "\"k") + std::to_string(i) + "\": " + std::to_string(i);
                              return s + "}";
                            }()}),
    [](const ::testing::TestParamInfo<Sound>& i) { return std::string(i.param.name); });

struct Faulty {
  const char* name;
  std::string text;
  const char* says;  // words the error carries besides the file
};

class FaultyText : public ::testing::TestWithParam<Faulty> {};

TEST_P(FaultyText, IsRefusedNamingTheFile) {
  try {
    parse_content_text(GetParam().text, "dir/bad.json");
    FAIL() << "accepted";
  } catch (const ContentError& e) {
    std::string what = e.what();
    EXPECT_EQ(e.file(), "dir/bad.json");
    EXPECT_NE(what.find(GetParam().says), std::string::npos) << what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FaultyText,
    ::testing::Values(Faulty{"TextAfterTheDocument", "{} garbage", "not valid JSON"},
                      Faulty{"NulThenText", std::string("{}\0garbage", 10), "NUL byte at byte 2"},
                      Faulty{"NulAtTheEnd", std::string("{\"a\": 1}\0", 9), "NUL byte"},
                      Faulty{"KeyWrittenTwice", R"({"a": {"b": 1, "b": 2}})", "'b': written twice in one object"},
                      Faulty{"KeyTwiceInALargeObject", [] {
                               std::string s = "{";
                               for (int i = 0; i < 40; ++i) s += "\"k" + std::to_string(i) + "\": 0, ";
                               return s + "\"k3\": 1}";
                             }(), "'k3': written twice"},
                      Faulty{"NestedTooDeep", std::string(70, '[') + std::string(70, ']'), "nest deeper than 64"},
                      Faulty{"NumberBeyondADouble", R"({"a": 1e400})", "not valid JSON"},
                      Faulty{"Unfinished", R"({"a": [1, 2)", "not valid JSON"},
                      Faulty{"NotUtf8", "{\"a\": \"\xff\"}", "not valid JSON"}),
    [](const ::testing::TestParamInfo<Faulty>& i) { return std::string(i.param.name); });

// A fresh folder of files f0.json, f1.json ... each {"n": its number}; the one numbered `broken`
// is no JSON.
std::vector<std::filesystem::path> numbered_files(const std::filesystem::path& dir, int count, int broken = -1) {
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::vector<std::filesystem::path> files;
  for (int i = 0; i < count; ++i) {
    files.push_back(dir / ("f" + std::to_string(i) + ".json"));
    std::ofstream(files.back()) << (i == broken ? std::string("{\"a\": 1,}") : "{\"n\": " + std::to_string(i) + "}");
  }
  return files;
}

// Files read ahead on other threads are handed out as reading them there and then would:
// in any order, each document whole, each fault thrown when its file is taken; a file
// taken again, or never listed, is read from the disk as it stands then.
TEST(FilesReadAhead, HandsOutWhatReadingThereAndThenWould) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("lb_read_ahead_" + std::to_string(::getpid()));
  const std::vector<std::filesystem::path> files = numbered_files(dir, 40, 17);
  const std::filesystem::path unlisted = dir / "unlisted.json";
  std::ofstream(unlisted) << R"({"n": "unlisted"})";
  {
    FilesReadAhead ahead(files);
    for (int i = 39; i >= 0; --i) {
      if (i == 17) {
        try {
          ahead.take(files[17]);
          ADD_FAILURE() << "a broken file was handed out";
        } catch (const ContentError& e) {
          EXPECT_NE(std::string(e.what()).find("f17.json"), std::string::npos) << e.what();
        }
        continue;
      }
      EXPECT_EQ(ahead.take(files[i]), Json::parse("{\"n\": " + std::to_string(i) + "}")) << i;
    }
    std::ofstream(files[3]) << R"({"n": "changed"})";
    EXPECT_EQ(ahead.take(files[3]), Json::parse(R"({"n": "changed"})"));
    EXPECT_EQ(ahead.take(unlisted), Json::parse(R"({"n": "unlisted"})"));
  }
  {
    // Dropped with files never taken: the threads stop and nothing leaks.
    FilesReadAhead ahead(files);
    EXPECT_EQ(ahead.take(files[0]), Json::parse(R"({"n": 0})"));
  }
  std::filesystem::remove_all(dir);
}

// The work given for waiting is done whole by the reading threads once the files are read, each
// piece once; dropped early, the threads finish the piece in hand and start no other.
TEST(FilesReadAhead, ReadersDoTheWorkForWaitingOnceTheFilesAreRead) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("lb_read_ahead_work_" + std::to_string(::getpid()));
  const std::vector<std::filesystem::path> files = numbered_files(dir, 12);
  constexpr size_t kPieces = 300;
  {
    std::vector<std::atomic<int>> ran(kPieces);
    std::atomic<size_t> next{0}, done{0};
    {
      FilesReadAhead ahead(files, [&] {
        const size_t i = next++;
        if (i >= kPieces) return false;
        ++ran[i];
        if (++done == kPieces) done.notify_all();
        return true;
      });
      for (int i = 0; i < 12; ++i) EXPECT_EQ(ahead.take(files[i]), Json::parse("{\"n\": " + std::to_string(i) + "}")) << i;
      for (size_t d; (d = done.load()) != kPieces;) done.wait(d);
    }
    for (size_t i = 0; i < kPieces; ++i) EXPECT_EQ(ran[i].load(), 1) << i;
  }
  {
    // Work that never runs out: dropping the reader still ends its threads.
    std::atomic<size_t> started{0}, ended{0};
    {
      FilesReadAhead ahead(files, [&] {
        if (++started == 1) started.notify_all();
        usleep(100);
        ++ended;
        return true;
      });
      for (auto& f : files) ahead.take(f);
      for (size_t n; (n = started.load()) == 0;) started.wait(n);
    }
    EXPECT_EQ(ended.load(), started.load());
  }
  std::filesystem::remove_all(dir);
}

// A reader reports each key of its object that no getter asked for, in the object's order and
// only those: a key asked for twice, or asked for and absent, changes nothing, and objects longer
// than a machine word's count of keys are read the same.
TEST(ObjectReader, ReportsTheKeysNotAskedForInTheObjectsOrder) {
  struct Case {
    const char* name;
    size_t keys;               // the object holds k0 .. k(keys-1)
    bool (*asked)(size_t i);  // which of them the getters name
  } cases[] = {
      {"three, the middle asked", 3, [](size_t i) { return i == 1; }},
      {"a word's count, all but the last", 64, [](size_t i) { return i < 63; }},
      {"one past a word, the first and the last asked", 65, [](size_t i) { return i == 0 || i == 64; }},
      {"long, every other asked", 130, [](size_t i) { return i % 2 == 0; }},
  };
  for (auto& k : cases) {
    Json j = Json::object();
    for (size_t i = 0; i < k.keys; ++i) j["k" + std::to_string(i)] = int(i);
    std::vector<ContentError> found;
    const Problems problems(&found);
    ObjectReader r(j, "o.json", "O", problems);
    for (size_t i = 0; i < k.keys; ++i) {
      if (!k.asked(i)) continue;
      const std::string key = "k" + std::to_string(i);
      const Json* v = r.get(key.c_str());
      ASSERT_TRUE(v) << k.name << ": " << key;
      EXPECT_EQ(v->get<int>(), int(i)) << k.name;
      r.get(key.c_str());  // asked again
    }
    EXPECT_FALSE(r.get("absent")) << k.name;
    r.finish();
    std::vector<std::string> want, got;
    for (size_t i = 0; i < k.keys; ++i)
      if (!k.asked(i)) want.push_back("o.json: O: 'k" + std::to_string(i) + "': unknown key");
    for (auto& e : found) got.push_back(e.what());
    EXPECT_EQ(got, want) << k.name;
  }
}

}  // namespace
}  // namespace lb
