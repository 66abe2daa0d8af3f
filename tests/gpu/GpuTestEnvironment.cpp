/*
 * Gives the GPU tests one Vulkan instance and device, shared by the whole program, and turns
 * validation messages into test failures. The first call of `gpu()` builds the device, and an
 * environment registered with GoogleTest destroys it after the last test. Messages go from the
 * Vulkan callback into one locked list, which `GpuTest` empties before and after a test and the
 * environment empties once more after destruction. The window, swapchain and image helpers build
 * on that device and free their handles in their destructors, so they have to be gone before the
 * environment tears it down.
 */
#include "GpuTestEnvironment.h"

#include <GLFW/glfw3.h>

#include <cstring>
#include <mutex>
#include <stdexcept>

namespace vorn::test {

namespace {

// Guards `gMessages`: Vulkan calls the recorder on the thread whose call caused the message, which
// need not be the thread running the test.
std::mutex gMessagesMutex;
std::vector<std::string> gMessages;

// Appends a message to the shared list. Returning `VK_FALSE` lets the Vulkan call that caused it
// carry on; `VK_TRUE` would make that call abort.
VKAPI_ATTR VkBool32 VKAPI_CALL recordMessage(VkDebugUtilsMessageSeverityFlagBitsEXT severity,
                                             VkDebugUtilsMessageTypeFlagsEXT /*types*/,
                                             const VkDebugUtilsMessengerCallbackDataEXT* data, void* /*user*/) {
    const std::lock_guard<std::mutex> lock(gMessagesMutex);
    // `messengerCreateInfo` subscribes to warnings and errors alone, so a message without the
    // error bit is a warning.
    const char* label = (severity & VK_DEBUG_UTILS_MESSAGE_SEVERITY_ERROR_BIT_EXT) ? "error: " : "warning: ";
    gMessages.push_back(std::string(label) + (data->pMessage != nullptr ? data->pMessage : ""));
    return VK_FALSE;
}

// Used for the instance's creation chain, for the shared messenger and by
// `attachValidationRecorder`, so messages from all three end up in the same list.
VkDebugUtilsMessengerCreateInfoEXT messengerCreateInfo() {
    VkDebugUtilsMessengerCreateInfoEXT info = {};
    info.sType = VK_STRUCTURE_TYPE_DEBUG_UTILS_MESSENGER_CREATE_INFO_EXT;
    info.messageSeverity = VK_DEBUG_UTILS_MESSAGE_SEVERITY_WARNING_BIT_EXT | VK_DEBUG_UTILS_MESSAGE_SEVERITY_ERROR_BIT_EXT;
    info.messageType = VK_DEBUG_UTILS_MESSAGE_TYPE_GENERAL_BIT_EXT | VK_DEBUG_UTILS_MESSAGE_TYPE_VALIDATION_BIT_EXT |
                       VK_DEBUG_UTILS_MESSAGE_TYPE_PERFORMANCE_BIT_EXT;
    info.pfnUserCallback = recordMessage;
    return info;
}

// `glfwInit` returns just true or false; the reason arrives through the error callback and is kept
// here for the exception text.
std::string gLastGlfwError;

void rememberGlfwError(int code, const char* description) {
    gLastGlfwError = std::to_string(code) + ": " + (description != nullptr ? description : "");
}

/// Starts GLFW unless it runs (a second glfwInit does nothing).
void startGlfw() {
    // GLFW allows setting this callback before `glfwInit`, and it has to come first for a failing
    // start to leave its reason in `gLastGlfwError`.
    glfwSetErrorCallback(rememberGlfwError);
    if (glfwInit() != GLFW_TRUE) {
        throw std::runtime_error("GLFW could not start (" + gLastGlfwError + "); GPU tests need a display ($DISPLAY)");
    }
}

// Throws for anything but `VK_SUCCESS`, so positive codes such as `VK_INCOMPLETE` count as
// failures too. A call that may return one has to be judged separately, as the device enumeration
// is.
void check(VkResult result, const char* call) {
    if (result != VK_SUCCESS) {
        throw std::runtime_error(std::string(call) + " failed with VkResult " + std::to_string(result));
    }
}

/// Owns the shared device; torn down by the test environment at program end.
class SharedGpu {
public:
    // Builds in dependency order: GLFW, which names the surface extensions, then instance,
    // messenger, physical device, device and queue. An exception on the way leaves `gSharedGpu`
    // null, so the next `gpu()` call starts over.
    SharedGpu() {
        startGlfw();
        uint32_t glfwExtensionCount = 0;
        const char** glfwExtensions = glfwGetRequiredInstanceExtensions(&glfwExtensionCount);
        if (glfwExtensions == nullptr) {
            throw std::runtime_error("GLFW finds no Vulkan surface support");
        }
        // The array belongs to GLFW, so its pointers are copied into a vector that can take the
        // debug-utils extension as well.
        std::vector<const char*> extensions(glfwExtensions, glfwExtensions + glfwExtensionCount);
        extensions.push_back(VK_EXT_DEBUG_UTILS_EXTENSION_NAME);
        const char* layers[] = {"VK_LAYER_KHRONOS_validation"};

        VkApplicationInfo app = {};
        app.sType = VK_STRUCTURE_TYPE_APPLICATION_INFO;
        app.pApplicationName = "vorn_gpu_tests";
        app.apiVersion = VK_API_VERSION_1_1;
        // Also catches messages of instance creation and destruction.
        const VkDebugUtilsMessengerCreateInfoEXT messengerInfo = messengerCreateInfo();
        VkInstanceCreateInfo instanceInfo = {};
        instanceInfo.sType = VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO;
        instanceInfo.pNext = &messengerInfo;
        instanceInfo.pApplicationInfo = &app;
        instanceInfo.enabledLayerCount = 1;
        instanceInfo.ppEnabledLayerNames = layers;
        instanceInfo.enabledExtensionCount = static_cast<uint32_t>(extensions.size());
        instanceInfo.ppEnabledExtensionNames = extensions.data();
        check(vkCreateInstance(&instanceInfo, nullptr, &mGpu.instance), "vkCreateInstance");

        // Debug-utils functions belong to an extension, so their addresses are asked of the
        // instance.
        const auto createMessenger = reinterpret_cast<PFN_vkCreateDebugUtilsMessengerEXT>(
            vkGetInstanceProcAddr(mGpu.instance, "vkCreateDebugUtilsMessengerEXT"));
        check(createMessenger(mGpu.instance, &messengerInfo, nullptr, &mMessenger), "vkCreateDebugUtilsMessengerEXT");

        // On input `count` is the room for results. With one slot and, say, three devices, Vulkan
        // fills in the first and returns `VK_INCOMPLETE`, which is accepted below; a count of 0
        // means no device was found.
        uint32_t count = 1;
        const VkResult enumerated = vkEnumeratePhysicalDevices(mGpu.instance, &count, &mGpu.physicalDevice);
        if ((enumerated != VK_SUCCESS && enumerated != VK_INCOMPLETE) || count == 0) {
            throw std::runtime_error("no Vulkan device (lavapipe expected)");
        }

        const float priority = 1.0f;
        VkDeviceQueueCreateInfo queueInfo = {};
        queueInfo.sType = VK_STRUCTURE_TYPE_DEVICE_QUEUE_CREATE_INFO;
        queueInfo.queueFamilyIndex = mGpu.queueFamily;  // the framework assumes family 0
        queueInfo.queueCount = 1;
        queueInfo.pQueuePriorities = &priority;
        std::vector<const char*> deviceExtensions = {VK_KHR_SWAPCHAIN_EXTENSION_NAME};
        // Synchronization 2 when offered, as the game enables it, so both barrier forms can be tested.
        uint32_t extensionCount = 0;
        // The first call gets the number of extensions, the second fills the array sized from it.
        vkEnumerateDeviceExtensionProperties(mGpu.physicalDevice, nullptr, &extensionCount, nullptr);
        std::vector<VkExtensionProperties> offered(extensionCount);
        vkEnumerateDeviceExtensionProperties(mGpu.physicalDevice, nullptr, &extensionCount, offered.data());
        for (const VkExtensionProperties& extension : offered) {
            if (std::strcmp(extension.extensionName, VK_KHR_SYNCHRONIZATION_2_EXTENSION_NAME) == 0) {
                mGpu.synchronization2 = true;
                deviceExtensions.push_back(VK_KHR_SYNCHRONIZATION_2_EXTENSION_NAME);
            }
        }
        VkPhysicalDeviceSynchronization2FeaturesKHR synchronization2 = {};
        synchronization2.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_SYNCHRONIZATION_2_FEATURES_KHR;
        // Enabling the extension does not switch its feature on; this structure in the `pNext`
        // chain does.
        synchronization2.synchronization2 = VK_TRUE;
        VkDeviceCreateInfo deviceInfo = {};
        deviceInfo.sType = VK_STRUCTURE_TYPE_DEVICE_CREATE_INFO;
        // The structure may be chained only when its extension is enabled; otherwise the
        // validation layer would report device creation itself.
        deviceInfo.pNext = mGpu.synchronization2 ? &synchronization2 : nullptr;
        deviceInfo.queueCreateInfoCount = 1;
        deviceInfo.pQueueCreateInfos = &queueInfo;
        deviceInfo.enabledExtensionCount = static_cast<uint32_t>(deviceExtensions.size());
        deviceInfo.ppEnabledExtensionNames = deviceExtensions.data();
        check(vkCreateDevice(mGpu.physicalDevice, &deviceInfo, nullptr, &mGpu.device), "vkCreateDevice");
        vkGetDeviceQueue(mGpu.device, mGpu.queueFamily, 0, &mGpu.queue);
    }

