#pragma once

#include "cli/Options.h"

#include <string>
#include <string_view>
#include <vector>

namespace Cli {

/// `text` cut into `count` pieces of about as many bytes each, never inside
/// a UTF-8 sequence (nor, in other data, inside a run of up to three bytes
/// that look like one's continuation); empty when it has fewer characters
/// than `count`.
std::vector<std::string> cutText(std::string_view text, int count);

/// --split: makes the structured append sequence of `text`, options.split
/// symbols (or with SplitAuto as few as hold it, one when it fits one), and
/// writes symbol n to the -o template's name of n. With --verify each is
/// read back as its piece and its place in the sequence, and the pieces as
/// the text, before any is written.
/// @throws as makePicture does
void makeSequence(const Options &options, const std::string &text);

} // namespace Cli
