// A sheet page that edits nothing: its part of the protocol is written back as
// it was read.
#pragma once

#include "editor/edit_task_page.h"

namespace vokarin {

class UneditedPage : public EditTaskPage {
  public:
    using EditTaskPage::EditTaskPage;
    void activate() override {}
    bool leave() override { return true; }
};

} // namespace vokarin
