// The page's script and style sheet: page.js and page.css beside this
// file, which the build embeds as these texts (cmake/embed_text.cmake).
#pragma once

#include <string_view>

namespace regview::assets {

extern const std::string_view pageScript;
extern const std::string_view pageStyle;

}  // namespace regview::assets
