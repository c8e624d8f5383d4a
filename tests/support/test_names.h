#pragma once
// Names for the cases of parameterised suites.
#include <string>
#include <string_view>

namespace test_support {

// `text` as GoogleTest accepts a name: letters and digits kept, anything else made '_'.
std::string test_name(std::string_view text);

// Names each case after its `name`:
//   INSTANTIATE_TEST_SUITE_P(Each, Suite, testing::ValuesIn(kCases), test_support::ByName());
struct ByName {
  template <typename ParamInfo>
  std::string operator()(const ParamInfo& info) const {
    return test_name(info.param.name);
  }
};

}  // namespace test_support
