// A 32-bit FNV-1a hash of bytes: quick, and the same in any language, so a
// picture taken in a browser can be matched with one the virtual machine
// computed.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr uint32_t kPictureHashStart = 2166136261u;
inline constexpr uint32_t kPictureHashPrime = 16777619u;

// `hash` carried on over `count` more bytes.
inline uint32_t PictureHash(uint32_t hash, const uint8_t* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i)
    hash = (hash ^ bytes[i]) * kPictureHashPrime;
  return hash;
}
