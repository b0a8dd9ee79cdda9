#pragma once
// Whether memory is being checked (an address-sanitizer build). Pools and kept buffers
// step aside then, so the checker sees every object's memory come and go.
namespace lb {
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kMemoryChecked = true;
#else
inline constexpr bool kMemoryChecked = false;
#endif
}  // namespace lb
