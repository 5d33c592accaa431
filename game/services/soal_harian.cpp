// The daily missions panel. See soal_harian.h.
#include "game/services/soal_harian.h"

#include <charconv>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/profile_store.h"
#include "game/profile/profile_keys.h"
#include "game/services/mission_day.h"
#include "game/services/rewards.h"
#include "game/ui/scene_lookup.h"

namespace game {

// Draws one multiplication question, checks the typed answer against it and shows each mission as
// open or done. The stored dates decide: refresh reads them through done, and showEntry switches
// the entry and its notice to match. onCreate must fill the empty handles before it calls
// drawQuestion and refresh, which write through them. Jawab compares with hasil, which keeps its
// value for the life of the panel, even after a right answer.
engine::Handle<SoalHarian> SoalHarian::instance;

namespace {

// A handle that was set beforehand wins; the lookup by name is only for empty ones.
void findIfEmpty(const engine::World& world, engine::ObjectHandle& field, const char* name) {
    if (field.empty()) field = findInScene(world, name);
}

// Entry and notice are opposites, so one is shown exactly when the other is hidden. Each is looked
// up separately, and a missing one does not stop the other.
void showEntry(engine::ObjectHandle& entry, engine::ObjectHandle& notice, bool done) {
    if (engine::GameObject* object = entry.get()) object->setActive(!done);
    if (engine::GameObject* object = notice.get()) object->setActive(done);
}

bool done(std::string_view key) { return doneToday(engine::profileStore().readText(key)); }

}  // namespace

void SoalHarian::onCreate() {
    instance = this;
    const engine::World& scene = world();
    if (soal.empty()) {
        if (engine::GameObject* object = findInScene(scene, "soal")) soal = engine::Handle<engine::Text>(object->getComponent<engine::Text>());
    }
    if (jawaban.empty()) {
        if (engine::GameObject* object = findInScene(scene, "jawaban")) {
            jawaban = engine::Handle<engine::InputField>(object->getComponent<engine::InputField>());
        }
    }
    findIfEmpty(scene, Misi1, "Misi1");
    findIfEmpty(scene, Misi2, "Misi2");
    findIfEmpty(scene, Misi3, "Misi3");
    findIfEmpty(scene, MisiSelesaiInfo1, "MisiSelesaiInfo1");
    findIfEmpty(scene, MisiSelesaiInfo2, "MisiSelesaiInfo2");
    findIfEmpty(scene, MisiSelesaiInfo3, "MisiSelesaiInfo3");
    // The button's callback holds a handle, not a bare pointer, and looks the panel up at each
    // press.
    const engine::Handle<SoalHarian> self(this);
    bindButtons(scene, "Jawab", [self] {
        if (SoalHarian* panel = self.get()) panel->Jawab();
    });
    drawQuestion();
    refresh();
}

void SoalHarian::onEnable() { refresh(); }

void SoalHarian::onDestroy() {
    // A newer panel may have registered by now, and its registration must survive the end of this
    // one.
    if (instance.get() == this) instance.reset();
}

void SoalHarian::drawQuestion() {
    // Both bounds are included, so the product runs from 2 * 5 = 10 to 9 * 19 = 171.
    const int a = world().random().intInclusive(kLowestA, kHighestA);
    const int b = world().random().intInclusive(kLowestB, kHighestB);
    hasil = a * b;
    if (engine::Text* label = soal.get()) label->text = std::to_string(a) + " * " + std::to_string(b) + " = ?";
}

void SoalHarian::refresh() {
    if (!engine::hasProfileStore()) return;
    showEntry(Misi1, MisiSelesaiInfo1, done(keys::kMisi1));
    showEntry(Misi2, MisiSelesaiInfo2, done(keys::kMisi2));
    showEntry(Misi3, MisiSelesaiInfo3, done(keys::kMisi3));
}

void SoalHarian::Jawab() {
    const std::string typed = jawaban.get() != nullptr ? jawaban->text() : std::string();
    int answer = 0;
    const auto [end, error] = std::from_chars(typed.data(), typed.data() + typed.size(), answer);
    // The whole text must be the number: "12x" stops before the end, " 12" and "+12" do not parse,
    // and a value too large for int gives an error. The answer is compared last, after the parse
    // has been checked.
    if (typed.empty() || error != std::errc() || end != typed.data() + typed.size() || answer != hasil) {
        engine::logInfo("salah");
        return;
    }
    if (done(keys::kMisi2)) {  // answered already today: the question pays once a day
        engine::logInfo("misi2 sudah selesai hari ini");
        HideMisi2();
        return;
    }
    HideMisi2();
    engine::logInfo("benar");
    rewards::credit(rewards::kMissionCoins);
    engine::profileStore().writeText(keys::kMisi2, missionDayText(missionToday()));
    rewards::alertWithoutAds(rewards::kMissionPaid);
}

// The three Hide methods change the display only. The key has to be written as well, or the next
// refresh brings the entry back.
void SoalHarian::HideMisi1() { showEntry(Misi1, MisiSelesaiInfo1, true); }
void SoalHarian::HideMisi2() { showEntry(Misi2, MisiSelesaiInfo2, true); }
void SoalHarian::HideMisi3() { showEntry(Misi3, MisiSelesaiInfo3, true); }

}  // namespace game
