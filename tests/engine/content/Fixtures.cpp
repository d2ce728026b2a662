/*
 * Registers the test types under the names that content files use.
 */
#include "Fixtures.hpp"

namespace content_tests {
ENGINE_REGISTER(Tune, "Tests.Tune")
ENGINE_REGISTER(Probe, "Tests.Probe")
ENGINE_REGISTER(Needy, "Tests.Needy")
}  // namespace content_tests
