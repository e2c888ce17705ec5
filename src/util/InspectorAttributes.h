#pragma once
// Presentation hints for the editor in which data files and scenes are authored: labels for list
// elements, help boxes, read-only display. They are plain records attached to fields through
// each class's mark table; the game never reads them, the authoring tools do (--schema).
#include <span>
#include <string_view>
#include <variant>

#include "util/EnumNames.h"

// Every mark carries a drawing order; the game's marks all use -1.
struct ReadOnlyAttribute {
  int order = -1;
};

struct DebugViewAttribute {
  int order = -1;
};

// Element i of a list field is labelled with member i of an enumeration.
struct EnumIndexAttribute {
  std::span<const std::string_view> m_names;
  int order = -1;

  template <typename E>
  static constexpr EnumIndexAttribute Of() {
    return {util::kEnumNames<E>, -1};
  }
};

// Element i of a list field is labelled firstText + (startIndex + i) + lastText.
struct CustomIndexAttribute {
  int startIndex = 0;
  std::string_view firstText;
  std::string_view lastText;
  int order = -1;
};

struct HelpAttribute {
  enum class HelpType : int32_t { None = 0, Info = 1, Warning = 2, Error = 3 };
  std::string_view message;
  HelpType type = HelpType::None;
  int spaceTop = 0;
  int spaceBottom = 0;
  int order = -1;
};

using InspectorMark = std::variant<ReadOnlyAttribute, DebugViewAttribute, EnumIndexAttribute,
                                   CustomIndexAttribute, HelpAttribute>;

struct FieldMarks {
  std::string_view field;
  std::span<const InspectorMark> marks;
};

struct ClassMarks {
  std::string_view className;
  std::span<const FieldMarks> fields;
};
