// Key runs written and read the short way tests compare them: "120 W, 30 WB, 600 -".
#pragma once

#include "replay/Replay.h"

#include <string>

/// The keys named by letters W S A D Q E and B (brake), as in a replay.
inline MovementKeys keysOf(const std::string& letters) {
    MovementKeys keys;
    for (char c : letters) {
        switch (c) {
            case 'W': keys.w = true; break;
            case 'S': keys.s = true; break;
            case 'A': keys.a = true; break;
            case 'D': keys.d = true; break;
            case 'Q': keys.q = true; break;
            case 'E': keys.e = true; break;
            case 'B': keys.space = true; break;
            default: break;
        }
    }
    return keys;
}

/// "120 W, 30 WB" style summary of runs, letters in the written order.
inline std::string summary(const KeyRuns& runs) {
    std::string text;
    for (const KeyRun& run : runs) {
        text += (text.empty() ? "" : ", ") + std::to_string(run.steps) + " " + keyLetters(run.keys);
    }
    return text;
}
