/*
 * Maps game picture numbers to the moments they show, and maps moments to the English names a
 * screen reader speaks for the picture view.
 */
#include "window/spokentexts.h"

#include "bout/boutrules.h"

#include <stdexcept>

namespace window {

Moment momentOfPicture(int number)
{
    switch (number) {
    case bout::IdlePicture:
        return Moment::BothIdle;
    case bout::Player1ReadyPicture:
        return Moment::Player1Ready;
    case bout::Player2ReadyPicture:
        return Moment::Player2Ready;
    case bout::Player2ScoresPicture:
        return Moment::Player2Scores;
    case bout::Player1ScoresPicture:
        return Moment::Player1Scores;
    }
    // A number that matches none of the five bout picture constants throws, so an unknown picture
    // never gets a moment.
    throw std::out_of_range("no such game picture");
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
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    throw std::invalid_argument("no such moment");
}

} // namespace window
