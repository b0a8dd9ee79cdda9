#pragma once
// The content check of the zombies' armatures, run on every template as content loads:
// every state a behaviour enters has its clip, every event the behaviour waits for lies
// in it, and clips that must loop or play once do. Otherwise the unit would stall for
// ever in that state.
namespace lb {

class Object;
class Template;

// Throws ContentError naming the file, the template, the behaviour, the clip and the event.
void 检查僵尸骨架(const Template& t, Object& root);

}  // namespace lb
