// The page of a device (regview --html) against the loading that it needs:
// for each run, in turn, the file loaded alone, as --html loads it (with
// its descriptions), and the file loaded and its page written; the medians
// of both and their ratio, and the page's size against the file's. Writing
// the page is the cost beyond the ratio's 1.
//
//   html_bench FILE.svd [RUNS]
#include <sys/stat.h>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "html.hpp"
#include "regmap/load.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double median(std::vector<double> values) {
  std::ranges::sort(values);
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Seconds that `work` takes.
template <typename Work>
double seconds(Work work) {
  const auto start = Clock::now();
  work();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  const std::span<char*> args(argv, static_cast<std::size_t>(argc));
  if (args.size() < 2 || args.size() > 3) {
    std::fputs("usage: html_bench FILE.svd [RUNS]\n", stderr);
    return 2;
  }
  const std::string file = args[1];
  int runs = 21;
  if (args.size() == 3) {
    const std::string_view given = args[2];
    if (std::from_chars(given.data(), given.data() + given.size(), runs).ec != std::errc{})
      runs = 0;
  }
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0 || runs < 1) {
    std::fprintf(stderr, "html_bench: cannot read %s, or no runs\n", file.c_str());
    return 2;
  }
  const auto load = [&file] { return regmap::loadSvdFile(file, {.descriptions = true}); };
  std::size_t registers = 0;
  std::size_t pageSize = 0;
  std::vector<double> alone;
  std::vector<double> withPage;
  for (int run = 0; run < runs; ++run) {
    alone.push_back(seconds([&] {
      const regmap::Loaded loaded = load();
      registers = loaded ? loaded.device().registers().size() : 0;
    }));
    withPage.push_back(seconds([&] {
      const regmap::Loaded loaded = load();
      // Written as regview writes it, a piece at a time, here counted.
      pageSize = 0;
      if (loaded) {
        regview::writePage(loaded.device(), file, {},
                           [&pageSize](std::string_view piece) { pageSize += piece.size(); });
      }
    }));
  }
  if (registers == 0) {
    std::fprintf(stderr, "html_bench: %s has no registers, or does not load\n", file.c_str());
    return 2;
  }
  const double a = median(alone);
  const double b = median(withPage);
  std::printf("%s: %lld bytes, %zu registers\n", file.c_str(), static_cast<long long>(info.st_size),
              registers);
  std::printf("  page: %zu bytes, %.2f times the file (goal: at most 1.5)\n", pageSize,
              static_cast<double>(pageSize) / static_cast<double>(info.st_size));
  std::printf("  loading alone: median %.1f ms; loading and writing the page: %.1f ms\n", a * 1000,
              b * 1000);
  std::printf("  writing it against loading alone: %.2f (goal: at most 1.3), medians of %d runs\n",
              b / a, runs);
  return 0;
}
