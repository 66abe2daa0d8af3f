// The entity shaders compile and declare exactly what the six entity pipelines feed them: three
// vertex attributes and the 11-binding entity descriptor set.
#include "Utils.h"

#include <glslang/Include/glslang_c_interface.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// From the build's definition: __FILE__ may be relative to wherever the compiler ran.
const std::filesystem::path kShaderFolder = std::filesystem::path(VORN_SOURCE_DIR) / "shaders" / "runtime";

// SPIR-V opcodes, decorations and storage classes used below.
constexpr uint32_t kOpName = 5;
constexpr uint32_t kOpVariable = 59;
constexpr uint32_t kOpDecorate = 71;
constexpr uint32_t kDecorationLocation = 30;
constexpr uint32_t kDecorationBinding = 33;
constexpr uint32_t kDecorationDescriptorSet = 34;
constexpr uint32_t kStorageInput = 1;

/// What a shader module declares: input locations, (set, binding) pairs of its resources and
/// the variable name at each binding.
struct Interface {
    std::set<uint32_t> inputLocations;
    std::set<std::pair<uint32_t, uint32_t>> bindings;
    std::map<uint32_t, std::string> nameAtBinding;
};

Interface interfaceOf(const std::vector<uint32_t>& words) {
    std::map<uint32_t, uint32_t> storageClass;
    std::map<uint32_t, uint32_t> location;
    std::map<uint32_t, uint32_t> binding;
    std::map<uint32_t, uint32_t> set;
    std::map<uint32_t, std::string> name;
    for (size_t at = 5; at < words.size();) {
        const uint32_t count = words[at] >> 16;
        const uint32_t opcode = words[at] & 0xFFFF;
        if (count == 0 || at + count > words.size()) {
            ADD_FAILURE() << "malformed SPIR-V at word " << at;
            break;
        }
        if (opcode == kOpName && count >= 3) {
            // A nul-terminated string packed into the following words.
            const char* text = reinterpret_cast<const char*>(&words[at + 2]);
            name[words[at + 1]] = std::string(text, strnlen(text, (count - 2) * sizeof(uint32_t)));
        } else if (opcode == kOpVariable && count >= 4) {
            storageClass[words[at + 2]] = words[at + 3];
        } else if (opcode == kOpDecorate && count >= 4) {
            const uint32_t target = words[at + 1];
            const uint32_t decoration = words[at + 2];
            if (decoration == kDecorationLocation) location[target] = words[at + 3];
            if (decoration == kDecorationBinding) binding[target] = words[at + 3];
            if (decoration == kDecorationDescriptorSet) set[target] = words[at + 3];
        }
        at += count;
    }
    Interface result;
    for (const auto& [id, value] : location) {
        if (storageClass.count(id) && storageClass[id] == kStorageInput) {
            result.inputLocations.insert(value);
        }
    }
    for (const auto& [id, value] : binding) {
        result.bindings.insert({set.count(id) ? set[id] : 0u, value});
        result.nameAtBinding[value] = name.count(id) ? name[id] : std::string();
    }
    return result;
}

class EntityShaders : public testing::Test {
protected:
    static void SetUpTestSuite() { glslang_initialize_process(); }
    static void TearDownTestSuite() { glslang_finalize_process(); }

    static Interface compile(const char* file, glslang_stage_t stage) {
        std::ifstream in(kShaderFolder / file);
        std::stringstream source;
        source << in.rdbuf();
        EXPECT_FALSE(source.str().empty()) << (kShaderFolder / file);
        return interfaceOf(vornCompileGlslToSpirv(source.str(), file, stage));
    }
};

TEST_F(EntityShaders, VertexShaderReadsTheThreeVertexStreamsAndTheEntityRecord) {
    const Interface vertex = compile("texture.vert", GLSLANG_STAGE_VERTEX);
    EXPECT_EQ(vertex.inputLocations, (std::set<uint32_t>{0, 1, 2}));
    // Only uniform buffers may reach the vertex stage (bindings 0 to 2).
    for (const auto& [set, binding] : vertex.bindings) {
        EXPECT_EQ(set, 0u);
        EXPECT_LE(binding, 2u);
    }
}

TEST_F(EntityShaders, FragmentShaderDeclaresTheWholeEntitySet) {
    const Interface fragment = compile("texture.frag", GLSLANG_STAGE_FRAGMENT);
    std::set<std::pair<uint32_t, uint32_t>> expected;
    for (uint32_t binding = 0; binding < 11; ++binding) {
        expected.insert({0u, binding});
    }
    EXPECT_EQ(fragment.bindings, expected);
}

// The entities write the maps in this order (albedo, normal, the packed material map, emission,
// then the lighting maps and the shadow map); a shader reading them under other names would, for
// instance, take the emission for the material.
TEST_F(EntityShaders, FragmentShaderReadsEachMapAtItsBinding) {
    const Interface fragment = compile("texture.frag", GLSLANG_STAGE_FRAGMENT);
    const std::map<uint32_t, std::string> expected = {
        {3, "albedoMap"},      {4, "normalMap"},       {5, "materialMap"}, {6, "emissionMap"},
        {7, "irradianceMap"},  {8, "prefilteredMap"},  {9, "brdfLookup"},  {10, "shadowMap"}};
    for (const auto& [binding, name] : expected) {
        ASSERT_EQ(fragment.nameAtBinding.count(binding), 1u) << "binding " << binding;
        EXPECT_EQ(fragment.nameAtBinding.at(binding), name) << "binding " << binding;
    }
}

}  // namespace
