// Writes pictures of the demo's pages named on the command line into the folder given:
// demo_NAME.html (a standalone page) and demo_NAME.ans (ANSI art), each page drawn on a
// freshly started machine exactly as textwin-demo shows it when it waits for the first key.
//
//   demo-pictures OUTPUT_FOLDER NAME...      (names: frames, shadows, explode, text, ...)
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "demo/pages.h"
#include "host/renderer.h"
#include "pc/machine.h"
#include "pictures/screen_pictures.h"
#include "window/window.h"

namespace {

std::optional<size_t> PageNamed(std::string_view name) {
  const auto pages = demo::Pages();
  for (size_t i = 0; i < pages.size(); ++i) {
    if (pages[i].name == name) {
      return i;
    }
  }
  return std::nullopt;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  out.close();
  if (!out) {
    std::fprintf(stderr, "demo-pictures: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

void Usage(const char* program) {
  std::fprintf(stderr, "usage: %s OUTPUT_FOLDER NAME...\npages:", program);
  for (const demo::Page& page : demo::Pages()) {
    std::fprintf(stderr, " %.*s", static_cast<int>(page.name.size()), page.name.data());
  }
  std::fprintf(stderr, "\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    Usage(argv[0]);
    return 2;
  }
  // Every name is checked before anything is written.
  for (int arg = 2; arg < argc; ++arg) {
    if (!PageNamed(argv[arg])) {
      std::fprintf(stderr, "demo-pictures: no page named %s\n", argv[arg]);
      Usage(argv[0]);
      return 2;
    }
  }
  const std::string folder = argv[1];
  pc::Machine& machine = pc::TheMachine();
  machine.Attach(nullptr);  // no terminal: the animations run without pauses
  for (int arg = 2; arg < argc; ++arg) {
    const size_t index = *PageNamed(argv[arg]);
    machine.PowerOn(3);
    textwin::ResetLibrary();
    host::Page page{};
    // The page's first wait for a key: take the picture, then quit the page (it cleans up).
    demo::ShowPage(index, [&] {
      machine.CopyPage(page);
      return false;
    });
    const std::string base = folder + "/demo_" + argv[arg];
    const std::string title = "textwin-demo: " + std::string(demo::Pages()[index].title);
    if (!WriteFile(base + ".html", pictures::PageToHtml(page, title)) ||
        !WriteFile(base + ".ans", pictures::PageToAnsi(page))) {
      return 1;
    }
  }
  return 0;
}
