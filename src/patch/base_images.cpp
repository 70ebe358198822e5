#include "patch/base_images.h"

#include <utility>

namespace vantrell {

const Bytes& BaseImages::image(TableId id) const {
    switch (id) {
    case TableId::Gem: return gem;
    case TableId::Gacha: return gacha;
    case TableId::GachaLot: return gacha_lot;
    case TableId::GachaRateGroup: return gacha_rate_group;
    case TableId::SkillLot: return skill_lot;
    case TableId::SkillTypeLot: return skill_type_lot;
    case TableId::GemRare: return gem_rare;
    case TableId::GemMixSuccess: return gem_mix_success;
    }
    return gem;
}

BaseImages make_base_images(Bytes gem, Bytes gacha_lot, Bytes skill_lot) {
    auto builtin = [](TableId id) {
        const auto image = builtin_image(id);
        return Bytes(image.begin(), image.end());
    };
    BaseImages base;
    base.gem = std::move(gem);
    base.gacha = builtin(TableId::Gacha);
    base.gacha_lot = std::move(gacha_lot);
    base.gacha_rate_group = builtin(TableId::GachaRateGroup);
    base.skill_lot = std::move(skill_lot);
    base.skill_type_lot = builtin(TableId::SkillTypeLot);
    base.gem_rare = builtin(TableId::GemRare);
    base.gem_mix_success = builtin(TableId::GemMixSuccess);
    return base;
}

}  // namespace vantrell
