/*
 * Keeps one process-wide journal, built on first use, and registers Recorder.
 */
#include "Recorder.hpp"

namespace core_tests {

std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

ENGINE_REGISTER(Recorder, "Tests.Recorder")

}  // namespace core_tests
