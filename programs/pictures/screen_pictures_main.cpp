// Writes a picture of every message window of the catalogue and of the restart notice into
// the folder given: NAME.html (a standalone page) and NAME.ans (ANSI art), each screen drawn
// on a freshly started machine as the reporter shows it.
//
//   screen-pictures OUTPUT_FOLDER
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

#include "programs/pictures/screen_pictures.h"
#include "reporter/reporter.h"
#include "textwin/host/vt/renderer.h"
#include "textwin/pc/machine.h"
#include "textwin/window/window.h"

namespace {

struct Picture {
  const char* name;
  reporter::MessageKind kind;
  float error_code;
  const char* title;
};

constexpr Picture kPictures[] = {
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

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  out.close();
  if (!out) {
    std::fprintf(stderr, "screen-pictures: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  textwin::pc::Machine& machine = textwin::pc::TheMachine();
  machine.Attach(nullptr);  // no terminal: the animations run without pauses
  reporter::MessageCatalogue catalogue;
  for (const Picture& picture : kPictures) {
    machine.PowerOn(3);
    textwin::ResetLibrary();
    catalogue.ShowMessage(picture.kind, picture.error_code);
    textwin::host::Page page{};
    machine.CopyPage(page);
    const std::string base = folder + "/" + picture.name;
    if (!WriteFile(base + ".html", pictures::PageToHtml(page, picture.title)) ||
        !WriteFile(base + ".ans", pictures::PageToAnsi(page))) {
      return 1;
    }
  }
  return 0;
}
