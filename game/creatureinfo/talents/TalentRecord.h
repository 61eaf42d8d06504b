#pragma once
// The points of one creature in one talent.
#include <memory>
#include <string>

class CreatureTalent;

class TalentRecord {
public:
    TalentRecord(std::shared_ptr<const CreatureTalent> aTalent, int aCount);

    std::shared_ptr<const CreatureTalent> talentRef;
    int count;

    // The id, a comma and the count, in decimal.
    std::string string() const;
};
