// Small pure helpers the menus use on names and texts: the prefix test and
// trailing number of indexed button names ("SeasonMatch12", "Boosts2"), line
// wrapping for popups and lessons, and one-character-per-line text.
//
// Lengths count characters (UTF-8 code points), not bytes, so a wrapped
// French or Chinese text breaks where an English one of the same length
// would.
#pragma once

#include <string>
#include <string_view>

namespace kv {

// Whether `text` starts with `prefix` and is strictly longer: a button named
// exactly "Play" does not begin with "Play", "Play2" does. The menus pass
// the name of the button being handled as `text`.
bool Begins(std::string_view prefix, std::string_view text);

// The number an indexed button name ends with: its last two characters when
// they read as an integer ("SeasonMatch12" gives 12), else its last one
// ("Boosts2" gives 2). A name that ends in no digit gives -1.
int Trim(std::string_view name);

// Wraps `text` for a line of `lineLength` characters: a line break goes in
// before the last space at or before each line's end, and that space stays
// at the start of the new line ("aaa bbb ccc" at 5 gives "aaa\n bbb\n ccc").
// Words are never cut: a word longer than a line stays whole and its line
// runs longer. A text no longer than a line, or a length below 1, comes back
// as it was. Ends for every input: each break uses a space after the last
// one used.
std::string BreakText(std::string_view text, int lineLength);

// The characters of `text` one per line, joined by "\n".
std::string VerticalText(std::string_view text);

}  // namespace kv
