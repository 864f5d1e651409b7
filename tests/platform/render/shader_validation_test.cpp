#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/render/shaders.h"

namespace ws::test {
namespace {

// Every shader, in every variant, must also build for phones: the GLES 3.00 text of each stage goes
// through the reference compiler, which picks the stage from the file extension.
TEST(Shaders, EveryShaderValidatesAsGlslEs300) {
    const auto dir = std::filesystem::temp_directory_path() / ("ws_shaders_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (int i = 0; i < static_cast<int>(ShaderProgram::Count); ++i) {
        const ShaderSource& src = shaderSource(static_cast<ShaderProgram>(i));
        for (unsigned features = 0; features < variantCount(static_cast<ShaderProgram>(i)); ++features)
            for (bool fragment : {false, true}) {
                const auto file = dir / (std::string(src.name) + "_" + std::to_string(features) +
                                         (fragment ? ".frag" : ".vert"));
                std::ofstream(file) << shaderText(src, fragment, true, features);
                const std::string cmd = "glslangValidator " + file.string() + " 2>&1";
                FILE* p = popen(cmd.c_str(), "r");
                ASSERT_NE(p, nullptr) << "cannot run glslangValidator";
                std::string out;
                char buf[512];
                while (fgets(buf, sizeof buf, p)) out += buf;
                const int status = pclose(p);
                EXPECT_EQ(status, 0) << file.filename() << ":\n" << out;
            }
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ws::test
