#pragma once
// StoryScene tells, with one picture, one line of text and one recorded narration, how the
// chosen patient (Character_Selected, 1 to 4) fell ill. It pauses the background music,
// plays the narration after one second and leaves for the play area after twelve seconds
// or as soon as a finger is lifted (touches are on from the first second). The back key
// leads to the level screen and leaves the music paused.
//
// Positions given in design units (768 x 1024, y up) are turned into window points with
// the window's factors at the moment of placing.

#include <string_view>

#include "ScaleMyView.h"
#include "engine/base/Geometry.h"
#include "engine/core/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

class ORPImage;
class ORPParticle;

// The play area's scene factory: the one seam between the story and the play area. Until
// the play area exists it logs "STORY: the play area is not built yet" and returns null,
// and the story then stays where it is.
engine::Scene* playAreaScene();

class StoryScene : public ScaleMyViewScreen<engine::Layer> {
public:
    static constexpr float kNarrationDelay = 1.0f;  // seconds after init
    static constexpr float kStoryLength = 12.0f;    // seconds after init

    // How a story's text is drawn.
    enum class LabelKind { None, TrueType, BitmapFont };
    // Everything that decides a story's label, for one patient in one language.
    struct StoryText {
        LabelKind kind = LabelKind::None;
        std::string_view text;
        std::string_view font;  // TrueType font name, or the bitmap font's file
        float fontSize = 0;     // TrueType only
        engine::Point designPosition;
    };
    // The label of patient (any int) in the engine's language number (engine::Language).
    static StoryText storyTextFor(int patient, int languageCode);

    static StoryScene* create();    // built and autoreleased; null when init fails
    static engine::Scene* scene();  // a scene named "StoryScene" holding a new screen
    bool init() override;

    void Story_Play(float dt);        // touches on, effects silenced, the narration
    void Move_to_Playarea(float dt);  // music resumed, effects silenced, the play area
    void keyBackClicked() override;   // effects silenced, the level screen at once

    void touchesBegan(const engine::TouchSet& touches, engine::Event* event) override;
    void touchesMoved(const engine::TouchSet& touches, engine::Event* event) override;
    void touchesEnded(const engine::TouchSet& touches, engine::Event* event) override;

    // What was built, for what watches the screen.
    ORPImage* picture() const { return picture_; }
    ORPParticle* particles() const { return particles_; }
    engine::Node* storyLabel() const { return storyLabel_; }
    engine::Point touchPoint() const { return touchPoint_; }

    StoryScene() = default;  // for create(); use create()

private:
    void addParticles(std::string_view file, engine::Point windowPoint);
    void addStoryLabel(int patient);
    void storeTouch(const engine::TouchSet& touches);

    engine::Point touchPoint_;
    engine::Size winSize_;
    ORPImage* picture_ = nullptr;
    ORPParticle* particles_ = nullptr;
    engine::Node* storyLabel_ = nullptr;
};
