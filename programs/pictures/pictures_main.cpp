// Writes pictures of screens into the folder given, each drawn on a freshly started machine
// with no display: NAME.html (a standalone page) and NAME.ans (ANSI art). The names are those
// of the reporter's message windows and restart notice (printer, ..., restart: each as the
// reporter shows it), of the demo's pages (frames, ...: written as demo_NAME, as textwin-demo
// shows the page when it waits for the first key) and of the dialogs' scenes (dialog_message,
// ...: programs/pictures/dialog_scenes.h). Without names it writes every message window.
//
//   pictures OUTPUT_FOLDER [NAME...]
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "programs/demo/pages.h"
#include "programs/pictures/dialog_scenes.h"
#include "programs/pictures/screen_pictures.h"
#include "reporter/reporter.h"
#include "textwin/host/vt/renderer.h"
#include "textwin/pc/machine.h"
#include "textwin/pc/recording_host.h"
#include "textwin/window/window.h"

namespace {

struct MessagePicture {
  std::string_view name;
  reporter::MessageKind kind;
  float error_code;
  const char* title;
};

constexpr MessagePicture kMessages[] = {
    {"printer", reporter::MessageKind::PrinterMessage, 25, "PrinterMessage, error 25"},
    {"timeout", reporter::MessageKind::TimeoutMessage, 24, "TimeoutMessage, error 24"},
    {"modem", reporter::MessageKind::ModemMessage, 68, "ModemMessage, error 68"},
    {"disk_full", reporter::MessageKind::DiskFullMessage, 61, "DiskFullMessage, error 61"},
    {"config_missing", reporter::MessageKind::ConfigMissingMessage, 53,
     "ConfigMissingMessage, error 53"},
    {"disk_error", reporter::MessageKind::DiskErrorMessage, 70, "DiskErrorMessage, error 70"},
    {"other_error", reporter::MessageKind::OtherErrorMessage, 62, "OtherErrorMessage, error 62"},
    {"restart", reporter::MessageKind::RestartNotice, 0, "RestartNotice"},
};

// One picture to take: the file's name, the page's title, and how its screen is drawn (the
// callback takes the picture at the moment the screen is as pictured).
struct Picture {
  std::string file;
  std::string title;
  std::function<void(const std::function<void()>&)> draw;
};

std::optional<Picture> PictureNamed(std::string_view name) {
  for (const MessagePicture& message : kMessages) {
    if (message.name == name) {
      return Picture{std::string(name), message.title, [&message](const auto& take) {
                       reporter::MessageCatalogue().ShowMessage(message.kind, message.error_code);
                       take();
                     }};
    }
  }
  const auto pages = demo::Pages();
  for (size_t index = 0; index < pages.size(); ++index) {
    if (pages[index].name == name) {
      // The page's first wait for a key: take the picture, then quit the page (it cleans up).
      return Picture{"demo_" + std::string(name),
                     "textwin-demo: " + std::string(pages[index].title), [index](const auto& take) {
                       demo::ShowPage(index, [&] {
                         take();
                         return demo::Step::kQuit;
                       });
                     }};
    }
  }
  for (const demo::DialogScene& scene : demo::DialogScenes()) {
    if (scene.name == name) {
      return Picture{std::string(name), "textwin dialogs: " + std::string(scene.title),
                     [&scene](const auto& take) {
                       // The dialogs open windows through the typed calls, which want a
                       // host: one that records, so that the animations run without pauses.
                       textwin::pc::RecordingHost quiet;
                       scene.show(take);
                     }};
    }
  }
  return std::nullopt;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  out.close();
  if (!out) {
    std::fprintf(stderr, "pictures: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

void Usage(const char* program) {
  std::fprintf(stderr, "usage: %s OUTPUT_FOLDER [NAME...]\nnames:", program);
  for (const MessagePicture& message : kMessages) {
    std::fprintf(stderr, " %.*s", static_cast<int>(message.name.size()), message.name.data());
  }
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
  if (argc < 2) {
    Usage(argv[0]);
    return 2;
  }
  std::vector<std::string_view> names(argv + 2, argv + argc);
  if (names.empty()) {
    for (const MessagePicture& message : kMessages) {
      names.push_back(message.name);
    }
  }
  // Every name is checked before anything is written.
  std::vector<Picture> pictures;
  for (const std::string_view name : names) {
    std::optional<Picture> picture = PictureNamed(name);
    if (!picture) {
      std::fprintf(stderr, "pictures: no picture named %.*s\n", static_cast<int>(name.size()),
                   name.data());
      Usage(argv[0]);
      return 2;
    }
    pictures.push_back(std::move(*picture));
  }
  const std::string folder = argv[1];
  textwin::pc::Machine& machine = textwin::pc::TheMachine();
  machine.Attach(nullptr);  // no display: the animations run without pauses
  for (const Picture& picture : pictures) {
    machine.PowerOn(3);
    textwin::ResetLibrary();
    textwin::host::Page page{};
    textwin::host::PagePlane plane;
    picture.draw([&] {
      machine.CopyPage(page);
      plane = textwin::host::CurrentPlane();
    });
    const std::string base = folder + "/" + picture.file;
    if (!WriteFile(base + ".html", pictures::PageToHtml(page, picture.title, plane)) ||
        !WriteFile(base + ".ans", pictures::PageToAnsi(page))) {
      return 1;
    }
  }
  return 0;
}
