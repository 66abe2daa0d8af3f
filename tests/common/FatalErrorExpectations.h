// Checks for the framework's report conventions: a fatal error prints its line and throws
// std::runtime_error with the message; warnings and errors that are not fatal only print.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <stdexcept>
#include <string>

/// Standard output of `call`; exceptions pass through after the capture has ended.
inline std::string captureStdout(const std::function<void()>& call) {
    testing::internal::CaptureStdout();
    try {
        call();
    } catch (...) {
        testing::internal::GetCapturedStdout();
        throw;
    }
    return testing::internal::GetCapturedStdout();
}

namespace fatal_error_detail {

/// The last line of `output`, line end included.
inline std::string lastLine(const std::string& output) {
    if (output.size() < 2) {
        return output;
    }
    const size_t previousEnd = output.rfind('\n', output.size() - 2);
    return previousEnd == std::string::npos ? output : output.substr(previousEnd + 1);
}

inline testing::AssertionResult throwsWithLastLine(const std::function<void()>& call, const std::string& message,
                                                   const std::function<bool(const std::string&)>& lineMatches,
                                                   const std::string& expectedLine, std::string* allOutput) {
    std::string output;
    std::string thrown;
    bool threw = false;
    testing::internal::CaptureStdout();
    try {
        call();
    } catch (const std::runtime_error& error) {
        threw = true;
        thrown = error.what();
    } catch (...) {
        testing::internal::GetCapturedStdout();
        return testing::AssertionFailure() << "threw something other than std::runtime_error";
    }
    output = testing::internal::GetCapturedStdout();
    if (allOutput != nullptr) {
        *allOutput = output;
    }
    if (!threw) {
        return testing::AssertionFailure() << "returned normally; output:\n" << output;
    }
    if (thrown != message) {
        return testing::AssertionFailure() << "exception text\n  [" << thrown << "]\ninstead of\n  [" << message << "]";
    }
    if (!lineMatches(lastLine(output))) {
        return testing::AssertionFailure() << "last output line\n  " << lastLine(output) << "does not match\n  "
                                           << expectedLine << "\nwhole output:\n"
                                           << output;
    }
    return testing::AssertionSuccess();
}

}  // namespace fatal_error_detail

/// The fatal report: last line "ERROR: <message> (in <unit> at line #<n>)", then the exception.
/// `allOutput`, when given, receives everything the call printed.
inline testing::AssertionResult reportsFatalError(const std::function<void()>& call, const std::string& message,
                                                  std::string* allOutput = nullptr, const std::string& unit = "Utils") {
    const std::string prefix = "ERROR: " + message + " (in " + unit + " at line #";
    return fatal_error_detail::throwsWithLastLine(
        call, message,
        [&](const std::string& line) {
            if (line.compare(0, prefix.size(), prefix) != 0) {
                return false;
            }
            size_t at = prefix.size();
            const size_t digitsStart = at;
            while (at < line.size() && std::isdigit(static_cast<unsigned char>(line[at]))) {
                ++at;
            }
            return at > digitsStart && line.substr(at) == ")\n";
        },
        prefix + "<line>)", allOutput);
}

/// The accessors' shorter report: last line "ERROR:   <message>", then the exception.
inline testing::AssertionResult reportsAccessorError(const std::function<void()>& call, const std::string& message) {
    const std::string expected = "ERROR:   " + message + "\n";
    return fatal_error_detail::throwsWithLastLine(
        call, message, [&](const std::string& line) { return line == expected; }, expected, nullptr);
}
