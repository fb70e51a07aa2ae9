// The show's fourteen pictures, as the program names them: PCX files in the
// data directory beneath the current directory, a backslash between the two.
#pragma once

#include <string_view>

inline constexpr std::string_view kOpenerPicture = "gfxdata\\opener.pcx";
inline constexpr std::string_view kSplashPicture = "gfxdata\\splash.pcx";
// Behind the wireframe, under the fire and under the credits text.
inline constexpr std::string_view kBackdropPicture = "gfxdata\\backdrop.pcx";
inline constexpr std::string_view kSlidePictures[] = {
    "gfxdata\\slide1.pcx", "gfxdata\\slide2.pcx", "gfxdata\\slide3.pcx", "gfxdata\\slide4.pcx",
    "gfxdata\\slide5.pcx", "gfxdata\\slide6.pcx", "gfxdata\\slide7.pcx", "gfxdata\\slide8.pcx"};
inline constexpr std::string_view kCreditsPictures[] = {
    "gfxdata\\ending1.pcx", "gfxdata\\ending2.pcx", "gfxdata\\ending3.pcx"};
