#pragma once
// An authoring aid: turns a list of names, values and comments into the source text of an
// enumeration declaration for the authoring editor. In the game it only writes the text to the
// log; nothing calls it at run time.
#include <string>
#include <string_view>
#include <vector>

class EnumCreator {
 public:
  struct ElementData {
    std::string Name;
    int Value = 0;
    std::string Summary;
    ElementData(std::string name, int value) : Name(std::move(name)), Value(value) {}
    ElementData(std::string name, int value, std::string explanation)
        : Name(std::move(name)), Value(value), Summary(std::move(explanation)) {}
  };
  struct ElementDataSimple {
    std::string Name;
    std::string Explanation;
    explicit ElementDataSimple(std::string name) : Name(std::move(name)) {}
    ElementDataSimple(std::string name, std::string explanation)
        : Name(std::move(name)), Explanation(std::move(explanation)) {}
  };

  // Builds the declaration, logs it as an information line and returns it. `exportPath` is the
  // editor's; the game writes no file.
  static std::string Create(std::string_view enumName,
                            const std::vector<ElementData>& elementDataList,
                            std::string_view exportPath, std::string_view summary,
                            std::string_view nameSpace);
  // The editor's variant; does nothing in the game.
  static void Create(std::string_view enumName,
                     const std::vector<ElementDataSimple>& elementDataList,
                     std::string_view exportPath, std::string_view summary,
                     std::string_view nameSpace, bool isFlags, bool firstNone);

 private:
  static std::string _Create(std::string_view nameSpace, std::string_view summary, bool isFlags,
                             std::string_view enumName, const std::vector<std::string>& entries);
};
