// The ABOUT menu's pager: one page of about_text.h at a time in `title` and `body`, "n / N"
// in `pageLabel`; NEXT and PREVIOUS go round (past the last page is the first).
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/text.h"

namespace game {

class AboutPages : public engine::Component {
public:
    engine::Handle<engine::Text> title;
    engine::Handle<engine::Text> body;
    engine::Handle<engine::Text> pageLabel;

    int page() const { return page_; }
    void show(int page);
    void next() { show(page_ + 1); }
    void previous() { show(page_ - 1); }

    void onEnable() override { show(0); }  // every opening starts at the first page

private:
    int page_ = 0;
};

}  // namespace game
