// The lobby's daily missions panel ("misi"): three missions that pay coins once a day.
//
//   1 "misi1"  share a link to the game (FBsdk)            1000 coins
//   2 "misi2"  answer a multiplication question (Jawab)    1000 coins
//   3 "misi3"  watch a rewarded video to its end            the video's reward
//
// Each key holds the local date the mission was done on (mission_day.h); a mission is done for
// the rest of that date, and open again the next day. Done entries give way to their done
// notices. The keys are kept: making the panel again (every lobby load) reads them back, so a
// mission pays once a day.
//
// On creation (the panel's first showing) a new question `a` * `b` is drawn from the world's
// random (a in 2..9, b in 5..19); every showing reads the three keys again, so a panel left
// open over midnight is right the next time it shows. Objects it finds by name when a field is
// empty: the texts "soal" (the question) and the input "jawaban"; the entries "Misi1".."Misi3"
// and their notices "MisiSelesaiInfo1".."MisiSelesaiInfo3"; the answer button "Jawab".
// The newest panel registers as `instance`.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"

namespace game {

class SoalHarian : public engine::Component {
public:
    static engine::Handle<SoalHarian> instance;

    engine::Handle<engine::Text> soal;
    engine::Handle<engine::InputField> jawaban;
    engine::ObjectHandle Misi1, Misi2, Misi3;
    engine::ObjectHandle MisiSelesaiInfo1, MisiSelesaiInfo2, MisiSelesaiInfo3;

    static constexpr int kLowestA = 2, kHighestA = 9, kLowestB = 5, kHighestB = 19;

    void onCreate() override;
    void onEnable() override;
    void onDestroy() override;

    // Checks the typed answer: a wrong or non-numeric one logs "salah" and changes nothing;
    // the right one, while mission 2 is open, pays 1000 coins and marks it done today.
    void Jawab();
    void HideMisi1();
    void HideMisi2();
    void HideMisi3();
    // Shows every entry or its notice from the keys and today's date.
    void refresh();

    int expectedAnswer() const { return hasil; }

private:
    int hasil = 0;
    void drawQuestion();
};

}  // namespace game
