// ImGui's GLFW backend, installed after the game's `Controls`, hands every event on to the game's
// callbacks, and puts them back when it shuts down.
#include "GpuTestEnvironment.h"

#include "core/Controls.h"

#include <imgui.h>
#include <backends/imgui_impl_glfw.h>

#include <GLFW/glfw3.h>

#include <functional>

namespace vorn::test {
namespace {

struct ChainedEvent {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    std::function<void(GLFWwindow*)> send;  ///< through the callbacks installed on the window
    std::function<bool(const Controls&)> reachedGame;
    std::function<bool(const ImGuiIO&)> reachedImGui;  ///< null where ImGui shows nothing yet
};

class HudInputChain : public GpuTest, public testing::WithParamInterface<ChainedEvent> {};

// `Controls` has to exist before the backend is initialised: the backend remembers the callbacks
// it finds on the window and forwards to them. The event is sent by calling the installed callback
// directly, so no real input or event polling is involved.
TEST_P(HudInputChain, ReachesTheGameAndImGui) {
    TestWindow window(64, 64);
    Controls controls(window.window);
    ImGuiContext* context = ImGui::CreateContext();
    // Stops ImGui from reading or writing its settings file, which would carry state between runs.
    ImGui::GetIO().IniFilename = nullptr;
    // `true` asks the backend to install its own callbacks, the step under test.
    ASSERT_TRUE(ImGui_ImplGlfw_InitForVulkan(window.window, true));

    GetParam().send(window.window);
    EXPECT_TRUE(GetParam().reachedGame(controls));
    if (GetParam().reachedImGui) {
        EXPECT_TRUE(GetParam().reachedImGui(ImGui::GetIO()));
    }

    // Shutdown needs the context that holds the backend's state, so it comes before
    // `DestroyContext`.
    ImGui_ImplGlfw_Shutdown();
    ImGui::DestroyContext(context);
    // The game's own callbacks are back in place.
    EXPECT_EQ(glfwSetKeyCallback(window.window, nullptr), &Controls::keyCallback);
    // Setting a callback returns the previous one, which is what gets compared. It also removes
    // it, so these checks come last.
    EXPECT_EQ(glfwSetMouseButtonCallback(window.window, nullptr), &Controls::mouseButtonCallback);
    EXPECT_EQ(glfwSetScrollCallback(window.window, nullptr), &Controls::scrollCallback);
}

// The installed callback, read without changing it.
GLFWkeyfun keyCallbackOf(GLFWwindow* window) {
    // GLFW has no getter for callbacks, so the callback is swapped out and put straight back.
    GLFWkeyfun installed = glfwSetKeyCallback(window, nullptr);
    glfwSetKeyCallback(window, installed);
    return installed;
}

INSTANTIATE_TEST_SUITE_P(
    Hud, HudInputChain,
    testing::Values(
        ChainedEvent{"F1ReleaseTogglesWireframe",
                     [](GLFWwindow* window) {
                         keyCallbackOf(window)(window, GLFW_KEY_F1, 0, GLFW_PRESS, 0);
                         // Checked between press and release: the final check that the key is up
                         // would also pass if ImGui had received neither event.
                         EXPECT_TRUE(ImGui::GetIO().KeysDown[GLFW_KEY_F1]);
                         keyCallbackOf(window)(window, GLFW_KEY_F1, 0, GLFW_RELEASE, 0);
                     },
                     [](const Controls& controls) { return controls.switches.wireframe; },
                     [](const ImGuiIO& io) { return !io.KeysDown[GLFW_KEY_F1]; }},
        ChainedEvent{"WPressHoldsThrust",
                     [](GLFWwindow* window) { keyCallbackOf(window)(window, GLFW_KEY_W, 0, GLFW_PRESS, 0); },
                     [](const Controls& controls) { return controls.keys.w; },
                     [](const ImGuiIO& io) { return io.KeysDown[GLFW_KEY_W]; }},
        ChainedEvent{"LeftButtonOrbits",
                     [](GLFWwindow* window) {
                         // The same swap as in `keyCallbackOf`, for the mouse button's callback
                         // type.
                         GLFWmousebuttonfun installed = glfwSetMouseButtonCallback(window, nullptr);
                         glfwSetMouseButtonCallback(window, installed);
                         installed(window, GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, 0);
                     },
                     [](const Controls& controls) { return controls.mouse.leftButton; },
                     nullptr},  // ImGui keeps the press to itself until its next frame
        ChainedEvent{"WheelZooms",
                     [](GLFWwindow* window) {
                         GLFWscrollfun installed = glfwSetScrollCallback(window, nullptr);
                         glfwSetScrollCallback(window, installed);
                         // One wheel step up: ImGui adds it to a wheel value of 0, giving 1, and
                         // the game's zoom must read 9.5. Both numbers are exact in a float, so
                         // `==` works.
                         installed(window, 0.0, 1.0);
                     },
                     [](const Controls& controls) { return controls.mouse.zoom == 9.5f; },
                     [](const ImGuiIO& io) { return io.MouseWheel == 1.0f; }}),
    [](const testing::TestParamInfo<ChainedEvent>& info) { return info.param.name; });

}  // namespace
}  // namespace vorn::test
