// The desktop's house ads and banner strip. See desktop_advertising.h.
#include "engine/sdk/desktop_advertising.h"

#include <set>

#include "engine/core/game_object.h"
#include "engine/sdk/platform_events.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {

// Stands in for two ad networks on a machine that has none, with videos drawn by a presenter and a
// banner built from UI objects. Each network owns its videos and its banner, while both share one
// event queue and one presenter. Calls post their events to that queue, so a listener hears of
// them only on delivery. A video must be loaded before it is shown; it then runs from Opened
// through the presenter's finish call to Closed, with Rewarded in between if it was watched. The
// posted callbacks hold `this`, so the networks must still exist when the queue is delivered.
Advertising* Advertising::of(const World& world) { return world.findSystem<Advertising>(); }

namespace {

constexpr int kBannerCanvasOrder = 1000;  // over every scene canvas

class HouseVideos : public RewardedVideos {
public:
    // The presenter is held by reference, so one registered after construction is seen here too.
    HouseVideos(PlatformEvents& events, const Advertising::Presenter& presenter) : events_(events), presenter_(presenter) {}

    void load(const std::string& unitId) override {
        events_.post([this, unitId] {
            // The unit becomes ready on delivery, not in load() itself: isReady stays false until
            // just before the listener hears Loaded.
            loaded_.insert(unitId);
            emit({VideoEvent::Kind::Loaded, unitId});
        });
    }
    bool isReady(const std::string& unitId) const override { return loaded_.contains(unitId); }
    void show(const std::string& unitId) override {
        if (!isReady(unitId) || !presenter_ || playing_) {
            // The lambda below keeps this bare pointer until delivery, which works because each
            // choice is a string literal.
            const char* why = playing_ ? "a video is already on screen" : (presenter_ ? "no video loaded" : "no house ad presenter");
            events_.post([this, unitId, why] { emit({VideoEvent::Kind::ShowFailed, unitId, 1, why}); });
            return;
        }
        loaded_.erase(unitId);  // a video is watched once
        playing_ = true;
        // Posted before the presenter is called, so Opened still comes ahead of Closed if the
        // presenter finishes at once.
        events_.post([this, unitId] { emit({VideoEvent::Kind::Opened, unitId}); });
        presenter_([this, unitId, done = false](bool watched) mutable {
            // The flag lives in the closure, hence `mutable`; a second call of the same function
            // object posts nothing.
            if (done) return;
            done = true;
            // Cleared at once rather than on delivery, so another loaded unit can be shown before
            // Closed has arrived.
            playing_ = false;
            events_.post([this, unitId, watched] {
                if (watched) emit({VideoEvent::Kind::Rewarded, unitId});
                emit({VideoEvent::Kind::Closed, unitId});
            });
        });
    }

private:
    PlatformEvents& events_;
    const Advertising::Presenter& presenter_;
    std::set<std::string> loaded_;
    bool playing_ = false;
};

class StripBanner : public Banners {
public:
    StripBanner(World& world, PlatformEvents& events) : world_(world), events_(events) {}
    void create(const std::string& unitId, const std::array<float, 4>& background) override {
        // Takes down a strip of the previous unit; the new one appears only with the next show().
        hide();
        unitId_ = unitId;
        background_ = background;
        created_ = true;
    }
    void show() override {
        if (!created_) {
            events_.post([this] { emit({BannerEvent::Kind::LoadFailed, unitId_, 1, "no banner created"}); });
            return;
        }
        // A repeated show() neither builds a second strip nor posts another Loaded.
        if (showing()) return;
        GameObject& root = world_.createObject("AdBanner");
        root.addComponent<Canvas>().sortOrder = kBannerCanvasOrder;
        GameObject& strip = world_.createObject("AdBannerStrip", &root);
        strip.addComponent<RectTransform>().anchorAt({0.5f, 0.0f}, {0.0f, 0.0f}, {kDesktopBannerWidth, kDesktopBannerHeight});
        strip.addComponent<Image>().colour = {background_[0], background_[1], background_[2], background_[3]};
        GameObject& caption = world_.createObject("AdBannerText", &strip);
        caption.addComponent<RectTransform>().stretchToParent();
        auto& text = caption.addComponent<Text>("ADVERTISEMENT");
        text.fontSize = 26.0f;
        text.colour = {0.85f, 0.85f, 0.9f, 1.0f};
        text.horizontal = HorizontalAlign::Centre;
        text.vertical = VerticalAlign::Middle;
        // A handle rather than a pointer, so showing() turns false, and show() can build anew,
        // when something else destroys the strip.
        strip_ = ObjectHandle(root);
        events_.post([this] { emit({BannerEvent::Kind::Loaded, unitId_}); });
    }
    void hide() override {
        if (strip_.get() != nullptr) world_.destroy(strip_);
        strip_ = ObjectHandle();
    }
    bool showing() const override { return strip_.get() != nullptr; }

private:
    World& world_;
    PlatformEvents& events_;
    std::string unitId_;
    std::array<float, 4> background_{0.0f, 0.0f, 0.0f, 1.0f};
    bool created_ = false;
    ObjectHandle strip_;
};

}  // namespace

class DesktopAdvertising::HouseNetwork : public AdNetwork {
public:
    HouseNetwork(World& world, PlatformEvents& events, const Presenter& presenter)
        : events_(events), videos_(events, presenter), banner_(world, events) {}

    void initialize(const AdNetworkSetup&, Initialised done) override {
        events_.post([this, done = std::move(done)] {
            // Set just before `done` runs, so the callback already sees initialized() as true,
            // while the caller of initialize() does not yet.
            initialized_ = true;
            if (done) done();
        });
    }
    bool initialized() const override { return initialized_; }
    RewardedVideos& videos() override { return videos_; }
    Banners& banner() override { return banner_; }

private:
    PlatformEvents& events_;
    HouseVideos videos_;
    StripBanner banner_;
    bool initialized_ = false;
};

// Both networks bind to presenter_, which the class declares before them, so it is constructed
// first and destroyed last.
DesktopAdvertising::DesktopAdvertising(World& world, PlatformEvents& events)
    : video_(std::make_unique<HouseNetwork>(world, events, presenter_)),
      mediation_(std::make_unique<HouseNetwork>(world, events, presenter_)) {}

// Defined here because the unique_ptr members need the complete HouseNetwork to delete it.
DesktopAdvertising::~DesktopAdvertising() = default;

AdNetwork& DesktopAdvertising::rewardedVideoNetwork() { return *video_; }
AdNetwork& DesktopAdvertising::mediationNetwork() { return *mediation_; }

}  // namespace engine
