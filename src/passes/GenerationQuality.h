// How finely the image-based lighting maps are integrated when they are generated.
#pragma once

/// `Reference` integrates with the full written sample counts; `Fast` (the game's) integrates
/// the same quantities with fewer samples of a more filtered source where the result is smooth
/// enough not to change, which the GPU tests hold to a stated tolerance of the reference.
enum class GenerationQuality { Fast, Reference };
