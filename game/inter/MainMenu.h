#pragma once
// The title screen: the title picture with "PLAY", "SETTINGS", "CONTINUE" (live only when a last
// game exists) and "CREDITS". The first title screen makes the shared interface camera (mask 2,
// zoom RESCALE) that every later screen draws through. The screen plays the menu music and
// stops and restarts it as the app leaves and re-enters the foreground.
#include <memory>

#include "engine/scene/Camera.h"
#include "engine/scene/Sprite.h"

class PlainButton;
class LongButton;
class LoadGameWindow;
class SettingsScreen;
class CreditsPage;

class MainMenu {
public:
    // The shared interface camera, made once and never disposed.
    static eng::CameraPtr _interfaceCamera;

    // Where the buttons stand, in design units.
    static constexpr double PLAY_X = -170, PLAY_Y = 90;
    static constexpr double SETTINGS_X = 170, SETTINGS_Y = 90;
    static constexpr double CONTINUE_X = 0, CONTINUE_Y = 185;
    static constexpr double CREDITS_X = 0, CREDITS_Y = 270;

    MainMenu();
    ~MainMenu();
    MainMenu(const MainMenu&) = delete;
    MainMenu& operator=(const MainMenu&) = delete;

    // (Re)builds and shows the buttons, the background and the music.
    void reInitMainMenu();
    void cleanUp();

    eng::SpritePtr background() const { return _background; }
    PlainButton* playButton() const { return _play.get(); }
    PlainButton* settingsButton() const { return _settings.get(); }
    LongButton* continueButton() const { return _continue.get(); }
    PlainButton* creditsButton() const { return _credits.get(); }
    LoadGameWindow* loadGameWindow() const { return _loadGameWindow.get(); }
    bool cleanedUp() const { return _cleaned; }

    // How many analytics links the title screens asked for (only the first one counts).
    static int analyticsCreated();
    // Forgets the interface camera (tests; the camera is otherwise kept for the whole run).
    static void resetForTests();

    void onPlay();
    void onSettings();
    void onCredits();
    void onContinue();

private:
    void placeButtons();
    void listenForFocus();
    void stopListeningForFocus();
    // Keeps a finished screen alive until the current dispatch has ended.
    template <class T>
    static void releaseLater(std::shared_ptr<T> aScreen);

    eng::SpritePtr _background;
    std::unique_ptr<PlainButton> _play;
    std::unique_ptr<PlainButton> _settings;
    std::unique_ptr<LongButton> _continue;
    std::unique_ptr<PlainButton> _credits;
    std::shared_ptr<LoadGameWindow> _loadGameWindow;
    std::shared_ptr<SettingsScreen> _settingsScreen;
    std::shared_ptr<CreditsPage> _creditsPage;
    bool _continueHooked = false;
    bool _cleaned = false;
};
