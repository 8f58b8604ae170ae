#include "window/spokentexts.h"

#include <array>
#include <cstddef>
#include <stdexcept>

namespace window {

Moment momentOfPicture(int number)
{
    static constexpr std::array<Moment, 5> byNumber {Moment::BothIdle, Moment::Player1Ready,
        Moment::Player2Ready, Moment::Player2Scores, Moment::Player1Scores};
    return byNumber.at(static_cast<std::size_t>(number - 1));
}

std::string_view spokenName(Moment moment)
{
    switch (moment) {
    case Moment::Start:
        return "Start picture";
    case Moment::BothIdle:
        return "Both players idle";
    case Moment::Player1Ready:
        return "Player 1 ready";
    case Moment::Player2Ready:
        return "Player 2 ready";
    case Moment::Player2Scores:
        return "Player 2 scores";
    case Moment::Player1Scores:
        return "Player 1 scores";
    }
    throw std::invalid_argument("no such moment");
}

} // namespace window
