/*
 * Passes the options to Dialog with no buttons and a default body, leaving just the text to show.
 */
#include "textwin/dialogs/info.h"

namespace textwin::dialogs {

InfoBox::InfoBox(const InfoOptions& options)
    : Dialog("InfoBox",
             Common{options.title, options.text, options.height, options.width, options.theme,
                    options.room},
             {}, 0, TextFit::kCut, Body{}) {}

}  // namespace textwin::dialogs
