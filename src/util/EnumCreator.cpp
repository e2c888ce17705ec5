#include "util/EnumCreator.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

std::string EnumCreator::Create(std::string_view enumName,
                                const std::vector<ElementData>& elementDataList, std::string_view,
                                std::string_view summary, std::string_view nameSpace) {
  std::vector<std::string> entries;
  entries.reserve(elementDataList.size());
  for (const ElementData& e : elementDataList)
    entries.push_back(
        fmt::format("/// <summary> {0} </summary>\r\n{1} = {2}", e.Summary, e.Name, e.Value));
  return _Create(nameSpace, summary, false, enumName, entries);
}

void EnumCreator::Create(std::string_view, const std::vector<ElementDataSimple>&, std::string_view,
                         std::string_view, std::string_view, bool, bool) {}

// The layout is plain concatenation: the first entry follows the tab after the opening brace,
// each entry's "name = value" line starts unindented after its comment, the braces that close
// are not indented. Editors reformat it; the game only logs it.
std::string EnumCreator::_Create(std::string_view nameSpace, std::string_view summary, bool,
                                 std::string_view enumName,
                                 const std::vector<std::string>& entries) {
  std::string elements;
  for (const std::string& entry : entries) {
    elements += "\t";
    elements += entry;
    elements += ",\n";
  }
  std::string text = "\t";
  text += "public enum ";
  text += enumName;
  text += "\n";
  text += "\t";
  text += "{\n";
  text += "\t";
  text += elements;
  text += "\n}";
  if (!summary.empty()) {
    std::string head = "\t";
    head += "/// <summary>\n";
    head += "\t";
    head += "/// ";
    head += summary;
    head += "\n";
    head += "\t";
    head += "/// </summary>\n";
    text = head + text;
  }
  if (!nameSpace.empty()) {
    std::string wrapped = "namespace ";
    wrapped += nameSpace;
    wrapped += "\n{\n";
    wrapped += text;
    wrapped += "\n}";
    text = std::move(wrapped);
  }
  engine::log::Info("{0}", text);
  return text;
}
