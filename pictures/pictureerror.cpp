/*
 * Builds the cannot-open message with the file name inserted unchanged.
 */
#include "pictures/pictureerror.h"

namespace pictures {

std::string cannotOpenFileMessage(std::string_view name)
{
    std::string message = "ﾌｧｲﾙ ";
    message += name;
    message += " は開けません";
    return message;
}

} // namespace pictures
