// --renderer: software (the default) or gl, anything else refused with what it takes; and a
// headless launch asked for gl draws with the GPU renderer, render textures too, where
// Mesa's surfaceless EGL gives a context (the test is skipped, saying why, where not).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommandLine.h"
#include "HeadlessRenderer.h"
#include "engine/platform/EglContext.h"
#include "engine/scene/RenderTexture.h"
#include "support/EngineTest.h"

namespace {

// One command line and the renderer it must select. The arguments are views of string literals,
// which last as long as the program, so keeping views in the parameter table is fine.
struct RendererCase {
    const char* name;
    std::vector<std::string_view> arguments;
    RendererKind expected;
};
// GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const RendererCase& c, std::ostream* os) {
    *os << c.name;
}

class RendererOption : public ::testing::TestWithParam<RendererCase> {};

TEST_P(RendererOption, ChoosesTheRenderer) {
    const CommandLineResult result = parseCommandLine(GetParam().arguments);
    // An assertion, so the options are never judged after a refused command line.
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.options.renderer, GetParam().expected);
}

// In LastOneWins the option is given twice, gl and then software, and the later value must replace
// the earlier one without an error.
INSTANTIATE_TEST_SUITE_P(
    Values, RendererOption,
    ::testing::Values(RendererCase{"SoftwareByDefault", {}, RendererKind::Software},
                      RendererCase{"Software", {"--renderer", "software"}, RendererKind::Software},
                      RendererCase{"Gl", {"--headless", "--renderer", "gl"}, RendererKind::Gl},
                      RendererCase{"LastOneWins",
                                   {"--renderer", "gl", "--renderer", "software"},
                                   RendererKind::Software}),
    [](const ::testing::TestParamInfo<RendererCase>& param) {
        // GoogleTest takes only letters, digits and underscores here, and each name must be unique
        // in the suite.
        return std::string(param.param.name);
    });

TEST(RendererOptionErrors, AnUnknownRendererOrNoneIsRefused) {
    EXPECT_EQ(parseCommandLine({"--renderer", "vulkan"}).error,
              "--renderer \"vulkan\": expected software or gl");
    // The value is matched by case: "GL" is refused although "gl" is taken.
    EXPECT_EQ(parseCommandLine({"--renderer", "GL"}).error,
              "--renderer \"GL\": expected software or gl");
    EXPECT_EQ(parseCommandLine({"--renderer"}).error, "--renderer needs a value NAME");
}

class HeadlessRendererTest : public enginetest::EngineTest {};

TEST_F(HeadlessRendererTest, GlDrawsOnTheGpuAndRenderTexturesFollow) {
    std::string why;
    // Skipping returns from the test, so nothing below runs without a context.
    if (!engine::EglContext::create(why)) GTEST_SKIP() << "no GL context here: " << why;
    // Declared outside the block to outlive the renderer. After the block it is only compared as
    // an address and must not be dereferenced.
    const engine::Renderer* gpu = nullptr;
    {
        HeadlessRenderer gl(RendererKind::Gl);
        ASSERT_TRUE(gl.onGpu());
        gpu = &gl.get();
        EXPECT_EQ(&engine::RenderTexture::drawingRenderer(), gpu);
        EXPECT_TRUE(traced("log").empty()) << "a GL run traces what a software run traces";
    }
    // Checked after the block because it is the destruction of gl that must give render textures
    // another renderer.
    EXPECT_NE(&engine::RenderTexture::drawingRenderer(), gpu)
        << "render textures went back to software with the GPU renderer";
}

TEST_F(HeadlessRendererTest, SoftwareIsTheSoftwareRenderer) {
    HeadlessRenderer software(RendererKind::Software);
    EXPECT_FALSE(software.onGpu());
    // Unlike in the gl case, the two addresses must differ: choosing software does not make render
    // textures draw through this object.
    EXPECT_NE(&engine::RenderTexture::drawingRenderer(), &software.get())
        << "render textures keep their own software renderer";
}

}  // namespace
