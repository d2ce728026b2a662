/*
 * Defines the repeatable --set option once for commands to share, and turns its values into field
 * overrides.
 */
#include "app/SetOption.hpp"

namespace app {

OptionSpec SetOptionSpec() {
  return {"set", "PATH.Component.field=VALUE",
          "change a content value for this run (repeatable), e.g. "
          "--set UpgradeManager.UpgradeManager.m_priceSettings.cost.startingValue=10"};
}

bool ReadSetOptions(const CommandLine& cl, std::vector<engine::FieldOverride>& out, std::string& error) {
  for (const std::string& text : cl.GetAll("set")) {
    engine::FieldOverride o;
    // Stops at the first bad value; overrides parsed before it stay in out, in command-line order.
    if (!engine::ContentOverrides::Parse(text, o, error)) return false;
    out.push_back(std::move(o));
  }
  return true;
}

}  // namespace app
