#pragma once

class RtfFontTable;

// The sheets name Windows fonts ("Arial CE", "MS Sans Serif", "Times New Roman Cyr" ...);
// each is mapped once to the installed font of the same metrics.
namespace FontSubstitutes {

void install(const RtfFontTable &fonts);

} // namespace FontSubstitutes
