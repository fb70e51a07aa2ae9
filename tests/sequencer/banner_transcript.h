// The console text of the banner, byte for byte, as the program writes it.
#pragma once

#include <string>

inline const std::string kBannerTranscript =
    "Probing for music-hardware ... \r\n"
    "Looking for Sound Blaster ...Failed\r\n"
    "Looking for GUS ...Failed\r\n"
    "Looking for MSS driver ...Failed\r\n"
    "Looking for ESS driver ...Failed\r\n"
    "Looking for SOMETHING PLAYABLE AT THIS #\"\"#%# MACHINE! !!!Failed!!!\r\n"
    "Using Nosound driver..\r\n";

inline const std::string kClosingTranscript = "Thanks for watching.\r\n";
