#pragma once
// PNG output of RGBA pixels (screenshots).
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Rows top first, 4 bytes a pixel, tightly packed. False when the file cannot be written; then
// `error` (when given) says why.
bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height,
              std::string* error = nullptr);

}  // namespace engine
