/*
 * Fills all eight base images in two steps: the loop copies the built-in ones by TableId, leaving
 * three empty, and the supplied ones are then moved in.
 */
#include "patch/base_images.h"

#include <utility>

namespace vantrell {

BaseImages make_base_images(Bytes gem, Bytes gacha_lot, Bytes skill_lot) {
    BaseImages base;
    for (std::size_t i = 0; i < TABLE_COUNT; ++i) {
        const std::span<const std::uint8_t> builtin = builtin_image(static_cast<TableId>(i));
        base.images[i].assign(builtin.begin(), builtin.end());
    }
    base[TableId::Gem] = std::move(gem);
    base[TableId::GachaLot] = std::move(gacha_lot);
    base[TableId::SkillLot] = std::move(skill_lot);
    return base;
}

}  // namespace vantrell
