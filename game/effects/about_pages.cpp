// The ABOUT pager. See about_pages.h.
#include "game/effects/about_pages.h"

#include <string>

#include "game/effects/about_text.h"

namespace game {

void AboutPages::show(int page) {
    const auto& pages = aboutPages();
    const int count = static_cast<int>(pages.size());
    // In C++ the remainder of a negative number is negative, hence the added count. With 5 pages,
    // -1 gives -1, then 4, the last page; 5 gives 0.
    page_ = ((page % count) + count) % count;
    const AboutPage& shown = pages[static_cast<std::size_t>(page_)];
    if (engine::Text* text = title.get()) text->text = shown.title;
    if (engine::Text* text = body.get()) text->text = shown.body;
    if (engine::Text* text = pageLabel.get()) text->text = std::to_string(page_ + 1) + " / " + std::to_string(count);
}

}  // namespace game
