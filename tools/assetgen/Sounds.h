#pragma once
// The game's sounds, made from the kit of Synth.h: the flight's loops, its one-shot effects, the
// cues of the finish and of a lost flight, and the music under everything.
#include "Synth.h"

#include <vector>

namespace assetgen {

struct SoundRecipe {
  const char* name; ///< the file's name without folder or extension, as the game asks for it
  Samples (*make)();
};

/// Every sound the game plays, in the game's own order. The names that end in "_loop" are made to
/// loop seamlessly: every tone has whole periods over the file and the noise repeats with it.
const std::vector<SoundRecipe>& soundRecipes();

} // namespace assetgen
