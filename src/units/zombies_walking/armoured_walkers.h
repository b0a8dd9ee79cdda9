#pragma once
// Walkers that wear one armour piece on the head: the cone, the bucket and the
// football helmet. The pattern with the piece's three looks, its fall and its hit
// sounds; the football zombie loses its whole arm and bleeds out twice as fast.
#include "units/zombies_walking/zombie_pattern.h"

namespace lb {

// The shared shape: one armour debris template and one list of hit sounds, which
// each member reflects under its own names.
class AI_头戴防具僵尸 : public AI_僵尸行为 {
 public:
  TemplateRef 掉落物_防具;
  ClipList 音效_防具;

  const TemplateRef* 防具掉落物() const override { return &掉落物_防具; }
  const ClipList* 防具受击音效() const override { return &音效_防具; }

 protected:
  static void 反射_头戴防具(TypeBuilder& b, const char* 掉落物名, const char* 音效名);
  // The settings of a head piece on the slot, dropped from 防具高度.
  static 僵尸设置 头戴设置(const std::string& 槽, float 防具高度);
};

class AI_路障僵尸ai : public AI_头戴防具僵尸 {
  LB_COMPONENT(AI_路障僵尸ai)
 public:
  static void reflect(TypeBuilder& b) { 反射_头戴防具(b, "掉落物_路障", "音效_路障"); }
  const 僵尸设置& 僵尸参数() const override;
};

class AI_铁桶僵尸ai : public AI_头戴防具僵尸 {
  LB_COMPONENT(AI_铁桶僵尸ai)
 public:
  static void reflect(TypeBuilder& b) { 反射_头戴防具(b, "掉落物_铁桶", "音效_铁桶"); }
  const 僵尸设置& 僵尸参数() const override;
};

class AI_橄榄球僵尸ai : public AI_头戴防具僵尸 {
  LB_COMPONENT(AI_橄榄球僵尸ai)
 public:
  static void reflect(TypeBuilder& b) { 反射_头戴防具(b, "掉落物_头盔", "音效_头盔"); }
  const 僵尸设置& 僵尸参数() const override;
};

}  // namespace lb
