// The alert texts of the title scene, shown as written, and the two ways the lobby's
// controllers open the alert (through the menu manager; without one the text is logged).
#pragma once

#include <string>

namespace game::alerts {

void openWithAds(const std::string& text);     // "pesanalert"
void openWithoutAds(const std::string& text);  // "pesanalertwithoutads"

inline constexpr const char* kCoinNotEnough = "Coin is not enough !! add more coin";
inline constexpr const char* kCoinNotEnoughBetting = "Coin is not enough !! add more coin minimum 7000";
inline constexpr const char* kLoginNetworkFailed = "Login gagal ,periksa jaringan kamu dan ulangi beberapa saat lagi";
inline constexpr const char* kNicknameRequired = "nickname is required ";  // the trailing space is shown
inline constexpr const char* kNicknameEmpty = "Isi nickname dulu! Enter a nickname to play.";  // offline sign-up
inline constexpr const char* kCredentialsRequired = "Email dan password is required";
inline constexpr const char* kRegisterSuccess = "register success";
inline constexpr const char* kEmailAlreadyRegistered = "Email already registered";
inline constexpr const char* kLoginFailed = "Login failed , please check your network or report to us";
inline constexpr const char* kNoSocialPage = "Halaman ide belum diatur (social_url)";
inline constexpr const char* kUpdateAvailable = "Ada update terbaru , mohon update gamenya ya";

}  // namespace game::alerts
