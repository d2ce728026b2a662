#include "Fixtures.hpp"

namespace content_tests {
ENGINE_REGISTER(Tune, "Tests.Tune")
ENGINE_REGISTER(Probe, "Tests.Probe")
}  // namespace content_tests
