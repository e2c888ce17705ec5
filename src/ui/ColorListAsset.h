#pragma once
// A plain list of colours for scenes and tools.
#include <vector>

#include "engine/core/MathTypes.h"

class ColorListAsset {
 public:
  ColorListAsset() = default;
  explicit ColorListAsset(std::vector<engine::Rgba32> colorList)
      : _colorList(std::move(colorList)) {}

  const std::vector<engine::Rgba32>& ColorList() const { return _colorList; }
  const engine::Rgba32& Item(int index) const { return _colorList.at(index); }

 private:
  std::vector<engine::Rgba32> _colorList;
};
