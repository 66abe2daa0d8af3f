// The ship's input for one physics step: which movement keys are held.
#pragma once

/// Each flag is true while its key is held.
struct MovementKeys {
    bool w = false;      ///< thrust forward
    bool s = false;      ///< thrust backward
    bool a = false;      ///< thrust left
    bool d = false;      ///< thrust right
    bool q = false;      ///< roll one way
    bool e = false;      ///< roll the other way
    bool space = false;  ///< brake

    bool operator==(const MovementKeys& other) const {
        return w == other.w && s == other.s && a == other.a && d == other.d && q == other.q && e == other.e &&
               space == other.space;
    }
    bool operator!=(const MovementKeys& other) const { return !(*this == other); }
    /// Each key held in either.
    MovementKeys operator|(const MovementKeys& other) const {
        return {w || other.w, s || other.s, a || other.a, d || other.d, q || other.q, e || other.e,
                space || other.space};
    }
};
