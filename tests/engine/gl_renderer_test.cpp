// The GPU renderer against the software reference: the draws the render tests pin down
// (sampling, transforms, blend factors, the colour mask, the scissor, clip polygons, solid
// rectangles, clears, render textures read bottom row first), drawn by both over the same
// picture and compared within two levels per channel with the same pixels covered; and what
// only the GPU renderer has to get right: uploads when a picture changes, read-backs, a
// picture drawn into itself, and the copies it lets go. Meshes: gl_mesh_test.

#include <gtest/gtest.h>

#include "support/GlDrawCases.h"

namespace {
using namespace gldraw;

// A blend pair over the whole gradient, translucent and tinted so every factor shows.
DrawCase blendCase(const char* name, BlendFactor source, BlendFactor destination) {
    return {name, [source, destination](Renderer& r, const Pictures& p) {
                TexturedQuad quad = quadOf(p.gradient, {0, 0, 9, 7}, {2, 2, 27, 19});
                quad.blend = {source, destination};
                quad.opacity = 200;
                r.drawQuad(quad, identity);
            }};
}

INSTANTIATE_TEST_SUITE_P(
    Sampling, GlMatchesSoftware,
    ::testing::Values(
        DrawCase{"OneTexelPerPixel",
                 [](Renderer& r, const Pictures& p) {
                     r.drawQuad(quadOf(p.gradient, {0, 0, 9, 7}, {3, 4, 4.5f, 3.5f}), identity);
                 }},
        DrawCase{
            "OnPixelCentresAtHalfPoints",
            [](Renderer& r, const Pictures& p) {
                r.drawQuad(quadOf(p.gradient, {0, 0, 9, 7}, {3.25f, 4.25f, 4.5f, 3.5f}), identity);
            }},
        DrawCase{
            "MagnifiedBilinear",
            [](Renderer& r, const Pictures& p) {
                r.drawQuad(quadOf(p.gradient, {0, 0, 9, 7}, {1.3f, 0.7f, 29.1f, 21.7f}), identity);
            }},
        DrawCase{"Minified",
                 [](Renderer& r, const Pictures& p) {
                     r.drawQuad(quadOf(p.gradient, {0, 0, 9, 7}, {5, 5, 3.1f, 2.3f}), identity);
                 }},
        DrawCase{
            "Turned",
            [](Renderer& r, const Pictures& p) {
                r.drawQuad(quadOf(p.gradient, {0, 0, 9, 7}, {-7, -5, 14, 10}), turned(33, 16, 12));
            }},
        DrawCase{"Flipped",
                 [](Renderer& r, const Pictures& p) {
                     TexturedQuad quad = quadOf(p.gradient, {0, 0, 9, 7}, {2, 3, 20, 15});
                     quad.flipX = quad.flipY = true;
                     r.drawQuad(quad, identity);
                 }},
        DrawCase{"NearestMagnified",
                 [](Renderer& r, const Pictures& p) {
                     r.drawQuad(quadOf(p.aliased, {0, 0, 5, 4}, {1, 1, 23.3f, 17.9f}), identity);
                 }},
        DrawCase{"NearestHalvedOnTexelEdges",
                 [](Renderer& r, const Pictures& p) {
                     // Pixel centres fall exactly between texels: the tie must go one way.
                     r.drawQuad(quadOf(p.aliased, {0, 0, 5, 4}, {4, 4, 1.25f, 1}), identity);
                 }},
        // Turned so that pixel centres pass within a thousandth of a pixel of the edges
        // (outside at 20 degrees, inside at 21), finer than GL's grid for corners.
        DrawCase{
            "TurnedEdgesByAHair",
            [](Renderer& r, const Pictures& p) {
                r.drawQuad(quadOf(p.aliased, {0, 0, 5, 4}, {-9, -6, 18, 12}), turned(-20, 15, 12));
                r.drawQuad(quadOf(p.gradient, {0, 0, 9, 7}, {-9, -6, 18, 12}), turned(-21, 15, 12));
            }},
        DrawCase{"TintAndOpacity",
                 [](Renderer& r, const Pictures& p) {
                     TexturedQuad quad = quadOf(p.gradient, {0, 0, 9, 7}, {2, 2, 25, 18});
                     quad.color = {200, 90, 255};
                     quad.opacity = 130;
                     r.drawQuad(quad, identity);
                 }},
        DrawCase{"AtlasHalfClampsToItsTexels",
                 [](Renderer& r, const Pictures& p) {
                     r.drawQuad(quadOf(p.atlas, {0, 0, 8, 8}, {1, 1, 14, 20}), identity);
                     r.drawQuad(quadOf(p.atlas, {8, 0, 8, 8}, {16, 1, 14, 20}), turned(3, 0, 0));
                 }},
        DrawCase{"FractionalTexelRectangle", [](Renderer& r, const Pictures& p) {
                     r.drawQuad(quadOf(p.gradient, {1.5f, 0.25f, 5.75f, 4.5f}, {2, 2, 26, 19}),
                                identity);
                 }}));

INSTANTIATE_TEST_SUITE_P(
    Blending, GlMatchesSoftware,
    ::testing::Values(blendCase("PremultipliedOver", F::One, F::OneMinusSrcAlpha),
                      blendCase("Erase", F::Zero, F::OneMinusSrcAlpha),
                      blendCase("StraightAlphaOver", F::SrcAlpha, F::OneMinusSrcAlpha),
                      blendCase("Copy", F::One, F::Zero),
                      blendCase("KeepWhereDestinationIsOpaque", F::DstAlpha, F::Zero),
                      blendCase("Multiply", F::DstColor, F::Zero),
                      blendCase("Screen", F::OneMinusDstColor, F::One),
                      blendCase("DestinationAlphaMix", F::OneMinusDstAlpha, F::DstAlpha),
                      blendCase("SourceColourMix", F::SrcColor, F::OneMinusSrcColor),
                      blendCase("Additive", F::One, F::One),
                      // A value GL does not know counts as Zero, as in the software renderer.
                      blendCase("UnknownFactorIsZero", static_cast<BlendFactor>(0x8001),
                                F::OneMinusSrcAlpha)));

INSTANTIATE_TEST_SUITE_P(
    State, GlMatchesSoftware,
    ::testing::Values(
        DrawCase{"AlphaOnlyErasePunch",
                 [](Renderer& r, const Pictures& p) {
                     // The X-ray window: colours stay, alpha is cut where the window is.
                     r.setColorMask(kColorMaskAlphaOnly);
                     TexturedQuad quad = quadOf(p.gradient, {0, 0, 9, 7}, {4, 3, 20, 16});
                     quad.blend = kBlendErase;
                     r.drawQuad(quad, turned(10, 2, 2));
                 }},
        DrawCase{"ColourMaskOfEachChannel",
                 [](Renderer& r, const Pictures& p) {
                     r.setColorMask({true, false, true, false});
                     r.drawQuad(quadOf(p.gradient, {0, 0, 9, 7}, {1, 1, 14, 20}), identity);
                     r.setColorMask({false, true, false, true});
                     r.drawQuad(quadOf(p.gradient, {0, 0, 9, 7}, {17, 1, 14, 20}), identity);
                 }},
        DrawCase{"Scissor",
                 [](Renderer& r, const Pictures& p) {
                     r.setScissor({5.3f, 4.6f, 13.2f, 9.9f});
                     r.drawQuad(quadOf(p.gradient, {0, 0, 9, 7}, {0, 0, 32, 24}), identity);
                     r.clearScissor();
                     r.drawQuad(quadOf(p.gradient, {0, 0, 9, 7}, {25, 18, 6, 5}), identity);
                 }},
        DrawCase{
            "PieSliceClip",
            [](Renderer& r, const Pictures& p) {
                const std::array<Point, 5> slice{{{10, 9}, {10, 18}, {17, 16}, {19, 8}, {14, 1}}};
                r.drawQuad(quadOf(p.gradient, {0, 0, 9, 7}, {2, 1, 18, 17}), identity, slice);
            }},
        DrawCase{"ClipPolygonTurnedAndReversed",
                 [](Renderer& r, const Pictures& p) {
                     const std::array<Point, 3> wedge{{{0, 0}, {-6, 9}, {8, 7}}};
                     r.drawQuad(quadOf(p.gradient, {0, 0, 9, 7}, {-8, -2, 16, 12}),
                                turned(25, 16, 8), wedge);
                 }},
        DrawCase{
            "SolidRectangles",
            [](Renderer& r, const Pictures&) {
                r.drawSolidRect({1, 1, 12.25f, 7.5f}, {90, 10, 40, 128}, kBlendPremultiplied,
                                identity);
                r.drawSolidRect({-5, -3, 10, 6}, {0, 0, 0, 200}, kBlendErase, turned(40, 20, 14));
            }},
        DrawCase{"ClearWithinMaskAndScissor",
                 [](Renderer& r, const Pictures&) {
                     r.setScissor({3, 3, 10, 8});
                     r.setColorMask({true, true, false, true});
                     r.clear({10, 200, 30, 240});
                     r.clearScissor();
                 }},
        DrawCase{"ManyDrawsInOneRun", [](Renderer& r, const Pictures& p) {
                     // Side by side, so each pixel shows one draw's rounding, not forty's.
                     for (int i = 0; i < 40; ++i) {
                         const Rect cell{static_cast<float>(i % 8) * 4,
                                         static_cast<float>(i / 8) * 4.8f, 3.75f, 4.5f};
                         TexturedQuad quad =
                             quadOf(i % 3 ? p.gradient : p.aliased,
                                    i % 3 ? Rect{0, 0, 9, 7} : Rect{0, 0, 5, 4}, cell);
                         quad.opacity = static_cast<uint8_t>(60 + 4 * i);
                         quad.blend = i % 4 ? kBlendPremultiplied : kBlendErase;
                         r.drawQuad(quad, identity);
                         if (i % 9 == 0)
                             r.drawSolidRect({cell.minX(), cell.minY(), 1, 1}, {0, 50, 0, 50},
                                             kBlendPremultiplied, identity);
                     }
                 }}));
// A render texture drawn into and then shown upside down by its flipped sprite, as the
// game shows every render texture, read back and on the screen.
TEST_F(GlRendererTest, RenderTexturesReadBottomRowFirstAndReadBack) {
    GLTEST_START_OR_SKIP(gpu);
    const auto draw = [this](Renderer& renderer) {
        RenderTexture::setDrawingRenderer(&renderer);
        Scene* scene = Scene::create();
        RenderTexture* canvas = RenderTexture::create(20, 14);
        canvas->setPosition(12, 10);
        scene->addChild(canvas);
        canvas->beginWithClear({0.2f, 0.4f, 0.6f, 0.5f});
        Sprite* stroke = Sprite::createWithTexture(gradient(9, 7));
        stroke->setPosition(7, 5);
        stroke->setRotation(15);
        canvas->visitNode(stroke);
        canvas->end();
        renderer.beginScene();
        scene->visit(renderer, AffineTransform::identity());
        renderer.endScene();
        std::pair<Image, Image> drawn{canvas->makeImage(), renderer.screen()};
        RenderTexture::setDrawingRenderer(nullptr);
        return drawn;
    };
    expectCanvasAndScreenMatch(draw);
}
// A colour layer, a progress bar and a sprite through the director's frame.
TEST_F(GlRendererTest, AFrameOfNodesMatchesTheSoftwareFrame) {
    GLTEST_START_OR_SKIP(gpu);
    director().setFrameSize({64, 48});
    Scene* scene = runScene();
    LayerColor* layer = LayerColor::create({40, 90, 160, 180}, 25, 17);
    layer->setPosition(3, 2);
    scene->addChild(layer);
    Sprite* sprite = Sprite::createWithTexture(gradient(9, 7));
    sprite->setPosition(16, 12);
    sprite->setScale(2.3f);
    sprite->setRotation(-12);
    sprite->setOpacity(220);
    scene->addChild(sprite);
    ProgressTimer* bar = ProgressTimer::create(Sprite::createWithTexture(atlas()));
    bar->setPercentage(60);
    bar->setPosition(24, 6);
    scene->addChild(bar);
    const auto frame = [this](Renderer& renderer) {
        director().setRenderer(&renderer);
        director().drawScene();
        director().setRenderer(nullptr);
        return renderer.screen();
    };
    Renderer software;
    const Image reference = frame(software);
    EXPECT_TRUE(gltest::matchesReference(reference, frame(*gpu)));
}

// The GPU copy follows the picture: written through image(), it is uploaded again.
TEST_F(GlRendererTest, AChangedPictureIsUploadedAgain) {
    GLTEST_START_OR_SKIP(gpu);
    Image one(1, 1);
    one.fill({255, 0, 0, 255});
    Texture* texture = Texture::create(one);
    const auto drawn = [&] {
        Image target(2, 2);
        gpu->pushTarget(target, 1);
        gpu->drawQuad(quadOf(texture, {0, 0, 1, 1}, {0, 0, 2, 2}), identity);
        gpu->popTarget();
        return target.pixel(1, 1);
    };
    EXPECT_EQ(drawn(), (Color4B{255, 0, 0, 255}));
    texture->image().setPixel(0, 0, {0, 0, 255, 255});
    EXPECT_EQ(drawn(), (Color4B{0, 0, 255, 255}));
}

// Two draws of one picture in a run, the picture changed between them: the first still
// shows it as it was, as the software renderer drew it at once.
TEST_F(GlRendererTest, ADrawMadeBeforeAChangeKeepsTheOldPicture) {
    GLTEST_START_OR_SKIP(gpu);
    Image one(1, 1);
    one.fill({255, 0, 0, 255});
    Texture* texture = Texture::create(one);
    Image target(4, 2);
    gpu->pushTarget(target, 1);
    gpu->drawQuad(quadOf(texture, {0, 0, 1, 1}, {0, 0, 2, 2}), identity);
    texture->image().setPixel(0, 0, {0, 255, 0, 255});
    gpu->drawQuad(quadOf(texture, {0, 0, 1, 1}, {2, 0, 2, 2}), identity);
    gpu->popTarget();
    EXPECT_EQ(target.pixel(0, 0), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(target.pixel(3, 0), (Color4B{0, 255, 0, 255}));
}

// GL leaves sampling a texture while drawing into it undefined; the renderer samples a copy
// of it as it was, as the software renderer reads the picture's rows before it writes them.
TEST_F(GlRendererTest, APictureDrawnIntoItselfReadsItAsItWas) {
    GLTEST_START_OR_SKIP(gpu);
    const auto draw = [](Renderer& renderer) {
        RenderTexture::setDrawingRenderer(&renderer);
        RenderTexture* canvas = RenderTexture::create(8, 8);
        canvas->beginWithClear({1, 0, 0, 1});
        Sprite* half = Sprite::createWithTexture(Texture::createBlank(4, 4));
        half->setPosition(2, 6);
        canvas->visitNode(half);
        canvas->end();
        canvas->begin();
        Sprite* itself = Sprite::createWithTexture(canvas->texture());
        itself->setFlipY(true);
        itself->setPosition(6, 4);
        itself->setScale(0.5f);
        canvas->visitNode(itself);
        canvas->end();
        Image drawn = canvas->makeImage();
        RenderTexture::setDrawingRenderer(nullptr);
        return drawn;
    };
    Renderer software;
    const Image reference = draw(software);
    EXPECT_TRUE(gltest::matchesReference(reference, draw(*gpu)));
}

// A render texture's pixels live on the GPU until read; its copy goes once nothing but the
// renderer holds its texture, so a closed paint view does not keep its canvas.
TEST_F(GlRendererTest, LetsGoOfCopiesNothingElseHolds) {
    GLTEST_START_OR_SKIP(gpu);
    director().setFrameSize({16, 16});
    RenderTexture::setDrawingRenderer(gpu.get());
    {
        RefPtr<RenderTexture> canvas = RenderTexture::create(4, 4);
        canvas->clear({0, 1, 0, 1});
        EXPECT_EQ(gpu->gpuPictures(), 1u);
        gpu->beginScene();
        gpu->endScene();
        EXPECT_EQ(gpu->gpuPictures(), 1u) << "still held by the render texture";
        EXPECT_EQ(canvas->makeImage().pixel(0, 0), (Color4B{0, 255, 0, 255}));
    }
    AutoreleasePool::instance().drain();
    gpu->beginScene();
    gpu->endScene();
    EXPECT_EQ(gpu->gpuPictures(), 0u);
}

// A push with no texture still pairs with its pop, and draws land nowhere.
TEST_F(GlRendererTest, APushWithoutATextureDrawsNowhere) {
    GLTEST_START_OR_SKIP(gpu);
    Image target(2, 2);
    gpu->pushTarget(target, 1);
    gpu->pushTarget(static_cast<Texture*>(nullptr), 1);
    gpu->clear({255, 255, 255, 255});
    gpu->popTarget();
    gpu->popTarget();
    EXPECT_EQ(target.pixel(0, 0), (Color4B{0, 0, 0, 0}));
    EXPECT_EQ(traced("log"),
              (std::vector<std::string>{
                  "RENDER: pushTarget() needs a texture; draws go nowhere until popTarget()"}));
}

}  // namespace
