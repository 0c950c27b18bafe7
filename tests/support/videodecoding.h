#pragma once

// Whether the player decodes no test video here: Wine's Media Foundation opens no AVI, so under
// Wine the checks that need decoded frames are left to a real Windows.
bool videoDecodingUnavailable();

// The reason a test gives when it skips those checks.
inline constexpr char videoDecodingSkipped[] =
    "Wine's Media Foundation decodes no AVI: check this on Windows";
