#pragma once
// The debug menu's widget templates, one per widget type, read from a data file.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class DebugParam {
 public:
  // The index into the template list.
  enum class UIType : int32_t {
    None = 0,
    Space = 1,
    Button = 2,
    Toggle = 3,
    IntSlider = 4,
    FloatSlider = 5,
    HorizontalLayoutGroup = 6,
    VerticalLayoutGroup = 7,
    GridLayoutGroup = 8,
  };

  struct UIData {
    // Resource path of the widget's object template; its root carries the widget component.
    std::string m_Template;
    const std::string& Template() const { return m_Template; }
  };

  std::vector<UIData> m_UIDatas;
  const std::vector<UIData>& UIDatas() const { return m_UIDatas; }

  // The entry for `key`, or null (error logged) when the list has none.
  const UIData* GetUIData(UIType key) const;

  // Null when the file is missing; faults inside it are logged with the file and leave the
  // entries they concern empty.
  static std::shared_ptr<DebugParam> Load(std::string_view resourcePath);
};

// The enumerator's name ("Button"), or its number for a value outside the enumeration.
std::string UITypeName(DebugParam::UIType type);
