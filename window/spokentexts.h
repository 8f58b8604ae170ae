#pragma once

#include <string_view>

namespace window {

// What the picture on view stands for. The pictures are the player's own and carry no words, so
// a screen reader is told the moment instead.
enum class Moment { Start, BothIdle, Player1Ready, Player2Ready, Player2Scores, Player1Scores };

// The moment of game picture 1 to 5.
Moment momentOfPicture(int number);

// The words a screen reader says for the picture view, in English, short.
std::string_view spokenName(Moment moment);

inline constexpr std::string_view ScoreSliderName = "Score";

} // namespace window
