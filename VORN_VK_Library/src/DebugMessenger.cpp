// The framework's debug-utils messenger: validation messages to standard output.
#include "FrameworkSetup.h"

#include <iostream>

namespace {

// Tested from the most severe level downwards. Each label ends in an open bracket, which the
// callback closes after the message number; null means no known severity, and nothing is printed.
const char* severityLabel(VkDebugUtilsMessageSeverityFlagBitsEXT severity) {
    if (severity & VK_DEBUG_UTILS_MESSAGE_SEVERITY_ERROR_BIT_EXT) {
        return "\nERROR:   messageIdNumber[";
    }
    if (severity & VK_DEBUG_UTILS_MESSAGE_SEVERITY_WARNING_BIT_EXT) {
        return "\nWARNING: messageIdNumber[";
    }
    if (severity & VK_DEBUG_UTILS_MESSAGE_SEVERITY_INFO_BIT_EXT) {
        return "\nINFO:    messageIdNumber[";
    }
    if (severity & VK_DEBUG_UTILS_MESSAGE_SEVERITY_VERBOSE_BIT_EXT) {
        return "\nVERBOSE: messageIdNumber[";
    }
    return nullptr;
}

// Streaming a null character pointer is undefined, and Vulkan allows the message's id name to be
// null.
const char* orEmpty(const char* text) {
    return text != nullptr ? text : "";
}

}  // namespace

/// Reports a validation message; never aborts the Vulkan call that caused it.
VKAPI_ATTR VkBool32 VKAPI_CALL vornDebugMessengerCallback(VkDebugUtilsMessageSeverityFlagBitsEXT severity,
                                                          VkDebugUtilsMessageTypeFlagsEXT /*types*/,
                                                          const VkDebugUtilsMessengerCallbackDataEXT* data,
                                                          void* /*userData*/) {
    const char* label = severityLabel(severity);
    if (label != nullptr && data != nullptr) {
        std::cout << label << data->messageIdNumber << "], messageIdName[" << orEmpty(data->pMessageIdName)
                  << "], message[" << orEmpty(data->pMessage) << "]" << std::endl;
    }
    // VK_FALSE lets the triggering Vulkan call carry on; VK_TRUE would ask the layer to abort it.
    return VK_FALSE;
}

namespace vorn::internal {

// Needs a live instance. The dispatcher is filled first because both creating and destroying the
// messenger call through its function pointers.
void createDebugMessenger(FrameworkState& state) {
    // Instance-level lookups only: the debug-utils functions are not exported by the loader.
    state.mDebugUtilsDispatcher.init(static_cast<VkInstance>(state.mInstance), vkGetInstanceProcAddr);
    using Severity = vk::DebugUtilsMessageSeverityFlagBitsEXT;
    // Verbose messages are not subscribed to, and only the validation type is, so general and
    // performance messages do not reach the callback through this messenger.
    const vk::DebugUtilsMessengerCreateInfoEXT createInfo(
        {}, Severity::eError | Severity::eWarning | Severity::eInfo, vk::DebugUtilsMessageTypeFlagBitsEXT::eValidation,
        vornDebugMessengerCallback, nullptr);
    state.mDebugUtilsMessenger =
        state.mInstance.createDebugUtilsMessengerEXT(createInfo, nullptr, state.mDebugUtilsDispatcher);
}

void destroyDebugMessenger(FrameworkState& state) {
    // Covers a messenger that was never created, and a second call, since the handle is cleared
    // after destruction. The instance must still exist at this point, so this has to run before it
    // is destroyed.
    if (state.mDebugUtilsMessenger) {
        state.mInstance.destroyDebugUtilsMessengerEXT(state.mDebugUtilsMessenger, nullptr,
                                                      state.mDebugUtilsDispatcher);
        state.mDebugUtilsMessenger = nullptr;
    }
}

}  // namespace vorn::internal
