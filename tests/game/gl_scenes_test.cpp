// The game's screens drawn by the GPU renderer against the software reference: each scene
// is played twice from a fresh start, once with render textures and the frame drawn in
// software and once on the GPU (render textures drawing there too), and the frame and the
// render textures' pictures (read back from the GPU) are compared within two levels per
// channel with the same pixels covered. The scenes are those the render tests pin down:
// the home screen, the treatment room, the X-ray cover's punched window (colour mask, ZERO
// / ONE_MINUS_SRC_ALPHA), the plaster bake (destination alpha), strokes and the eraser on
// the paint view's canvas, and a mask node's cut.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GameState.h"
#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/RenderTexture.h"
#include "kit/MaskNode.h"
#include "kit/ORPButtonImage.h"
#include "kit/ORPImage.h"
#include "paint/PaintView.h"
#include "playarea/PlayArea_1.h"
#include "screens/HelloWorld.h"
#include "support/GlSideBySide.h"
#include "support/RoomTest.h"

namespace {

using engine::TouchPhase;

class GlScenesTest;
// Plays a scene; returns the textures drawn into whose pictures are compared too.
using Scene = std::function<std::vector<engine::Texture*>(GlScenesTest&)>;

struct SceneCase {
    const char* name;
    Scene play;
};
void PrintTo(const SceneCase& c, std::ostream* os) {
    *os << c.name;
}

class GlScenesTest : public gametest::RoomTest, public ::testing::WithParamInterface<SceneCase> {
public:
    struct Drawn {
        engine::Image frame;
        std::vector<engine::Image> pictures;
    };

    // The scene played with render textures drawing on the GPU renderer or in software,
    // then one frame drawn by the same renderer.
    Drawn play(engine::Renderer& renderer, bool onGpu) {
        engine::RenderTexture::setDrawingRenderer(onGpu ? &renderer : nullptr);
        Drawn drawn;
        for (engine::Texture* texture : GetParam().play(*this))
            drawn.pictures.push_back(
                engine::RenderTexture::drawingRenderer().targetPixels(*texture));
        director().setRenderer(&renderer);
        director().drawScene();
        director().setRenderer(nullptr);
        drawn.frame = renderer.screen();
        engine::RenderTexture::setDrawingRenderer(nullptr);
        return drawn;
    }

    using RoomTest::director;
    using RoomTest::enterTreatment;
    using RoomTest::enterTreatmentOnPage;
    using RoomTest::frames;
    using RoomTest::runFor;
    using RoomTest::runScreen;
    using RoomTest::stroke;
    using RoomTest::tap;
    using RoomTest::touchAt;

    gltest::GpuRenderer gpu;
};

TEST_P(GlScenesTest, GpuFrameAndPicturesMatchTheSoftwareOnes) {
    GLTEST_START_OR_SKIP(gpu);
    engine::Renderer software;
    const Drawn reference = play(software, false);
    // The same game again from the start, as a new process would play it.
    TearDown();
    SetUp();
    const Drawn drawn = play(*gpu, true);
    EXPECT_TRUE(gltest::matchesReference(reference.frame, drawn.frame)) << "the frame";
    ASSERT_EQ(reference.pictures.size(), drawn.pictures.size());
    for (std::size_t i = 0; i < reference.pictures.size(); ++i)
        EXPECT_TRUE(gltest::matchesReference(reference.pictures[i], drawn.pictures[i]))
            << "render texture " << i;
}

std::vector<engine::Texture*> home(GlScenesTest& t) {
    t.runScreen<HelloWorld>();
    t.runFor(3);
    return {};
}

std::vector<engine::Texture*> room(GlScenesTest& t) {
    t.enterTreatment();
    t.frames(30);
    return {};
}

// The viewer over patient 1's bone: the cover's window cut by an alpha-only erase.
std::vector<engine::Texture*> xrayWindow(GlScenesTest& t) {
    Character_Selected = 1;
    PlayArea_1* r = t.enterTreatmentOnPage(3);
    t.touchAt(TouchPhase::Began, r->Xray_Icon);
    t.frames(2);
    t.touchAt(TouchPhase::Moved, PlayArea_1::design(430, 650));
    r->Xray_Frame->setVisible(false);
    r->Xray_Glass->setVisible(false);
    return {r->Xray_Cover->texture()};
}

// Paint on the board, past the belt's outline, then the tick: the board is read back and
// baked into the belt cut by its outline (destination alpha).
std::vector<engine::Texture*> plasterBake(GlScenesTest& t) {
    PlayArea_1* r = t.enterTreatment();
    r->PlasterMenu_Action();
    t.frames(20);
    t.touchAt(TouchPhase::Began, r->Belt_Panel);
    t.touchAt(TouchPhase::Moved, r->Fracture_Target);
    t.touchAt(TouchPhase::Ended, r->Fracture_Target);
    t.frames(30);
    t.tap(r->Plaster_Belt);
    t.frames(80);
    t.tap(r->Color_Bottle[0]);
    t.stroke({{160, 220}, {160, 250}, {160, 300}, {185, 350}, {205, 398}});
    t.tap(r->Correct_Button);
    t.frames(10);
    return {r->Plaster_Belt->texture()};
}

// A colour stroke, a multicolour one and the eraser across both.
std::vector<engine::Texture*> paintStrokes(GlScenesTest& t) {
    PaintView* view = t.runScreen<PaintView>();
    t.runFor(1.2);
    view->brushButtons[2]->activate();  // red
    t.stroke({{90, 200}, {150, 230}, {230, 210}});
    view->brushButtons[1]->activate();  // multicolour
    t.stroke({{100, 300}, {160, 260}, {220, 320}});
    view->brushButtons[0]->activate();  // the eraser
    t.stroke({{160, 180}, {165, 330}});
    return {view->canvas->texture()};
}

// A red square cut by a half-transparent round-ish mask, on the screen.
std::vector<engine::Texture*> maskCut(GlScenesTest& t) {
    engine::Scene* scene = engine::Scene::create();
    t.director().runWithScene(scene);
    t.frames(1);
    const auto solid = [](int w, int h, engine::Color4B color, engine::Point at) {
        engine::Image image(w, h);
        image.fill(color);
        engine::Sprite* sprite = engine::Sprite::createWithTexture(engine::Texture::create(image));
        sprite->setPosition(at);
        return sprite;
    };
    engine::Sprite* mask = solid(60, 50, {0, 0, 0, 160}, {150, 250});
    mask->setRotation(30);
    MaskNode* node =
        MaskNode::createMaskForObject(solid(100, 100, {255, 0, 0, 255}, {160, 240}), mask);
    scene->addChild(node);
    node->mask();
    return {node->getMasked()->texture()};
}

INSTANTIATE_TEST_SUITE_P(Screens, GlScenesTest,
                         ::testing::Values(SceneCase{"Home", home}, SceneCase{"Room", room},
                                           SceneCase{"XrayWindow", xrayWindow},
                                           SceneCase{"PlasterBake", plasterBake},
                                           SceneCase{"PaintStrokes", paintStrokes},
                                           SceneCase{"MaskCut", maskCut}),
                         gametest::CaseName());

}  // namespace
