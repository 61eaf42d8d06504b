#pragma once
// The battle lesson box: a numbered lesson with a title, a body of one or more pages (split at
// "^") with page arrows, at most one button that reports a result code, and an optional arrow
// pointing at the control the lesson talks about. The box does not close itself: the owner of
// the close callback calls cleanUp.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Sprite.h"
#include "engine/text/VectorText.h"

class PlainButton;
class QuestArrow;

class BattleTutorialDialog {
public:
    using CloseCallback = std::function<void(int aResult)>;

    // Result codes.
    static constexpr int RESULT_SHOW_ME = 1;
    static constexpr int RESULT_OK = 2;
    static constexpr int RESULT_SHOW_ME_CRYSTAL = 10;
    static constexpr int RESULT_BAITS = 32;

    // Builds and shows the lesson at once; the three values are read by lesson 11 only.
    BattleTutorialDialog(int aLesson, CloseCallback aOnClose, double aHealthValue = 0, double aResistanceValue = 0,
                         double aCrystalValue = 0);
    ~BattleTutorialDialog();
    BattleTutorialDialog(const BattleTutorialDialog&) = delete;
    BattleTutorialDialog& operator=(const BattleTutorialDialog&) = delete;

    // Lets the map take taps again and takes the lesson down; a second call does nothing.
    void cleanUp();

    // The three result lines of lesson 11, each ending with a line break.
    static std::string crystalResultLines(double aHealth, double aResistance, double aCrystal);

    // ---- read-back (the bottom bar, the bag screen and tests) ----
    int lesson() const { return _lesson; }
    std::string title() const;
    const std::vector<std::string>& pages() const { return _pages; }
    int currentPage() const { return _page; }
    std::string pageText() const;
    eng::SpritePtr box() const { return _box; }
    PlainButton* button() const { return _button.get(); }
    QuestArrow* arrow() const { return _arrow.get(); }
    eng::SpritePtr leftArrow() const { return _leftArrow; }
    eng::SpritePtr rightArrow() const { return _rightArrow; }
    eng::VectorTextPtr titleText() const { return _titleText; }
    eng::VectorTextPtr bodyText() const { return _bodyText; }

    void onRightArrow();
    void onLeftArrow();

private:
    void showArrowsForPage();
    void showPage();
    void addButton(const std::string& aCaption, int aResult);
    void pointAt(double aX, double aY);
    void onShowMe() { report(RESULT_SHOW_ME); }
    void onShowMeCrystal() { report(RESULT_SHOW_ME_CRYSTAL); }
    void onDoBait() { report(RESULT_BAITS); }
    void onOk() { report(RESULT_OK); }
    void report(int aResult);

    int _lesson = 0;
    CloseCallback _onClose;
    eng::SpritePtr _box;
    eng::VectorTextPtr _titleText, _bodyText;
    std::unique_ptr<PlainButton> _button;
    std::unique_ptr<QuestArrow> _arrow;
    std::vector<std::string> _pages;
    int _page = 0;
    eng::SpritePtr _leftArrow, _rightArrow;
    bool _open = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
