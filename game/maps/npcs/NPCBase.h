#pragma once
// The first class of the NPC chain NPCBase > NPCWithQuests > NPC: the NPC record (its name, look,
// tile, id, battle, texts, blocking, facing and dump-out point), the current text and sight.
//
// A record is one packed text of comma fields. The full form has 12: name, look id, x, y, id,
// battle setup string, base text (packed), after-quest texts (packed list of "questID,packed|"),
// blocks ("1"), facing (0 up, 1 right, 2 down, 3 left), dump-out x and y. Two older shapes are read
// by their field count: 5 fields (the fifth is the id, and also the battle when longer than 5
// characters) and 6 fields (the sixth is the battle when longer than 5 characters). Any other
// count is the full form with the missing fields empty. Whole-number fields that are not numbers
// read as 0.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Sprite.h"
#include "maps/TilePoint.h"

class BattleCreationData;
class NPCBase;

// `defaultText` reads as the NPC's current text and writes its base text.
class NPCTextProperty {
public:
    explicit NPCTextProperty(NPCBase& aOwner) : _owner(aOwner) {}
    NPCTextProperty(const NPCTextProperty&) = delete;
    NPCTextProperty& operator=(const NPCTextProperty&) = delete;
    NPCTextProperty& operator=(const std::string& aText);
    std::string get() const;
    operator std::string() const { return get(); }
    friend bool operator==(const NPCTextProperty& a, const std::string& b) { return a.get() == b; }
    friend bool operator!=(const NPCTextProperty& a, const std::string& b) { return a.get() != b; }
    friend bool operator==(const NPCTextProperty& a, const char* b) { return a.get() == b; }
    friend bool operator!=(const NPCTextProperty& a, const char* b) { return a.get() != b; }

private:
    NPCBase& _owner;
};

class NPCBase : public std::enable_shared_from_this<NPCBase> {
public:
    // The packed battle setup whose eleven fields are all empty or 0: no battle (full form only).
    static constexpr const char* EMPTY_BATTLE = "eNpjU7ax0wECAygEsgAf+wNM";
    static constexpr int TILE = 80;

    struct AfterQuestText {
        std::int32_t questID = 0;
        std::string text;
    };

    NPCBase();
    virtual ~NPCBase();
    NPCBase(const NPCBase&) = delete;
    NPCBase& operator=(const NPCBase&) = delete;

    std::string myName;
    // The row of the NPC look table.
    std::int32_t display = 1;
    std::int32_t npcID = 0;
    bool blocks = false;
    std::int32_t facing = 0;
    NPCTextProperty defaultText{*this};

    std::int32_t x() const { return _x; }
    std::int32_t y() const { return _y; }
    // Setting either moves the look node to the tile's centre.
    void x(std::int32_t aX);
    void y(std::int32_t aY);
    eng::SpritePtr sprite() const { return _sprite; }

    // Reads a record (see the top of this file).
    void fromString(const std::string& aPacked);

    // The text shown when no after-quest text applies.
    const std::string& baseText() const { return _baseText; }
    void setBaseText(const std::string& aText) { _baseText = aText; }
    // The current text: the last after-quest entry whose quest the player completed (an entry of
    // quest 17 also applies once the story flag is set), else the base text.
    std::string currentText() const;
    const std::vector<AfterQuestText>& afterQuestTexts() const { return _afterQuest; }

    // The tile where the avatar stands to talk: the tile below the NPC.
    virtual TilePoint talkSpot() const { return {_x, _y + 1}; }
    // Where the avatar is walked after a dialog; (0, 0) or a 0 coordinate for none.
    virtual TilePoint dumpOut() const { return _dumpOut; }
    virtual std::shared_ptr<BattleCreationData> battleData() const { return _battleData; }
    virtual void setBattleData(std::shared_ptr<BattleCreationData> aData) { _battleData = std::move(aData); }

    // Whether the NPC sees the avatar standing on the tile; aMapName is the shown map's name.
    bool playerInView(const TilePoint& aTile, const std::string& aMapName);

    // Puts the look's texture on the look node (when there is one and an engine runs).
    void setDisplayFromID();
    // Makes the look node on the map camera when missing, shows the look and places it.
    void reAddDisplay();
    bool hasDisplay() const { return static_cast<bool>(_sprite); }

    // Drops the battle setup and removes the look node. A second call does no harm.
    virtual void cleanUp();

protected:
    void placeSprite();

    eng::SpritePtr _sprite;
    std::int32_t _x = 0, _y = 0;
    std::string _baseText;
    std::vector<AfterQuestText> _afterQuest;
    std::shared_ptr<BattleCreationData> _battleData;
    TilePoint _dumpOut{0, 0};
};
