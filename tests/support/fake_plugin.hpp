#pragma once

// A plugin of a test's own for the start-up's plugin handling: a name of the test's choosing,
// a setup that fails when told to, and a note of every setup it got.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "plugins/plugin.hpp"

namespace zirfo::test {

class FakePlugin final : public plugins::Plugin {
 public:
  // Each setup, as "<name>" or "<name> <configuration as JSON>", in the order they ran.
  using Setups = std::vector<std::string>;

  FakePlugin(std::string name, std::optional<std::string> setup_failure = std::nullopt,
             std::shared_ptr<Setups> setups = std::make_shared<Setups>())
      : name_(std::move(name)), setup_failure_(std::move(setup_failure)), setups_(std::move(setups)) {}

  std::string_view name() const override { return name_; }
  Status setup(const std::optional<plugins::Json>& configuration) override {
    setups_->push_back(configuration ? name_ + " " + configuration->dump() : name_);
    if (setup_failure_) return Error{*setup_failure_};
    return success();
  }
  plugins::CommandResult handle(std::string_view command, const plugins::Json&, const plugins::Caller&) const override {
    return plugins::command_not_found(command);
  }

 private:
  std::string name_;
  std::optional<std::string> setup_failure_;
  std::shared_ptr<Setups> setups_;
};

}  // namespace zirfo::test
