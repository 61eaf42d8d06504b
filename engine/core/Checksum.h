#pragma once
// A fast 64-bit checksum of a block of bytes: catches a damaged or stale prebuilt file before its
// contents are used. Not a cryptographic hash; the same bytes give the same value on every run.
#include <cstddef>
#include <cstdint>

namespace eng {

std::uint64_t checksum64(const void* data, std::size_t size);

}  // namespace eng