    // Undoes the constructor in reverse. The messenger outlives the device so that objects still
    // alive at `vkDestroyDevice` are recorded, and the instance goes last because the other two
    // were made from it. Handles that are null are skipped.
    void destroy() {
        if (mGpu.device != VK_NULL_HANDLE) {
            vkDeviceWaitIdle(mGpu.device);
            vkDestroyDevice(mGpu.device, nullptr);
        }
        if (mMessenger != VK_NULL_HANDLE) {
            const auto destroyMessenger = reinterpret_cast<PFN_vkDestroyDebugUtilsMessengerEXT>(
                vkGetInstanceProcAddr(mGpu.instance, "vkDestroyDebugUtilsMessengerEXT"));
            destroyMessenger(mGpu.instance, mMessenger, nullptr);
        }
        if (mGpu.instance != VK_NULL_HANDLE) {
            vkDestroyInstance(mGpu.instance, nullptr);
        }
        // Clearing the handles makes a further call skip the Vulkan part.
        mGpu = GpuDevice();
        mMessenger = VK_NULL_HANDLE;
        glfwTerminate();
    }

    const GpuDevice& get() const { return mGpu; }

private:
    GpuDevice mGpu;
    VkDebugUtilsMessengerEXT mMessenger = VK_NULL_HANDLE;
};

// A plain pointer instead of a static object, so that destruction happens inside
// `GpuEnvironment::TearDown`, while GoogleTest can still record a failure. References returned by
// `gpu()` end there too.
SharedGpu* gSharedGpu = nullptr;

/// Destroys the shared device after the last test; leaks reported by the validation layer at
/// that point fail the program.
class GpuEnvironment : public testing::Environment {
public:
    // Reads the list after `destroy()`, since that call is what produces the messages of interest.
    // If no test called `gpu()`, there is nothing to do.
    void TearDown() override {
        if (gSharedGpu != nullptr) {
            gSharedGpu->destroy();
            delete gSharedGpu;
            gSharedGpu = nullptr;
            const std::vector<std::string> messages = takeValidationMessages();
            EXPECT_TRUE(messages.empty()) << "validation messages at device or instance destruction:\n"
                                          << testing::PrintToString(messages);
        }
    }
};

// The initializer does the work: it registers the environment before `main` starts. GoogleTest
// takes ownership of the object and deletes it.
[[maybe_unused]] testing::Environment* const gEnvironment = testing::AddGlobalTestEnvironment(new GpuEnvironment);

}  // namespace

// Creation takes no lock, so the first call must not run on two threads at once.
const GpuDevice& gpu() {
    if (gSharedGpu == nullptr) {
        gSharedGpu = new SharedGpu();
    }
    return gSharedGpu->get();
}

// Swapping under the lock hands over the whole list and leaves an empty one, so a message is
// reported by one caller only.
std::vector<std::string> takeValidationMessages() {
    const std::lock_guard<std::mutex> lock(gMessagesMutex);
    std::vector<std::string> messages;
    messages.swap(gMessages);
    return messages;
}

// The instance must have been created with the debug-utils extension enabled; without it the
// lookup gives null and this throws. The caller owns the returned messenger.
VkDebugUtilsMessengerEXT attachValidationRecorder(VkInstance instance) {
    const auto createMessenger = reinterpret_cast<PFN_vkCreateDebugUtilsMessengerEXT>(
        vkGetInstanceProcAddr(instance, "vkCreateDebugUtilsMessengerEXT"));
    if (createMessenger == nullptr) {
        throw std::runtime_error("the instance has no debug-utils messenger");
    }
    const VkDebugUtilsMessengerCreateInfoEXT info = messengerCreateInfo();
    VkDebugUtilsMessengerEXT messenger = VK_NULL_HANDLE;
    check(createMessenger(instance, &info, nullptr, &messenger), "vkCreateDebugUtilsMessengerEXT");
    return messenger;
}

// Does nothing for a null messenger, so cleanup code may call it even when nothing was attached.
void detachValidationRecorder(VkInstance instance, VkDebugUtilsMessengerEXT messenger) {
    const auto destroyMessenger = reinterpret_cast<PFN_vkDestroyDebugUtilsMessengerEXT>(
        vkGetInstanceProcAddr(instance, "vkDestroyDebugUtilsMessengerEXT"));
    if (destroyMessenger != nullptr && messenger != VK_NULL_HANDLE) {
        destroyMessenger(instance, messenger, nullptr);
    }
}

// Unlike `check`, this records a failure and lets the test go on, so the caller still has to cope
// with a handle that was not made.
void expectSuccess(VkResult result, const char* call) {
    EXPECT_EQ(result, VK_SUCCESS) << call;
}

// The caller destroys the pool. The feature test asks the physical device what it supports;
// `device` must also have been created with that feature enabled.
VkQueryPool createStatisticsQuery(VkPhysicalDevice physicalDevice, VkDevice device,
                                  VkQueryPipelineStatisticFlags statistics) {
    VkPhysicalDeviceFeatures features;
    vkGetPhysicalDeviceFeatures(physicalDevice, &features);
    if (!features.pipelineStatisticsQuery) {
        ADD_FAILURE() << "the device cannot count primitives";
        return VK_NULL_HANDLE;
    }
    VkQueryPoolCreateInfo poolInfo{};
    poolInfo.sType = VK_STRUCTURE_TYPE_QUERY_POOL_CREATE_INFO;
    poolInfo.queryType = VK_QUERY_TYPE_PIPELINE_STATISTICS;
    poolInfo.queryCount = 1;
    poolInfo.pipelineStatistics = statistics;
    VkQueryPool pool = VK_NULL_HANDLE;
    expectSuccess(vkCreateQueryPool(device, &poolInfo, nullptr, &pool), "vkCreateQueryPool");
    return pool;
}

// Calling `gpu()` first means that messages from creating the device are caught here, in the first
// test, and not blamed on its body. The same check catches messages left between two tests.
void GpuTest::SetUp() {
    gpu();
    const std::vector<std::string> earlier = takeValidationMessages();
    EXPECT_TRUE(earlier.empty()) << "validation messages before the test:\n" << testing::PrintToString(earlier);
}

// Runs after the test body's locals are destroyed, so their cleanup is covered. Fixture members
// die later; their messages show up in the next `SetUp` or at the final teardown.
void GpuTest::TearDown() {
    const std::vector<std::string> messages = takeValidationMessages();
    EXPECT_TRUE(messages.empty()) << "validation messages:\n" << testing::PrintToString(messages);
}

TestWindow::TestWindow(uint32_t width, uint32_t height) {
    startGlfw();
    // A Vulkan surface needs a window without an OpenGL context. Hints can be set only once GLFW
    // runs.
    glfwWindowHint(GLFW_CLIENT_API, GLFW_NO_API);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
    window = glfwCreateWindow(static_cast<int>(width), static_cast<int>(height), "vorn_gpu_tests", nullptr, nullptr);
    if (window == nullptr) {
        throw std::runtime_error("glfwCreateWindow failed");
    }
    check(glfwCreateWindowSurface(gpu().instance, window, nullptr, &surface), "glfwCreateWindowSurface");
}

TestWindow::~TestWindow() {
    // The surface refers to the window, so it goes first. A `TestSwapchain` on this window must
    // already be gone, which declaring it after the window ensures.
    vkDestroySurfaceKHR(gpu().instance, surface, nullptr);
    glfwDestroyWindow(window);
}

VkSurfaceCapabilitiesKHR TestWindow::capabilities() const {
    VkSurfaceCapabilitiesKHR capabilities = {};
    check(vkGetPhysicalDeviceSurfaceCapabilitiesKHR(gpu().physicalDevice, surface, &capabilities),
          "vkGetPhysicalDeviceSurfaceCapabilitiesKHR");
    return capabilities;
}

TestSwapchain::TestSwapchain(const TestWindow& window) {
    const GpuDevice& device = gpu();
    VkBool32 supported = VK_FALSE;
    check(vkGetPhysicalDeviceSurfaceSupportKHR(device.physicalDevice, device.queueFamily, window.surface, &supported),
          "vkGetPhysicalDeviceSurfaceSupportKHR");
    if (supported != VK_TRUE) {
        throw std::runtime_error("queue family 0 cannot present to the test window");
    }
    uint32_t formatCount = 0;
    check(vkGetPhysicalDeviceSurfaceFormatsKHR(device.physicalDevice, window.surface, &formatCount, nullptr),
          "vkGetPhysicalDeviceSurfaceFormatsKHR");
    std::vector<VkSurfaceFormatKHR> formats(formatCount);
    check(vkGetPhysicalDeviceSurfaceFormatsKHR(device.physicalDevice, window.surface, &formatCount, formats.data()),
          "vkGetPhysicalDeviceSurfaceFormatsKHR");
    // The first offered format is the fallback when the sRGB pair sought below is not offered.
    // `at` throws if the list is empty.
    VkSurfaceFormatKHR chosen = formats.at(0);
    for (const VkSurfaceFormatKHR& candidate : formats) {
        if (candidate.format == VK_FORMAT_B8G8R8A8_SRGB && candidate.colorSpace == VK_COLOR_SPACE_SRGB_NONLINEAR_KHR) {
            chosen = candidate;
        }
    }
    const VkSurfaceCapabilitiesKHR capabilities = window.capabilities();
    format = chosen.format;
    extent = capabilities.currentExtent;

    VkSwapchainCreateInfoKHR info = {};
    info.sType = VK_STRUCTURE_TYPE_SWAPCHAIN_CREATE_INFO_KHR;
    info.surface = window.surface;
    info.minImageCount = capabilities.minImageCount;  // lavapipe wants at least 3
    info.imageFormat = chosen.format;
    info.imageColorSpace = chosen.colorSpace;
    info.imageExtent = extent;
    info.imageArrayLayers = 1;
    info.imageUsage = VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT;
    info.imageSharingMode = VK_SHARING_MODE_EXCLUSIVE;
    info.preTransform = capabilities.currentTransform;
    info.compositeAlpha = VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR;
    // FIFO is the one present mode Vulkan requires wherever a surface can be presented to.
    info.presentMode = VK_PRESENT_MODE_FIFO_KHR;
    info.clipped = VK_TRUE;
    check(vkCreateSwapchainKHR(device.device, &info, nullptr, &handle), "vkCreateSwapchainKHR");

    // The driver may make more images than `minImageCount` asked for, so the real number is
    // queried.
    uint32_t imageCount = 0;
    check(vkGetSwapchainImagesKHR(device.device, handle, &imageCount, nullptr), "vkGetSwapchainImagesKHR");
    images.resize(imageCount);
    check(vkGetSwapchainImagesKHR(device.device, handle, &imageCount, images.data()), "vkGetSwapchainImagesKHR");
}

TestSwapchain::~TestSwapchain() {
    // Submitted work may still use the images, and a swapchain must not be destroyed before that
    // ends.
    vkDeviceWaitIdle(gpu().device);
    vkDestroySwapchainKHR(gpu().device, handle, nullptr);
}

// The image starts in the undefined layout, so a test has to transition it before use.
TestImage::TestImage(uint32_t width, uint32_t height, VkFormat format, VkImageUsageFlags usage) {
    const GpuDevice& device = gpu();
    VkImageCreateInfo info = {};
    info.sType = VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO;
    info.imageType = VK_IMAGE_TYPE_2D;
    info.format = format;
    info.extent = {width, height, 1};
    info.mipLevels = 1;
    info.arrayLayers = 1;
    info.samples = VK_SAMPLE_COUNT_1_BIT;
    info.tiling = VK_IMAGE_TILING_OPTIMAL;
    info.usage = usage;
    info.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
    info.initialLayout = VK_IMAGE_LAYOUT_UNDEFINED;
    check(vkCreateImage(device.device, &info, nullptr, &handle), "vkCreateImage");

    VkMemoryRequirements requirements;
    vkGetImageMemoryRequirements(device.device, handle, &requirements);
    VkMemoryAllocateInfo allocation = {};
    allocation.sType = VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO;
    allocation.allocationSize = requirements.size;
    // Takes the lowest memory type the image allows: for `memoryTypeBits` 6 (binary 110), type 0
    // fails and type 1 is chosen. Memory properties are not considered, so callers cannot count on
    // mapping it.
    for (uint32_t type = 0; type < 32; ++type) {
        if (requirements.memoryTypeBits & (1u << type)) {
            allocation.memoryTypeIndex = type;
            break;
        }
    }
    check(vkAllocateMemory(device.device, &allocation, nullptr, &mMemory), "vkAllocateMemory");
    check(vkBindImageMemory(device.device, handle, mMemory, 0), "vkBindImageMemory");
}

// The image goes before the memory bound to it. Nothing waits here, so GPU work using the image
// must have finished.
TestImage::~TestImage() {
    vkDestroyImage(gpu().device, handle, nullptr);
    vkFreeMemory(gpu().device, mMemory, nullptr);
}

}  // namespace vorn::test
