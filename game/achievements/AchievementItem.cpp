/*
 * Fills an achievement record from its arguments, moving the by-value strings into the members to
 * spare a second copy; no argument is checked or adjusted.
 */
#include "achievements/AchievementItem.h"

#include <utility>

AchievementItem::AchievementItem(std::int32_t aType, std::int32_t aAmount, std::string aName, std::string aDescription,
                                 std::string aRewards, std::string aImg, std::int32_t aID, std::string aGoogleID)
    : type(aType),
      amount(aAmount),
      name(std::move(aName)),
      description(std::move(aDescription)),
      rewards(std::move(aRewards)),
      img(std::move(aImg)),
      ID(aID),
      googleID(std::move(aGoogleID)) {}
