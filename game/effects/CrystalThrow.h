#pragma once
// A crystal thrown at a wild creature, then a glowing orb that grows and shrinks (red for a
// failed catch). 3.7 s from construction to the completion callback, which receives the throw;
// its owner reads `name` ("catch_success" or "catch_fail") and cleans it up (twice is harmless).
#include <memory>

#include "effects/HandCodeMovieclip.h"

class Item;

class CrystalThrow : public HandCodeMovieclip, public std::enable_shared_from_this<CrystalThrow> {
public:
    using ThrowComplete = std::function<void(const std::shared_ptr<CrystalThrow>&)>;

    // Made with std::make_shared: the sequence starts at the first tween step after construction.
    CrystalThrow(ThrowComplete aOnComplete, int aItemId, int aCamera, std::string aName);
    ~CrystalThrow() override;

    void cleanUp() override;

    const eng::SpritePtr& crystal() const;
    const eng::SpritePtr& orb() const;

    struct Sequence;

private:
    std::shared_ptr<Sequence> _seq;
};
