// A document read with expat into a plain tree, for tests that check the
// structure of what a program writes (an SVG drawing): elements with their
// attributes, their own text and their children, or the parser's error.
#pragma once

#include <expat.h>

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

struct XmlElement {
  std::string name;
  std::map<std::string, std::string, std::less<>> attributes;
  std::string text;  // the character data directly inside, children's left out
  std::vector<std::size_t> children;
  std::size_t parent = 0;  // the root is its own parent

  [[nodiscard]] std::string attribute(std::string_view key) const {
    const auto it = attributes.find(key);
    return it == attributes.end() ? std::string() : it->second;
  }
};

struct XmlTree {
  std::vector<XmlElement> elements;  // in document order; the root first
  std::string error;                 // empty if the document is well-formed
  unsigned long line = 0;            // of the error

  // The text of element `i` and all within it, in order.
  [[nodiscard]] std::string allText(std::size_t i) const {
    std::string text = elements[i].text;
    for (const std::size_t child : elements[i].children) text += allText(child);
    return text;
  }
  // The elements of a name and class attribute, in document order.
  [[nodiscard]] std::vector<std::size_t> find(std::string_view name,
                                              std::string_view cls = {}) const {
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < elements.size(); ++i) {
      if (elements[i].name == name && (cls.empty() || elements[i].attribute("class") == cls)) {
        found.push_back(i);
      }
    }
    return found;
  }
};

inline XmlTree parseXml(std::string_view text) {
  struct Builder {
    XmlTree tree;
    std::vector<std::size_t> open;
  } builder;
  XML_Parser parser = XML_ParserCreate("UTF-8");
  XML_SetUserData(parser, &builder);
  XML_SetElementHandler(
      parser,
      [](void* data, const XML_Char* name, const XML_Char** attributes) {
        auto& b = *static_cast<Builder*>(data);
        XmlElement element;
        element.name = name;
        // expat's attributes: name, value, name, value..., then a null.
        // NOLINTBEGIN(cppcoreguidelines-pro-bounds-pointer-arithmetic)
        for (const XML_Char** a = attributes; *a != nullptr; a += 2) {
          element.attributes.emplace(a[0], a[1]);
        }
        // NOLINTEND(cppcoreguidelines-pro-bounds-pointer-arithmetic)
        const std::size_t index = b.tree.elements.size();
        element.parent = b.open.empty() ? index : b.open.back();
        if (!b.open.empty()) b.tree.elements[b.open.back()].children.push_back(index);
        b.tree.elements.push_back(std::move(element));
        b.open.push_back(index);
      },
      [](void* data, const XML_Char* /*name*/) { static_cast<Builder*>(data)->open.pop_back(); });
  XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char* s, int length) {
    auto& b = *static_cast<Builder*>(data);
    if (!b.open.empty())
      b.tree.elements[b.open.back()].text.append(s, static_cast<std::size_t>(length));
  });
  if (XML_Parse(parser, text.data(), static_cast<int>(text.size()), XML_TRUE) == XML_STATUS_ERROR) {
    builder.tree.error = XML_ErrorString(XML_GetErrorCode(parser));
    builder.tree.line = XML_GetCurrentLineNumber(parser);
  }
  XML_ParserFree(parser);
  return std::move(builder.tree);
}

}  // namespace testing_support
