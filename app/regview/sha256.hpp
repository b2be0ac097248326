// SHA-256 (FIPS 180-4), for the hashes by which a page's Content-Security-
// Policy admits its own inline script and style sheet and nothing else.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace regview {

using Digest = std::array<std::uint8_t, 32>;

[[nodiscard]] Digest sha256(std::string_view data) noexcept;

// The digest in base64, as a CSP source 'sha256-...' writes it.
[[nodiscard]] std::string base64(const Digest& digest);

}  // namespace regview
