#pragma once

#include "ConversionFrame.h"

#include <Mavix/IO/MeshStatus.h>
#include <Mavix/IO/ModelData.h>

#include <string>

namespace Mavix::Converter {

// The package operations a conversion ends with. Each returns false with a
// reason in `error`; none leaves a partial file at the target.
class PackageSteps {
public:
    static bool write(const IO::ModelData& model, const std::wstring& target, std::string& error,
                      const IO::ProgressFn& progress = {});
    // A package (any version) to a current package at `target` in the requested frame.
    static bool convert(const std::wstring& package, const std::wstring& target, const FrameRequest& request,
                        std::string& error);
    static std::string statusText(IO::MeshStatus status);

private:
    static bool migrate(const std::wstring& package, const std::wstring& target, std::string& error);
    static bool copy(const std::wstring& package, const std::wstring& target, std::string& error);
    static bool rewrite(const std::wstring& package, const std::wstring& target, const FrameRequest& request,
                        std::string& error);
};

} // namespace Mavix::Converter
