// See game_services.h.
#include "engine/sdk/game_services.h"

namespace engine {

// Turns a sign-in status into fixed text; a value outside the enum falls past the switch to
// "Failed".
const char* signInStatusName(SignInStatus status) {
    switch (status) {
        case SignInStatus::Success: return "Success";
        case SignInStatus::Canceled: return "Canceled";
        case SignInStatus::Failed: return "Failed";
    }
    return "Failed";
}

}  // namespace engine
