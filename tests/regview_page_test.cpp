// The page that regview --html writes, read as text: its Content-Security-
// Policy admits exactly its own script and style sheet, by hashes that
// SHA-256 gives as its standard's examples do; a file's names and
// descriptions reach it as text only; registers of one shape share one
// template; the same file gives the same bytes. (A browser runs the page
// in tests/browser.)
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "html.hpp"
#include "regmap/load.hpp"
#include "regmap/markup.hpp"
#include "sha256.hpp"

namespace {

// The function returns a value, so a failed load is recorded with ADD_FAILURE: the ASSERT macros
// and FAIL return from the function without one and compile only where it returns void.
regmap::Device load(const std::string& path) {
  regmap::Loaded loaded = regmap::loadSvdFile(path);
  if (!loaded) ADD_FAILURE() << path << ": " << loaded.error().message;
  return std::move(loaded).device();
}

// The temporary device lives until devicePage has returned. The file name shown is a constant, so
// two calls with the same arguments give the page the same input. An empty list asks for no
// particular peripheral.
std::string pageOf(const std::string& path, std::vector<std::string_view> peripherals = {}) {
  return regview::devicePage(load(path), "file.svd", peripherals);
}

std::string hexOf(const regview::Digest& digest) {
  std::string text;
  for (const std::uint8_t byte : digest) {
    // The high half of the byte comes first, as the digests below are written: 0xba gives 'b',
    // then 'a'.
    text += "0123456789abcdef"[byte >> 4];
    text += "0123456789abcdef"[byte & 0xF];
  }
  return text;
}

TEST(PageSha256, GivesTheDigestsOfTheStandardsExamples) {
  struct Example {
    std::string message;
    std::string digest;
  };
  // SHA-256 pads with one marker byte and an eight-byte length, in blocks of 64: 55 + 1 + 8 is
  // exactly one block, while 56 bytes already need a second.
  const std::vector<Example> examples{
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      // 55, 56 and 64 bytes: the length just fits the last block, or does not.
      {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
      {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
      {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const Example& e : examples) {
    // A failure names the length, since the message itself may be a million bytes.
    EXPECT_EQ(hexOf(regview::sha256(e.message)), e.digest) << e.message.size() << " bytes";
  }
  // The base64 is of the 32 raw bytes, not of their hex text: ten groups of three and two bytes
  // over give 44 characters, the last one '='.
  EXPECT_EQ(regview::base64(regview::sha256("abc")),
            "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0=");
}

// The text of each element `tag` of the page.
// NOLINTNEXTLINE(*-swappable-parameters): a page, and a tag in it
std::vector<std::string> contentsOf(const std::string& page, const std::string& tag) {
  std::vector<std::string> found;
  // Only a tag without attributes matches, so a caller must look for "<script " separately.
  const std::string open = "<" + tag + ">";
  const std::string close = "</" + tag + ">";
  for (std::size_t at = page.find(open); at != std::string::npos; at = page.find(open, at + 1)) {
    const std::size_t start = at + open.size();
    found.push_back(page.substr(start, page.find(close, start) - start));
  }
  return found;
}

TEST(Page, ItsPolicyAdmitsItsOwnScriptAndStyleAndNothingElse) {
  const std::string page = pageOf(SVD_DIR "/markup.svd");
  // The match holds iterators into page, not copies, so page must stay alive and unchanged while
  // policy is read.
  const std::smatch policy = [&page] {
    std::smatch m;
    std::regex_search(
        page, m, std::regex("<meta http-equiv=\"Content-Security-Policy\" content=\"([^\"]*)\">"));
    return m;
  }();
  ASSERT_FALSE(policy.empty());
  const std::vector<std::string> scripts = contentsOf(page, "script");
  const std::vector<std::string> styles = contentsOf(page, "style");
  ASSERT_EQ(scripts.size(), 1U);
  ASSERT_EQ(styles.size(), 1U);
  EXPECT_EQ(scripts[0], regview::pageScript());
  // The whole policy is compared, so an extra source or a dropped directive fails too. Each hash
  // covers the exact text between the tags, line breaks included; a browser refuses a block that
  // differs by one byte.
  EXPECT_EQ(policy[1].str(),
            "default-src 'none'; script-src 'sha256-" +
                regview::base64(regview::sha256(scripts[0])) + "'; style-src 'sha256-" +
                regview::base64(regview::sha256(styles[0])) +
                "'; base-uri 'none'; form-action 'none'; require-trusted-types-for 'script'");
  // A policy in a meta element governs only what follows it, so it has to come before the style
  // sheet.
  EXPECT_LT(page.find("Content-Security-Policy"), page.find("<style>"));
  EXPECT_EQ(page.find("<script "), std::string::npos);
  // The style sheet's hash does not cover style attributes, which a browser would refuse under
  // this policy.
  EXPECT_EQ(page.find(" style="), std::string::npos);
}

TEST(Page, AFilesMarkupIsShownAsText) {
  const regmap::Device device = load(SVD_DIR "/markup.svd");
  const std::string page = regview::devicePage(device, "markup.svd", {});
  // These are views, so device has to outlive the loops that read them.
  std::vector<std::string_view> texts{device.name(), device.description()};
  for (const regmap::Peripheral& p : device.peripherals()) {
    texts.insert(texts.end(), {p.name, p.description});
  }
  for (const regmap::Register& r : device.registers()) {
    texts.insert(texts.end(), {r.path, r.description});
    for (const regmap::Field& f : r.fields) {
      texts.insert(texts.end(), {f.name, f.description});
      for (const regmap::EnumSet& set : f.enums) {
        for (const regmap::EnumValue& v : set.values) texts.push_back(v.name);
      }
    }
  }
  for (const std::string_view text : texts) {
    // A text with none of these characters says nothing about escaping.
    if (text.find_first_of("<>\"'&") == std::string_view::npos) continue;
    SCOPED_TRACE(std::string(text));
    EXPECT_NE(page.find(regmap::markup::escaped(text)), std::string::npos);
  }
  // No tag, attribute or control of the file's: the one script is the page's.
  EXPECT_EQ(contentsOf(page, "script").size(), 1U);
  // The last two are the delete character and U+202E, which reverses the direction of the text
  // after it.
  for (const std::string_view raw : {"<img", "<svg onload", "<script>alert", "<b>MARKUP",
                                     "'onmouseover='", "\x7F", "\xE2\x80\xAE"}) {
    EXPECT_EQ(page.find(raw), std::string::npos) << raw;
  }
}

// Each link's path, shape and address, in the list's order.
struct Link {
  std::string path;
  // The digits of data-s, kept as text; "s" before them makes the id of the register's template.
  std::string shape;
};
std::vector<Link> linksOf(const std::string& page) {
  std::vector<Link> links;
  constexpr std::string_view open = "<a href=\"#";
  constexpr std::string_view shape = "\" data-s=\"";
  for (std::size_t at = page.find(open); at != std::string::npos; at = page.find(open, at + 1)) {
    const std::size_t path = at + open.size();
    const std::size_t end = page.find('"', path);
    // data-s must follow the href directly: <a href="#UART0.CTRL8" data-s="3" gives the path
    // UART0.CTRL8 and the shape 3.
    EXPECT_EQ(page.compare(end, shape.size(), shape), 0) << page.substr(at, 80);
    const std::size_t digits = end + shape.size();
    links.push_back(
        {page.substr(path, end - path), page.substr(digits, page.find('"', digits) - digits)});
  }
  return links;
}

TEST(Page, RegistersOfOneShapeShareATemplate) {
  const regmap::Device device = load(LARGE_SVD);
  const std::string page = regview::devicePage(device, "large.svd", {});
  const std::vector<Link> links = linksOf(page);
  ASSERT_EQ(links.size(), device.registers().size());
  std::set<std::string> shapes;
  for (const Link& l : links) {
    shapes.insert(l.shape);
    EXPECT_NE(page.find("<template id=\"s" + l.shape + "\""), std::string::npos) << l.path;
  }
  // With shapes numbered from 0, three in use are s0 to s2, and an s3 would be a template that no
  // link uses.
  EXPECT_EQ(page.find("<template id=\"s" + std::to_string(shapes.size()) + "\""),
            std::string::npos);
  EXPECT_LT(shapes.size(), links.size() / 4);
  const auto shapeOf = [&links](std::string_view path) {
    for (const Link& l : links) {
      if (l.path == path) return l.shape;
    }
    return std::string("none");
  };
  // An array's elements, and a derived peripheral's copy.
  EXPECT_EQ(shapeOf("UART0.CFG[0]"), shapeOf("UART0.CFG[7]"));
  EXPECT_EQ(shapeOf("UART0.CTRL8"), shapeOf("UART1.CTRL8"));
  EXPECT_NE(shapeOf("UART0.CTRL8"), shapeOf("UART0.CTRL16"));
  // shapeOf gives "none" for a path it does not find, and two missing paths would compare equal
  // above.
  EXPECT_NE(shapeOf("UART0.CTRL8"), "none");
}

TEST(Page, ShowsThePeripheralsAskedForAndIsTheSameEachTime) {
  const std::string all = pageOf(SVD_DIR "/regview.svd");
  // The file is loaded afresh and the pages compared byte for byte, so nothing that varies between
  // runs of devicePage, such as a time, may reach the page.
  EXPECT_EQ(pageOf(SVD_DIR "/regview.svd"), all);
  const std::string one = pageOf(SVD_DIR "/regview.svd", {"UART0"});
  const std::vector<Link> links = linksOf(one);
  // Without a link the loop below would pass having checked nothing.
  ASSERT_FALSE(links.empty());
  // The dot keeps a name that merely begins with UART0, such as UART01, from passing.
  for (const Link& l : links) EXPECT_TRUE(l.path.starts_with("UART0.")) << l.path;
  EXPECT_GT(linksOf(all).size(), links.size());
}

TEST(Page, ALinkSpellsAPathThatTheFragmentGivesBack) {
  const std::vector<Link> links = linksOf(pageOf(SVD_DIR "/markup.svd"));
  ASSERT_EQ(links.size(), 2U);
  // Decoded, this is P"Q'.<script>alert(1)</script>: quotes, brackets and the slash are
  // percent-encoded, while the dot between peripheral and register stays.
  EXPECT_EQ(links[0].path, "P%22Q%27.%3Cscript%3Ealert%281%29%3C%2Fscript%3E");
  EXPECT_EQ(linksOf(pageOf(SVD_DIR "/dim.svd"))[0].path.find('%'), std::string::npos);
}

}  // namespace
