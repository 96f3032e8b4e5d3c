// Writes pictures of the demo's pages and of the dialogs named on the command line into the
// folder given: demo_NAME.html (a standalone page) and demo_NAME.ans (ANSI art) for a page, each
// drawn on a freshly started machine exactly as textwin-demo shows it when it waits for the
// first key; NAME.html and NAME.ans for a dialog scene (dialog_message, ...;
// programs/pictures/dialog_scenes.h).
//
//   demo-pictures OUTPUT_FOLDER NAME...      (names: frames, shadows, ..., dialog_menu, ...)
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "programs/demo/pages.h"
#include "programs/pictures/dialog_scenes.h"
#include "programs/pictures/screen_pictures.h"
#include "textwin/host/vt/renderer.h"
#include "textwin/pc/machine.h"
#include "textwin/pc/recording_host.h"
#include "textwin/window/window.h"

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

const demo::DialogScene* SceneNamed(std::string_view name) {
  for (const demo::DialogScene& scene : demo::DialogScenes()) {
    if (scene.name == name) {
      return &scene;
    }
  }
  return nullptr;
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
  for (const demo::DialogScene& scene : demo::DialogScenes()) {
    std::fprintf(stderr, " %.*s", static_cast<int>(scene.name.size()), scene.name.data());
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
    if (!PageNamed(argv[arg]) && SceneNamed(argv[arg]) == nullptr) {
      std::fprintf(stderr, "demo-pictures: no page named %s\n", argv[arg]);
      Usage(argv[0]);
      return 2;
    }
  }
  const std::string folder = argv[1];
  textwin::pc::Machine& machine = textwin::pc::TheMachine();
  machine.Attach(nullptr);  // no terminal: the animations run without pauses
  for (int arg = 2; arg < argc; ++arg) {
    machine.PowerOn(3);
    textwin::ResetLibrary();
    textwin::host::Page page{};
    std::string base;
    std::string title;
    if (const demo::DialogScene* scene = SceneNamed(argv[arg])) {
      // The dialogs open windows through the typed calls, which want a host: one that
      // records, so that the animations run without pauses here too.
      textwin::pc::RecordingHost quiet;
      scene->show([&] { machine.CopyPage(page); });
      base = folder + "/" + argv[arg];
      title = "textwin dialogs: " + std::string(scene->title);
    } else {
      const size_t index = *PageNamed(argv[arg]);
      // The page's first wait for a key: take the picture, then quit the page (it cleans up).
      demo::ShowPage(index, [&] {
        machine.CopyPage(page);
        return false;
      });
      base = folder + "/demo_" + argv[arg];
      title = "textwin-demo: " + std::string(demo::Pages()[index].title);
    }
    if (!WriteFile(base + ".html", pictures::PageToHtml(page, title)) ||
        !WriteFile(base + ".ans", pictures::PageToAnsi(page))) {
      return 1;
    }
  }
  return 0;
}
