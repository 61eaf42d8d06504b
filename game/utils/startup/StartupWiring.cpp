#include "utils/startup/StartupWiring.h"

#include <cctype>
#include <fstream>
#include <iterator>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/text/Fonts.h"
#include "utils/startup/BattleWiring.h"
#include "utils/startup/WorldWiring.h"
#include "effects/ScreenSmoke.h"
#include "utils/startup/WorldStoreBagWindow.h"
#include "utils/startup/HudWiring.h"
#include "inter/kit/KitServices.h"
#include "inter/MainMenu.h"
#include "inter/kit/ForcedDialog.h"
#include "library/CreatureLibraryData.h"
#include "maps/MapWithUnits.h"
#include "utils/startup/PeopleWiring.h"
#include "inventory/bag/BagScreenServices.h"
#include "inventory/ItemsManager.h"
#include "library/CreatureLibrary.h"
#include "quests/QuestDB.h"
#include "library/MovesAnimLibrary.h"
#include "library/MovesLibrary.h"
#include "events/PlayerEvent.h"
#include "player/PlayerData.h"
#include "utils/startup/RanchWiring.h"
#include "utils/media/MusicManager.h"
#include "engine/storage/Storage.h"
#include "utils/base/AppActivation.h"
#include "utils/media/Assets.h"
#include "utils/records/DecorationDefinitionRecord.h"
#include "utils/services/GameCenterHandler.h"
#include "utils/save/GameStateHooks.h"
#include "utils/save/GameStateUtility.h"
#include "utils/services/GoogleAnalytics.h"
#include "utils/services/GoogleGamesHandler.h"
#include "utils/services/Remoting.h"
#include "inter/kit/SavingWarning.h"
#include "utils/media/SoundManager.h"
#include "utils/base/InitGame.h"
#include "utils/services/LocalGameServices.h"
#include "utils/base/TickTimer.h"
#include "utils/startup/ZorodevezuvedeMobile.h"

