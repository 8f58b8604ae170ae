#include "pictures/pictureset.h"

#include <string>

namespace pictures {

void createAndLoadPictures(const PictureSlots& slots, const BlockAllocator& allocate)
{
    // Every picture is blank before the first file is opened, so a failing file leaves white
    // pictures behind it, never missing ones.
    for (std::optional<Picture>* slot : slots) {
        Picture& picture = slot->emplace();
        picture.setWidth(BlankWidth, allocate);
        picture.setHeight(BlankHeight, allocate);
    }
    for (int k = 0; k < PictureCount; ++k) {
        const std::string name = "DATA" + std::to_string(k + 1) + ".bmp";
        (*slots[k])->loadFromFile(name, allocate);
    }
}

} // namespace pictures
