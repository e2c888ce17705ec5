#pragma once
// PNG output of RGBA pixels (screenshots), and PNG input (the window icon).
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Rows top first, 4 bytes a pixel, tightly packed. False when the file cannot be written; then
// `error` (when given) says why.
bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height,
              std::string* error = nullptr);

// Any PNG as RGBA rows, top first. False when it cannot be read; then `error` says why.
bool ReadPng(const std::string& path, std::vector<uint8_t>& rgba, int& width, int& height,
             std::string* error = nullptr);

}  // namespace engine
