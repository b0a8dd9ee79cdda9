// The headless program: shipped content validates, and scripted runs are deterministic.
#include <gtest/gtest.h>

#include <fstream>

#include "app/script.h"
#include "app/sim.h"
#include "platform/content.h"

namespace lb::app {
namespace {

TEST(ShippedContent, ValidatesWithoutErrors) {
  std::vector<std::string> errors;
  Content::load_collecting(Content::default_dir(), errors);
  for (auto& e : errors) ADD_FAILURE() << e;
}

SimResult run(uint64_t seed) {
  SimOptions o;
  o.content_dir = Content::default_dir();
  o.script = (Content::default_dir() / "demos" / "demo.json").string();
  o.seed = seed;
  return run_sim(o);
}

TEST(Sim, SameSeedAndScriptGiveTheSameHashAndAnotherSeedDiffers) {
  SimResult a = run(7), b = run(7), c = run(8);
  EXPECT_GT(a.frames, 0);
  EXPECT_EQ(a.hash, b.hash);
  EXPECT_NE(a.hash, c.hash);
}

TEST(Script, BadStepsNameFileStepAndKey) {
  struct Case {
    const char* json;
    const char* expect;
  } cases[] = {
      {R"({"steps": [{"frame": 1, "tapp": [0, 0]}]})", "s.json: steps[0]: 'tapp': unknown key"},
      {R"({"steps": [{"tap": [0, 0]}]})", "s.json: steps[0]: 'frame'"},
      {R"({"steps": [{"frame": 2, "tap": [0]}]})", "s.json: steps[0]: 'tap': expected [x, y]"},
      {R"({"steps": [{"frame": 2, "key": "A", "text": "b"}]})", "s.json: steps[0]: expected exactly one action"},
      {R"({"frames": -3})", "s.json: 'frames': wrong type"},
  };
  for (auto& k : cases) {
    try {
      parse_script(Json::parse(k.json), "s.json");
      ADD_FAILURE() << "accepted " << k.json;
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(k.expect), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace lb::app