namespace {
// The leaderboard window of the local game services, while one is up.
std::shared_ptr<ForcedDialog>& leaderboardWindow() {
    static std::shared_ptr<ForcedDialog> w;
    return w;
}
std::shared_ptr<MainMenu>& title() {
    static std::shared_ptr<MainMenu> t;
    return t;
}

// The data libraries live for the whole run.
struct Libraries {
    std::unique_ptr<CreatureLibrary> creatures;
    std::unique_ptr<MovesLibrary> moves;
    std::unique_ptr<MovesAnimLibrary> anims;
    std::unique_ptr<QuestDB> quests;
    std::unique_ptr<ItemsManager> items;
};
Libraries& libraries() {
    static Libraries l;
    return l;
}

// A creature's side-view picture: the registered texture of that name, else one made from the
// packed picture in the assets' creatures folder. Picture names come from the species archive;
// anything but a plain file name is refused.
eng::TexturePtr creaturePicture(const std::string& aName) {
    auto* engine = eng::Engine::current();
    if (!engine || aName.empty()) return nullptr;
    auto& registry = engine->textures();
    if (auto t = registry.get(aName)) return t;
    for (char c : aName)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return nullptr;
    std::ifstream in(Assets::root() / "creatures" / (aName + ".png"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty()) return nullptr;
    return registry.createFromImage(aName, bytes.data(), bytes.size());
}
}  // namespace

std::shared_ptr<MainMenu> StartupWiring::titleScreen() { return title(); }

void StartupWiring::install(eng::Engine& aEngine) {
    auto& init = InitGame::hooks();
    init.buildCreatureLibrary = [](InitGame::Notice aOnComplete) {
        auto& l = libraries();
        if (!CreatureLibrary::ref) l.creatures = std::make_unique<CreatureLibrary>(false, true);
        if (CreatureLibrary::ref)
            CreatureLibrary::ref->addEventListener("complete", &libraries(), "InitGame.onCompleted",
                                                   [aOnComplete](const eng::Event&) { aOnComplete(); });
    };
    init.buildMovesLibrary = [](InitGame::Notice aOnComplete) {
        auto& l = libraries();
        if (!MovesLibrary::ref) l.moves = std::make_unique<MovesLibrary>(false);
        if (MovesLibrary::ref)
            MovesLibrary::ref->addEventListener("complete", &libraries(), "InitGame.onCompleted",
                                                [aOnComplete](const eng::Event&) { aOnComplete(); });
    };
    init.buildMovesAnimLibrary = [] {
        if (!MovesAnimLibrary::ref) libraries().anims = std::make_unique<MovesAnimLibrary>();
    };
    init.buildQuestDB = [] {
        if (!QuestDB::REF) libraries().quests = std::make_unique<QuestDB>();
    };
    init.buildItemsManager = [] {
        if (!ItemsManager::ref) libraries().items = std::make_unique<ItemsManager>();
    };
    init.creatureLibraryPercentLoaded = [] { return CreatureLibrary::ref ? CreatureLibrary::ref->percentLoaded : 0.0; };
    init.movesLibraryPercentLoaded = [] { return MovesLibrary::ref ? MovesLibrary::ref->percentLoaded : 0.0; };
    init.initAssets = [] { Assets::init(); };
    init.initDecorationDefinitions = [] { DecorationDefinitionRecord::init(); };
    init.openMainMenu = [] {
        title() = std::make_shared<MainMenu>();
        // Over the title: the player hears at once when nothing can be saved.
        SavingWarning::showIfSavingImpossible();
    };
    // The story dialogs' smoke.
    KitServices::hooks().startSmoke = ScreenSmoke::start;

    // The entry steps: the phone game services, the saves database and the server link.
    auto& entry = ZorodevezuvedeMobile::hooks();
    entry.isGameCenterSupported = [] { return GameCenterHandler::isSupported(); };
    entry.createGameCenterHandler = [] { GameCenterHandler::create(); };
    entry.isGoogleGamesSupported = [] { return GoogleGamesHandler::isSupported(); };
    entry.createGoogleGamesHandler = [] { GoogleGamesHandler::create(); };
    entry.createDB = [] { GameStateUtility::CreateDB(); };
    entry.doCall = [](const std::string& aService, const std::string& aMethod, const eng::ValueList& aArgs) {
        Remoting::doCallWithArguments(aService, aMethod, nullptr, nullptr, aArgs);
    };

    // Storage and the server's address from the command line.
    eng::Storage::attach(aEngine);
    if (!aEngine.options().gatewayUrl.empty()) Remoting::setServerOverride(aEngine.options().gatewayUrl);

    // What the save slots reach of the rest of the game.
    GameStateHooks::toggleMusic = [] { MusicManager::toggleMusic(); };
    GameStateHooks::setSoundsAllowed = [](std::int32_t aAllowed) { SoundManager::sounds().soundsAllowed = aAllowed; };
    GameStateHooks::delayedCall = [](double aSeconds, std::function<void()> aFn) {
        if (auto* e = eng::Engine::current()) e->tweens().delayedCall(aSeconds, std::move(aFn));
    };
    GameStateHooks::wallClockMs = [] {
        auto* e = eng::Engine::current();
        return e ? static_cast<std::int64_t>(e->clock().wallMs()) : static_cast<std::int64_t>(0);
    };
    MusicManager::readMusicSetting = [] { return GameStateUtility::music(); };
    SoundManager::readSoundSetting = [] { return GameStateUtility::sounds(); };

    // What the interface kit reaches of the save slots.
    auto& kit = KitServices::hooks();
    kit.setCrystalAdviceGiven = [] { GameStateUtility::crystalAdviceGiven(true); };
    kit.loadGameState = [](int aSlot, std::function<void(const eng::Value&)> aResult) {
        GameStateUtility::loadGameState(aSlot, [aResult](const eng::SqlResult&) {
            if (aResult) aResult(eng::Value());
        });
    };
    kit.playerExists = [] { return GameStateHooks::record() != nullptr; };

    CreatureLibraryData::sideViewSource = creaturePicture;
    // The bag screen's store shortcut opens the world store on the bag's category.
    WorldStoreBagWindow::install();
    BattleWiring::install();
    RanchWiring::install();
    HudWiring::install();
    kit.setFreezeMouse = [](bool aFreeze) { MapWithUnits::FREEZE_MOUSE = aFreeze; };

    // The player record: the save slots build and tear it down through its hooks; the kit reads
    // its name and balances and follows its currency events.
    PlayerData::installHooks();
    kit.playerName = [] { return PlayerData::ref ? PlayerData::ref->name() : std::string(); };
    kit.hardCurrency = [] { return PlayerData::ref ? static_cast<int>(PlayerData::ref->hardCurrency()) : 0; };
    kit.softCurrency = [] { return PlayerData::ref ? static_cast<int>(PlayerData::ref->softCurrency()) : 0; };
    kit.spendHardCurrency = [](int aAmount) {
        auto& p = PlayerData::ref;
        if (!p || aAmount <= 0) return;
        // A balance never goes below 0.
        p->setHardCurrency(p->hardCurrency() > aAmount ? p->hardCurrency() - aAmount : 0);
    };
    kit.listenCurrency = [](const void* aOwner, bool aPremium, std::function<void(double)> aFn) {
        if (!PlayerData::ref) return;
        const char* type = aPremium ? PlayerEvent::PREMIUM_CURRENCY_CHANGE : PlayerEvent::SOFT_CURRENCY_CHANGE;
        PlayerData::ref->addEventListener(type, aOwner, "CurrencyHolder",
                                          [aFn](const eng::Event& e) { aFn(e.param("old").asNumber()); });
    };
    kit.unlistenCurrency = [](const void* aOwner) {
        if (PlayerData::ref) PlayerData::ref->removeListenersOf(aOwner);
    };
    kit.cleanActiveQuestSprite = [] {
        if (PlayerData::ref) PlayerData::ref->cleanActiveQuestSprite();
    };
    PeopleWiring::install();
    // The local stand-in of the phone's leaderboard shows itself in a message box.
    LocalGameServices::instance().show = [](const std::string& aTitle, const std::string& aText) {
        auto& open = leaderboardWindow();
        if (open) open->cleanUp();
        open = std::make_shared<ForcedDialog>(aTitle, aText, nullptr, nullptr);
    };

    // The app's trips to the background: no frames while away, one catch-up on the return.
    AppActivation::install(aEngine);

    WorldWiring::install(aEngine);

    // The screens go before the engine does.
    aEngine.onQuit().add(&libraries(), "StartupWiring.quit", [] { shutdown(); });
}

void StartupWiring::shutdown() {
    // In order, while the engine and every static still stand: the screens, the player record
    // (its creatures, tickers and messages), the data libraries, then the database and the fonts.
    SavingWarning::reset();
    if (leaderboardWindow()) leaderboardWindow()->cleanUp();
    leaderboardWindow().reset();
    if (title()) title()->cleanUp();
    title().reset();
    MainMenu::resetForTests();
    if (PlayerData::ref) PlayerData::ref->cleanUp();
    PlayerData::ref.reset();
    TickTimer::cleanUp();
    // The catalogue and the quests first: they may read the libraries.
    libraries().items.reset();
    libraries().quests.reset();
    libraries() = Libraries{};
    MusicManager::reset();
    GameStateUtility::closeDB();
    eng::Fonts::closeAll();
}

void StartupWiring::reset() {
    WorldWiring::reset();
    shutdown();
    InitGame::resetForTests();
    AppActivation::uninstall();
    ZorodevezuvedeMobile::hooks() = ZorodevezuvedeMobile::Hooks{};
    GameStateHooks::clear();
    MusicManager::readMusicSetting = nullptr;
    SoundManager::readSoundSetting = nullptr;
    KitServices::resetForTests();
    LocalGameServices::instance().show = nullptr;
    MainMenu::resetForTests();
    CreatureLibraryData::sideViewSource = nullptr;
    BagScreenServices::resetForTests();
    BattleWiring::reset();
    RanchWiring::reset();
    HudWiring::reset();
    GameCenterHandler::reset();
    GoogleGamesHandler::reset();
    GoogleAnalytics::reset();
    PeopleWiring::reset();
}
