/*
 * Ties a shared talent to a point count and writes the pair as text.
 */
#include "creatureinfo/talents/TalentRecord.h"

#include "creatureinfo/talents/CreatureTalent.h"

TalentRecord::TalentRecord(std::shared_ptr<const CreatureTalent> aTalent, int aCount)
    : talentRef(std::move(aTalent)), count(aCount) {}

// Needs a non-null talentRef. Id 12 with 3 points gives "12,3".
std::string TalentRecord::string() const { return std::to_string(talentRef->id) + "," + std::to_string(count); }
