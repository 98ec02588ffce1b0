// The precompiled header's target needs a source of its own: CMake makes the header only for
// the languages of a target's sources. Nothing links this file.
