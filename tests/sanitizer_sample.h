#pragma once
// The families that play or load the whole game once per case (every content file mutated,
// every shipped level played) run whole in the release build; under the sanitizers, which
// are several times slower, they run on a fixed sample, so the sanitizer pass stays short
// and still sees every kind of case. The sample is every `每` th case of the sorted list,
// starting at the first: the same cases every run, spread over the whole list.
#include <cstddef>
#include <vector>

namespace lb {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
inline constexpr bool 消毒器构建 = true;
#else
inline constexpr bool 消毒器构建 = false;
#endif

template <class T>
std::vector<T> 消毒器抽样(std::vector<T> 全部, size_t 每) {
  if (!消毒器构建 || 每 <= 1) return 全部;
  std::vector<T> 样本;
  for (size_t i = 0; i < 全部.size(); i += 每) 样本.push_back(std::move(全部[i]));
  return 样本;
}

}  // namespace lb
