// The libFuzzer entry point of one target, named when it is compiled.
#include <algorithm>
#include <cstdlib>

#include "fuzz_targets.h"

namespace {

kelvarin::fuzz::Target Chosen() {
    const auto* found = std::find_if(
        std::begin(kelvarin::fuzz::Targets), std::end(kelvarin::fuzz::Targets),
        [](const kelvarin::fuzz::NamedTarget& t) { return t.name == KELVARIN_FUZZ_TARGET; });
    if (found == std::end(kelvarin::fuzz::Targets)) std::abort();
    return found->run;
}

const kelvarin::fuzz::Target target = Chosen();

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return target(data, size);
}
